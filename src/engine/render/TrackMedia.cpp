// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/TrackMedia.h"

#include "engine/render/services/PreviewScaleFilter.h"

#include <mlt++/Mlt.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

namespace render {
namespace {

// The size a picture is asked at to ready its decoder: the decoding is what counts, and the
// picture the tractor asks for next is made again from the decoded one.
constexpr int kReadyWidth = 16;
constexpr int kReadyHeight = 9;

// A reader of a file, where a track reads it, and whether its picture is decoded there.
struct Reading {
    std::unique_ptr<Mlt::Producer> producer;
    int position = 0;
    bool picture = false;
};

bool isService(Mlt::Producer& producer, const char* name)
{
    const char* service = producer.get("mlt_service");
    return service && std::strcmp(service, name) == 0;
}

bool readsFile(Mlt::Producer& producer)
{
    const char* service = producer.get("mlt_service");
    return service
           && (std::strncmp(service, "avformat", 8) == 0 || isService(producer, "timewarp")
               || isService(producer, "editor_still"));
}

void addReading(std::unique_ptr<Mlt::Producer> producer, int position, bool picture, std::vector<Reading>& readings)
{
    const bool known = std::any_of(readings.begin(), readings.end(), [&](const Reading& reading) {
        return reading.producer->get_producer() == producer->get_producer();
    });
    // A still's picture is made at the size asked, so only its file is read here.
    const bool decodes = picture && !isService(*producer, "editor_still");
    if (!known)
        readings.push_back({std::move(producer), position, decodes});
}

// The readers `producer` plays at `position`: through cuts (from their in point on), the
// playlists that hold a track's clips, and the tractors of tracks and of dissolves between
// clips; `picture` while a track that shows pictures leads there.
void collect(Mlt::Producer& producer, int position, bool picture, std::vector<Reading>& readings)
{
    if (producer.is_cut()) {
        Mlt::Producer parent(mlt_producer_cut_parent(producer.get_producer()));
        collect(parent, position + producer.get_in(), picture, readings);
        return;
    }
    if (producer.type() == mlt_service_playlist_type) {
        Mlt::Playlist playlist(producer);
        const int index = playlist.get_clip_index_at(position);
        if (index < 0 || index >= playlist.count() || playlist.is_blank(index))
            return;
        const std::unique_ptr<Mlt::ClipInfo> info(playlist.clip_info(index));
        if (info && info->producer && position >= info->start && position < info->start + info->frame_count)
            collect(*info->producer, info->frame_in + position - info->start, picture, readings);  // the cut's parent
    } else if (producer.type() == mlt_service_tractor_type) {
        Mlt::Tractor tractor(producer);
        for (int index = 0; index < tractor.count(); ++index) {
            const std::unique_ptr<Mlt::Producer> track(tractor.track(index));
            if (track && track->is_valid())
                collect(*track, position, picture && (track->get_int("hide") & 1) == 0, readings);
        }
    } else if (readsFile(producer)) {
        addReading(std::make_unique<Mlt::Producer>(producer), position, picture, readings);
    }
}

// MLT's reader seeks two seconds early at speeds from 0 to 1 alone (see kExactSeeks).
constexpr double kExactSeekSpeed = 2.0;

void read(const Reading& reading)
{
    Mlt::Producer& producer = *reading.producer;
    const bool exact = reading.picture && producer.get_int(kExactSeeks) != 0;
    const double speed = producer.get_speed();
    if (exact)
        producer.set_speed(kExactSeekSpeed);
    producer.seek(reading.position);
    const std::unique_ptr<Mlt::Frame> frame(producer.get_frame());
    if (frame && reading.picture) {
        frame->set(mltservices::kReadyFrame, 1);
        mlt_image_format format = mlt_image_rgba;
        int width = kReadyWidth;
        int height = kReadyHeight;
        frame->get_image(format, width, height);
    }
    if (exact)
        producer.set_speed(speed);
}

}  // namespace

void readyTrackMedia(Mlt::Tractor& tractor, int64_t frame)
{
    std::vector<Reading> readings;
    collect(tractor, static_cast<int>(frame), true, readings);
    if (readings.empty())
        return;
    std::vector<std::thread> threads;
    threads.reserve(readings.size() - 1);
    for (std::size_t index = 1; index < readings.size(); ++index)
        threads.emplace_back([&reading = readings[index]] { read(reading); });
    read(readings.front());
    for (std::thread& thread : threads)
        thread.join();
}

bool sharesTrackMedia(Mlt::Producer& first, int64_t firstFrame, Mlt::Producer& second, int64_t secondFrame)
{
    std::vector<Reading> firsts;
    std::vector<Reading> seconds;
    collect(first, static_cast<int>(firstFrame), true, firsts);
    collect(second, static_cast<int>(secondFrame), true, seconds);
    return std::any_of(firsts.begin(), firsts.end(), [&](const Reading& reading) {
        return std::any_of(seconds.begin(), seconds.end(), [&](const Reading& other) {
            return other.producer->get_producer() == reading.producer->get_producer();
        });
    });
}

}  // namespace render
