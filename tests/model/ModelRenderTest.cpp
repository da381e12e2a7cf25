// Model edits seen in the rendered timeline: what the model lays out is what plays.

#include "RenderFixtures.h"
#include "TimelineFixture.h"

#include "engine/INLEService.h"
#include "engine/render/StreamSource.h"

using namespace rendertest;

namespace {

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

class ModelRender : public TimelineFixture {
protected:
    void SetUp() override
    {
        TimelineFixture::SetUp();
        render::StreamSource::attach();
    }

    // A main-track clip of a generated file, with its linked sound.
    static std::shared_ptr<VideoClip> fileClip(const QString& colour, int64_t length)
    {
        const ComPtr<INLEResource> resource = fileResource(mediaFile(colour, 0, static_cast<int>(length)), length);
        ComPtr<IClip> picture, sound;
        timeline().service()->CreateClip({NLE_CLIP_VIDEO, resource.get()}, picture.put());
        timeline().service()->CreateClip({NLE_CLIP_AUDIO, resource.get()}, sound.put());
        auto audio = AudioClip::clipWithPointer(sound.get());
        audio->setClipType(ClipTypeAudio);
        auto clip = std::make_shared<VideoClip>(picture.get(), audio);
        clip->setClipType(ClipTypeVideo);
        return clip;
    }

    static QColor shownAt(int64_t time)
    {
        return colourAt(timelinePicture(timeline().program(), time), 0.5, 0.5);
    }
};

}  // namespace

TEST_F(ModelRender, AnEditAndItsUndoShowInTheNextFrame)
{
    auto red = fileClip("red", 1000);
    auto blue = fileClip("blue", 1000);
    ASSERT_TRUE(track(TrackTypeVideo)->addClip(red, 0));
    ASSERT_TRUE(track(TrackTypeVideo)->addClip(blue, 1000));
    EXPECT_TRUE(near(shownAt(500), kRed));
    EXPECT_TRUE(near(shownAt(1500), kBlue));

    track(TrackTypeVideo)->removeClip(red);
    expectConsistent();
    EXPECT_TRUE(near(shownAt(500), kBlue));  // the main track closed the gap

    undoManager().undo();
    expectConsistent();
    EXPECT_TRUE(near(shownAt(500), kRed));
    EXPECT_TRUE(near(shownAt(1500), kBlue));
}

TEST_F(ModelRender, TheLaidOutMainTrackPlaysWhereTheModelPutsIt)
{
    auto red = fileClip("red", 2000);
    auto blue = fileClip("blue", 2000);
    ASSERT_TRUE(track(TrackTypeVideo)->addClip(red, 0));
    ASSERT_TRUE(track(TrackTypeVideo)->addClip(blue, 2000));
    giveTransition(*red, 1000);  // lays the track out again: blue starts under the transition
    expectConsistent();
    ASSERT_EQ(blue->position(), 1000);
    ASSERT_EQ(timeline().timelineLength(), 3000);

    EXPECT_TRUE(near(shownAt(200), kRed));
    const QColor middle = shownAt(1480);  // inside the dissolve: both colours
    EXPECT_GT(middle.red(), 60);
    EXPECT_GT(middle.blue(), 60);
    EXPECT_TRUE(near(shownAt(2500), kBlue));
    EXPECT_TRUE(timelinePicture(timeline().program(), 3000).isNull());  // nothing after the model's end
}
