// SPDX-License-Identifier: GPL-3.0-or-later
// A program of the AddressSanitizer build that the leak check's test starts (LeakCheckTest):
// it reads a media file as the editor does (a media reader opened, read and closed, which loses
// blocks inside MLT's module), then makes a reader, a filter, a pitch filter (on the reader),
// a resampling filter (these two lose blocks of their own when closed), a property list and a
// chain on a reader (its source set as the editor sets it, to be let go when the chain closes),
// hangs a block of its own on the pitch filter and a block and a filter on the chain's source,
// and lets them all go but the one its argument names ("media" for the media reader, "reader",
// "filter", "pitch", "resample", "properties", "chain", "pitch-block", "chain-block",
// "chain-filter"; "nothing"). The leak check at its exit must pass over MLT's own losses and
// report the one it lost.
//
//     leaking_program nothing|media|reader|filter|pitch|resample|properties|chain|pitch-block|
//                     chain-block|chain-filter MEDIA_FILE

#include "engine/render/ChainSource.h"
#include "support/KnownLibraryLeaks.h"

#include <framework/mlt.h>
#include <sanitizer/lsan_interface.h>

#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

const char* g_lost = "nothing";

bool loses(const char* what)
{
    return std::strcmp(g_lost, what) == 0;
}

// A block of ours hung on `properties`, freed with them unless it is the one lost (not inlined:
// the report names it).
__attribute__((noinline)) void hangBlock(mlt_properties properties, const char* what)
{
    mlt_properties_set_data(properties, "block", std::malloc(4096), 4096, loses(what) ? nullptr : std::free, nullptr);
}

// Not inlined: the stacks of what it loses name it.
__attribute__((noinline)) void readMedia(mlt_profile profile, const char* path)
{
    mlt_producer reader = mlt_factory_producer(profile, "avformat", path);
    if (!reader)
        std::exit(2);
    for (int position = 0; position < 5; ++position) {
        mlt_producer_seek(reader, position);
        mlt_frame frame = nullptr;
        mlt_service_get_frame(MLT_PRODUCER_SERVICE(reader), &frame, 0);
        mlt_image_format format = mlt_image_rgba;
        int width = 160;
        int height = 90;
        uint8_t* image = nullptr;
        mlt_frame_get_image(frame, &image, &format, &width, &height, 0);
        mlt_audio_format soundFormat = mlt_audio_s16;
        int frequency = 48000;
        int channels = 2;
        int samples = 1920;
        void* sound = nullptr;
        mlt_frame_get_audio(frame, &sound, &soundFormat, &frequency, &channels, &samples);
        mlt_frame_close(frame);
    }
    if (!loses("media"))
        mlt_producer_close(reader);
}

__attribute__((noinline)) void makeAndLose(mlt_profile profile)
{
    mlt_producer reader = mlt_factory_producer(profile, "color", "red");
    mlt_filter filter = mlt_factory_filter(profile, "volume", nullptr);
    mlt_filter pitch = mlt_factory_filter(profile, "rbpitch", nullptr);
    mlt_filter resample = mlt_factory_filter(profile, "resample", nullptr);
    hangBlock(MLT_FILTER_PROPERTIES(pitch), "pitch-block");
    // A chain on a reader of its own, as the editor makes one for a clip played at another speed
    // over the stream so far, which carries what the stages before it hung on it.
    mlt_chain chain = mlt_chain_init(profile);
    mlt_producer source = mlt_factory_producer(profile, "color", "blue");
    hangBlock(MLT_PRODUCER_PROPERTIES(source), "chain-block");
    mlt_filter sourceFilter = mlt_factory_filter(profile, "volume", nullptr);
    mlt_producer_attach(source, sourceFilter);
    render::setChainSource(chain, source);
    mlt_producer_close(source);
    if (!loses("chain-filter"))
        mlt_filter_close(sourceFilter);
    // As the editor puts it on a clip: the reader closes it for good, from inside MLT.
    mlt_producer_attach(reader, pitch);
    mlt_properties list = mlt_properties_new();
    mlt_properties_set(list, "key", "value");
    if (!loses("reader"))
        mlt_producer_close(reader);
    if (!loses("filter"))
        mlt_filter_close(filter);
    if (!loses("pitch"))
        mlt_filter_close(pitch);
    if (!loses("resample"))
        mlt_filter_close(resample);
    if (!loses("properties"))
        mlt_properties_close(list);
    if (!loses("chain"))
        mlt_chain_close(chain);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    g_lost = argv[1];
    setenv("MLT_REPOSITORY_DENY", "libmltqt:libmltglaxnimate:libmltjackrack", 1);
    mlt_factory_init(nullptr);
    // Before MLT's own exit handler unloads its modules, whose frames the report names.
    std::atexit([] {
        editorReleaseLibraryCaches();
        __lsan_do_leak_check();
    });
    mlt_profile profile = mlt_profile_init("atsc_720p_25");
    // On a thread of its own that has ended before the check: the check scans the stacks of
    // live threads only, so a stale copy of a lost pointer on a stack cannot hide the loss.
    std::thread([profile, media = argv[2]] {
        readMedia(profile, media);
        makeAndLose(profile);
    }).join();
    mlt_profile_close(profile);
    return 0;
}
