// SPDX-License-Identifier: GPL-3.0-or-later
// A timeline's frame taken in YUV, as an export's encoder takes it: the frames of its tracks
// keep no picture or alpha mask (each frame the encoder has queued held the main track's RGBA
// composite, 8 MiB at 1080p), and its opaque picture keeps no mask, while the picture itself
// stays whole.

#include "RenderFixtures.h"

#include "engine/program/MediaStream.h"
#include "engine/render/StreamGraph.h"

#include <gtest/gtest.h>
#include <mlt++/Mlt.h>

#include <cstring>
#include <memory>

using namespace rendertest;

namespace {

// The pictures and alpha masks the frames of `frame`'s tracks (and theirs) still hold, but the
// picture `shown`.
int heldByTracks(mlt_frame frame, const void* shown)
{
    int held = 0;
    mlt_properties properties = MLT_FRAME_PROPERTIES(frame);
    for (int index = 0; index < mlt_properties_count(properties); ++index) {
        if (std::strncmp(mlt_properties_get_name(properties, index), "mlt_tractor ", 12) != 0)
            continue;
        auto* track = static_cast<mlt_frame>(mlt_properties_get_data_at(properties, index, nullptr));
        for (const char* block : {"image", "alpha"}) {
            const void* data = mlt_properties_get_data(MLT_FRAME_PROPERTIES(track), block, nullptr);
            held += data && data != shown ? 1 : 0;
        }
        held += heldByTracks(track, shown);
    }
    return held;
}

// The luma of the pixel at (x, y), given as fractions, of a YUV 4:2:2 picture.
int lumaAt(const uint8_t* picture, int width, int height, double x, double y)
{
    const int column = static_cast<int>(x * width);
    const int row = static_cast<int>(y * height);
    return picture[(std::size_t(row) * width + column) * 2];
}

class TrackPictures : public RenderTest {};

TEST_F(TrackPictures, ATimelineFrameInYuvKeepsNoPictureOfItsTracks)
{
    timeline.addFile(timeline.main.get(), NLE_CLIP_VIDEO, mediaFile("white", 0));
    ComPtr<IClip> overlay = timeline.addFile(timeline.pip.get(), NLE_CLIP_PIP_VIDEO, mediaFile("black", 0));
    placeOverlay(overlay.get(), 0.5, 0.5, 0.5, 0.5);
    ComPtr<IMediaStream> stream;
    timeline.program->GetVideoStream(stream.put());
    // The timeline's frame as it comes, and with a stage of the editor's own after it that
    // draws the picture anew in RGBA, as an export's stages do (the tractor's frame then
    // converts it, where without one the main track's frame does).
    for (const bool stage : {false, true}) {
        SCOPED_TRACE(stage ? "with a stage" : "as it comes");
        const std::shared_ptr<render::StreamGraph> graph =
            render::StreamGraph::separate(*dynamic_cast<engine::MediaStream*>(stream.get()));
        const std::shared_ptr<Mlt::Producer> producer = graph->producer();
        Mlt::Filter drawn(graph->profile(), "editor_picture");
        ASSERT_TRUE(drawn.is_valid());
        if (stage)
            producer->attach(drawn);
        producer->seek(10);
        const std::unique_ptr<Mlt::Frame> frame(producer->get_frame());
        mlt_image_format format = mlt_image_yuv422;
        int width = graph->profile().width();
        int height = graph->profile().height();
        const uint8_t* picture = frame->get_image(format, width, height);
        ASSERT_NE(picture, nullptr);
        ASSERT_EQ(format, mlt_image_yuv422);

        EXPECT_EQ(heldByTracks(frame->get_frame(), picture), 0);
        EXPECT_EQ(frame->get_data("alpha"), nullptr);
        EXPECT_GT(lumaAt(picture, width, height, 0.1, 0.1), 200);  // the main track's white
        EXPECT_LT(lumaAt(picture, width, height, 0.5, 0.5), 40);   // the overlay's black
    }
}

}  // namespace
