// SPDX-License-Identifier: GPL-3.0-or-later
#include "StillProducer.h"

#include "NewProducer.h"

#include <QtDebug>

namespace mltservices {
namespace {

constexpr const char* kReaderProperty = "_editor_still_reader";
constexpr const char* kBlack = "0x000000ff";

// The producer that reads the picture, made at the first frame: the pixbuf producer, or
// opaque black when it refuses the file. It lasts as long as `still`, whose length it takes.
mlt_producer readerOf(mlt_producer still)
{
    mlt_properties properties = MLT_PRODUCER_PROPERTIES(still);
    if (auto* reader = static_cast<mlt_producer>(mlt_properties_get_data(properties, kReaderProperty, nullptr)))
        return reader;
    mlt_profile profile = mlt_service_profile(MLT_PRODUCER_SERVICE(still));
    char* resource = mlt_properties_get(properties, "resource");
    mlt_producer reader = resource ? mlt_factory_producer(profile, "pixbuf", resource) : nullptr;
    if (!reader) {
        qWarning().noquote() << "Cannot read the picture" << (resource ? resource : "") << "; it renders as black";
        reader = mlt_factory_producer(profile, "color", kBlack);
        if (!reader)
            return nullptr;
    }
    mlt_properties readerProperties = MLT_PRODUCER_PROPERTIES(reader);
    mlt_properties_set_position(readerProperties, "length", mlt_producer_get_length(still));
    mlt_properties_set_position(readerProperties, "out", mlt_producer_get_length(still) - 1);
    mlt_properties_set_data(properties, kReaderProperty, reader, 0,
                            reinterpret_cast<mlt_destructor>(mlt_producer_close), nullptr);
    return reader;
}

int getFrame(mlt_producer producer, mlt_frame_ptr frame, int index)
{
    // MLT holds this producer's lock while it asks for a frame: one reader is made.
    mlt_producer reader = readerOf(producer);
    const mlt_position position = mlt_producer_position(producer);
    int result = 1;
    if (reader) {
        // The reader's own frame, as if this producer had made it (filters that look for the
        // frame's producer find this one, with the properties the graph gave it), made under
        // the reader's lock as MLT would take it: the reader makes its pictures under that lock
        // on the render threads, and making a frame may decode the file again (when MLT's cache
        // of decoded pictures, four in the whole process, let it go) and drop the pictures the
        // reader holds while a picture is made from them.
        mlt_service_lock(MLT_PRODUCER_SERVICE(reader));
        mlt_producer_seek(reader, position);
        result = reader->get_frame(reader, frame, index);
        mlt_service_unlock(MLT_PRODUCER_SERVICE(reader));
        // The picture's own size, which MLT's picture size conversions read from the frame
        // (the reader's producer would copy it there were its frame asked through MLT).
        // Without it they take the size the reader last scaled to, a frame of another shape
        // shrinking the picture further at each frame.
        if (result == 0 && *frame) {
            mlt_properties_copy(MLT_FRAME_PROPERTIES(*frame), MLT_PRODUCER_PROPERTIES(reader), "meta.media.");
            mlt_properties_set_int(MLT_FRAME_PROPERTIES(*frame), kStillFrame, 1);
        }
    }
    if (result != 0 || !*frame) {
        *frame = mlt_frame_init(MLT_PRODUCER_SERVICE(producer));
        mlt_frame_set_position(*frame, position);
        result = 0;
    }
    mlt_producer_prepare_next(producer);
    return result;
}

}  // namespace

mlt_producer createStillProducer(mlt_profile profile, mlt_service_type, const char*, char* arg)
{
    mlt_producer producer = newProducer<getFrame>(profile);
    if (!producer)
        return nullptr;
    if (arg)
        mlt_properties_set(MLT_PRODUCER_PROPERTIES(producer), "resource", arg);
    return producer;
}

}  // namespace mltservices
