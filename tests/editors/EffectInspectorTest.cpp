// SPDX-License-Identifier: GPL-3.0-or-later
// The effect inspector: its layout for fake effects of 0 to 14 parameters (kinds, missing
// descriptions, the scrolled rows past the eighth), the rows' values, and on the built-in
// Blur over a generated clip the slider drag that softens a rendered edge, Reset and one Undo.

#include "RenderFixtures.h"
#include "SavedProject.h"
#include "TimelineFixture.h"

#include "editors/BoolEffectParamView.h"
#include "editors/EffectViewWndCtrl.h"
#include "editors/FilterEditView.h"
#include "editors/FloatEffectParamView.h"
#include "editors/IntEffectParamView.h"
#include "editors/SliderEffectParamView.h"
#include "editors/VECustomButton.h"
#include "editors/InspectorSlider.h"
#include "engine/com/ComBase.h"
#include "engine/com/WideString.h"
#include "engine/interfaces/INLEResource.h"
#include "engine/interfaces/INLEService.h"
#include "engine/render/StreamSource.h"
#include "model/clips/EffectClip.h"
#include "model/core/GlobalData.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "support/LoggedLines.h"
#include "support/TestEnvironment.h"
#include "toolkit/ImageButton.h"
#include "toolkit/MySeparatorLine.h"
#include "toolkit/TQCustomSliderCell.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <optional>
#include <vector>

using namespace rendertest;

namespace {

// An effect that describes what it is given: `std::nullopt` is a parameter it cannot describe.
class FakeEffect final : public engine::ComBase<INLEResource, IEffectResource> {
public:
    using Param = std::optional<NLEEffectParamInfo>;
    explicit FakeEffect(std::vector<Param> params) : _params(std::move(params)) {}

    // A parameter to describe: its kind, its range and value, and its name.
    struct ParamSpec {
        // In these tests kind 0 gives a whole-number row, 1 a switch and 2 a fraction, while 7
        // stands for a kind the inspector does not know.
        int kind = 0;
        double minimum = 0;
        double value = 0;
        double maximum = 0;
        const wchar_t* name = L"Amount";
    };

    static Param param(const ParamSpec& spec)
    {
        // Zeroed first because wcsncpy writes no terminator when the name fills all 31 characters
        // it may copy; the zero left behind ends the string.
        NLEEffectParamInfo info{};
        std::wcsncpy(info.name, spec.name, 31);
        info.kind = spec.kind;
        info.minimum = spec.minimum;
        info.value = spec.value;
        info.maximum = spec.maximum;
        return info;
    }

    int32_t SetName(const wchar_t*) override { return NLE_OK; }
    // The comma expression fills the output and then returns NLE_OK. The text is a literal, so the
    // pointer handed out stays valid after the call.
    int32_t GetName(const wchar_t** name) override { return *name = L"Fake", NLE_OK; }
    int32_t GetKind(int32_t* kind) override { return *kind = NLE_RESOURCE_EFFECT, NLE_OK; }
    // An effect made up for the test has no picture, streams or media to offer, so these calls
    // fail and leave their outputs untouched.
    int32_t GetThumbnail(IThumbnail**) override { return NLE_FAIL; }
    int32_t GetStreams(IMediaStream**, IMediaStream**) override { return NLE_FAIL; }
    int32_t GetMediaInfo(IMediaInfo**) override { return NLE_FAIL; }
    int32_t GetFilePath(const wchar_t** path) override { return *path = L"", NLE_OK; }
    int32_t GetIdentifier(const wchar_t** identifier) override { return *identifier = L"effect.fake", NLE_OK; }

    int32_t GetValues(NLEEffectValueBlock* values) override
    {
        *values = {};
        // At most 12 values go into the block, and a parameter without a description reads as 0. A
        // fake with 14 parameters still reports 14 but passes on values for the first 12.
        for (std::size_t i = 0; i < std::min<std::size_t>(_params.size(), 12); ++i)
            values->values[i] = _params[i] ? _params[i]->value : 0;
        return NLE_OK;
    }
    // Parameters that cannot be described are counted too, so the caller meets them as failing
    // GetParamInfo calls at their own index.
    int32_t GetParamCount(int32_t* count) override { return *count = static_cast<int32_t>(_params.size()), NLE_OK; }
    int32_t GetParamInfo(int32_t index, NLEEffectParamInfo* info) override
    {
        // The range is tested before the element is read. A bad index and a missing description
        // fail alike, with `info` left unchanged.
        if (index < 0 || index >= static_cast<int32_t>(_params.size()) || !_params[index])
            return NLE_FAIL;
        *info = *_params[index];
        return NLE_OK;
    }
    int32_t SetValues(const NLEEffectValueBlock& values) override
    {
        // Values are stored as they come, without being held to the parameter's range. An entry
        // without a description stays empty.
        for (std::size_t i = 0; i < std::min<std::size_t>(_params.size(), 12); ++i) {
            if (_params[i])
                _params[i]->value = values.values[i];
        }
        return NLE_OK;
    }

private:
    // The position here is the parameter's index, so an empty entry keeps the later ones at their
    // numbers.
    std::vector<Param> _params;
};

// Most tests use fake effects, whose parameters can be chosen freely, and read the results back
// through getEffectParams(). The Blur test works on a built-in effect and a rendered picture.
class EffectInspector : public LibraryFixture {
protected:
    void SetUp() override
    {
        LibraryFixture::SetUp();
        SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle());
    }

    // An effect clip of the fake effect, 2 s on the effect track.
    static std::shared_ptr<EffectClip> fakeClip(std::vector<FakeEffect::Param> params)
    {
        // The fake is wrapped in an engine clip first, and the model clip is then built on that,
        // so the inspector goes through the same interfaces as for a real effect.
        const ComPtr<INLEResource> effect(makeCom<FakeEffect>(std::move(params)));
        ComPtr<IClip> engineClip;
        timeline().service()->CreateClip({NLE_CLIP_EFFECT, effect.get()}, engineClip.put());
        engineClip->SetSourceEnd(2000);
        auto clip = EffectClip::clipWithPointer(engineClip.get());
        clip->setClipType(ClipType::Effect);
        return clip;
    }

    static std::shared_ptr<EffectClip> integers(int count)
    {
        // Makes `count` equal parameters running from 0 to 10 and standing at 5; a count of 0
        // gives an effect without parameters.
        return fakeClip(std::vector<FakeEffect::Param>(
            count, FakeEffect::param({.kind = NLE_EFFECT_PARAM_INTEGER, .minimum = 0, .value = 5, .maximum = 10})));
    }

    // The window shares the clip with the test, which can go on reading its values. A null clip is
    // allowed and opens the window with nothing selected.
    static std::unique_ptr<EffectViewWndCtrl> open(std::shared_ptr<EffectClip> clip)
    {
        auto window = std::make_unique<EffectViewWndCtrl>(std::move(clip));
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }

    // The distance of a row's bottom edge from the bottom of its view (the layout's y upwards).
    static int rowY(const EffectParamView* row) { return row->parentWidget()->height() - (row->y() + row->height()); }

    // Drags a slider's knob from its centre to `fraction` of its travel with the mouse.
    static void dragSlider(InspectorSlider* slider, double fraction)
    {
        const QRectF knob = slider->knobRect();
        const QPoint from = knob.center().toPoint();
        // The knob's centre travels the slider's width less one knob. With a 100-point slider and
        // a 10-point knob, 0.3 gives 5 + 27 = 32. Fractions below 0 or above 1 carry the pointer
        // past an end, which is how the tests reach the exact limits.
        const QPoint to(int(knob.width() / 2 + fraction * (slider->width() - knob.width())), from.y());
        QTest::mousePress(slider, Qt::LeftButton, Qt::NoModifier, from);
        QTest::mouseMove(slider, (from + to) / 2);
        QTest::mouseMove(slider, to);
        QTest::mouseRelease(slider, Qt::LeftButton, Qt::NoModifier, to);
    }

    static int fullHeight()
    {
        // Measured once, on a window with eight rows that is never shown, then kept for later
        // calls. Building it needs the timeline's service, so call this from inside a test, after
        // SetUp().
        static const int height = [] { return EffectViewWndCtrl(integers(8)).height(); }();
        return height;
    }
};

}  // namespace

TEST_F(EffectInspector, TheWindowShrinksThirtyOnePointsForEachRowUnderEight)
{
    const int full = fullHeight();
    auto eight = open(integers(8));
    // Distances are taken from the window's bottom edge, because the buttons and the line must
    // keep their place there while the height changes.
    const int buttonsFromBottom = full - eight->resetButton()->y();
    const int lineFromBottom = full - eight->lineBelow()->y();
    EXPECT_EQ(eight->windowTitle(), "Effect Inspector");
    EXPECT_EQ(eight->filterEditView()->rows().size(), 8);

    auto three = open(integers(3));
    // Five rows fewer than eight: 5 × 31 = 155.
    EXPECT_EQ(three->height(), full - 155);
    EXPECT_EQ(three->height() - three->resetButton()->y(), buttonsFromBottom);
    EXPECT_EQ(three->height() - three->returnButton()->y(), buttonsFromBottom);
    EXPECT_EQ(three->height() - three->lineBelow()->y(), lineFromBottom);
    const FilterEditView* view = three->filterEditView();
    ASSERT_EQ(view->rows().size(), 3);
    // Rows are stacked downwards from the top of the view, so their bottom edges lie 31, 62 and 93
    // points below it.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rowY(view->rows()[i]), view->height() - 31 * (i + 1));
    EXPECT_TRUE(three->resetButton()->isVisible());

    auto none = open(integers(0));
    // 186 is 6 × 31, not 8 × 31: the window stops shrinking at the height for two rows, which
    // leaves room for the message.
    EXPECT_EQ(none->height(), full - 186);
    EXPECT_FALSE(none->resetButton()->isVisible());
    EXPECT_TRUE(none->filterEditView()->rows().isEmpty());
    EXPECT_EQ(none->filterEditView()->message(), "There is no parameter for this effect");
    // The message is drawn in the window's lower half.
    const QImage shown = none->grab().toImage();
    const QRect message = none->scrollArea()->geometry();
    // The area's corner serves as the background. One pixel differing from it by more than 40 in
    // lightness proves that the text is painted and not merely set.
    const int background = shown.pixelColor(message.topLeft()).lightness();
    bool drawn = false;
    for (int y = message.top(); y < message.bottom() && !drawn; ++y) {
        for (int x = message.left(); x < message.right() && !drawn; ++x)
            drawn = std::abs(shown.pixelColor(x, y).lightness() - background) > 40;
    }
    EXPECT_TRUE(drawn);

    auto nothing = open(nullptr);
    EXPECT_EQ(nothing->filterEditView()->message(), "Select an effect clip to edit its parameters.");
    EXPECT_FALSE(nothing->resetButton()->isVisible());
}

TEST_F(EffectInspector, KindsGiveTheirRowsAnUnknownKindAnEmptySlotAndAMissingDescriptionNoRoom)
{
    using P = FakeEffect;
    // The middle kind is unknown. It gets no row but keeps its slot, so the third parameter sits 3
    // × 31 = 93 points down.
    auto window = open(fakeClip({P::param({.kind = 0, .minimum = 0, .value = 1, .maximum = 10}),
                                 P::param({.kind = 7, .minimum = 0, .value = 1, .maximum = 10}),
                                 P::param({.kind = 2, .minimum = 0, .value = 0.5, .maximum = 1})}));
    const FilterEditView* view = window->filterEditView();
    ASSERT_EQ(view->rows().size(), 2);
    EXPECT_NE(qobject_cast<IntEffectParamView*>(view->rows()[0]), nullptr);
    EXPECT_EQ(rowY(view->rows()[0]), view->height() - 31);
    auto* fraction = qobject_cast<FloatEffectParamView*>(view->rows()[1]);
    ASSERT_NE(fraction, nullptr);
    // The tag is the parameter's index, not the row's place in the list: this is the second row,
    // yet it edits parameter 2.
    EXPECT_EQ(fraction->tagVal(), 2);
    EXPECT_EQ(rowY(fraction), view->height() - 93);
    EXPECT_EQ(fraction->valueLabel()->text(), "0.50");
    EXPECT_EQ(fraction->infoLabel()->text(), "Amount:");
    EXPECT_EQ(fraction->infoLabel()->alignment() & Qt::AlignRight, Qt::AlignRight);

    // A parameter that cannot be described takes no slot at all, so the next row moves up to 2 ×
    // 31 = 62 while its tag stays 2.
    auto gap = open(fakeClip({P::param({.kind = 0, .minimum = 0, .value = 1, .maximum = 10}), std::nullopt,
                              P::param({.kind = 2, .minimum = 0, .value = 0.5, .maximum = 1})}));
    ASSERT_EQ(gap->filterEditView()->rows().size(), 2);
    EXPECT_EQ(gap->filterEditView()->rows()[1]->tagVal(), 2);
    EXPECT_EQ(rowY(gap->filterEditView()->rows()[1]), gap->filterEditView()->height() - 62);
}

TEST_F(EffectInspector, ASwitchTurnedOnStoresOneAndAFractionKeepsItsExactEnds)
{
    using P = FakeEffect;
    auto clip = fakeClip({P::param({.kind = 2, .minimum = -1, .value = 0.5, .maximum = 2}),
                          P::param({.kind = 1, .minimum = 0, .value = 0, .maximum = 1, .name = L"Invert"})});
    auto window = open(clip);
    auto* check = qobject_cast<BoolEffectParamView*>(window->filterEditView()->rowWithTag(1));
    ASSERT_NE(check, nullptr);
    // Clicked 7 points from the left, on the box itself, since the default position, the widget's
    // centre, may miss it.
    QTest::mouseClick(check->checkBox(), Qt::LeftButton, Qt::NoModifier, QPoint(7, check->checkBox()->height() / 2));
    EXPECT_EQ(clip->getEffectParams(), (QList<double>{0.5, 1.0}));

    auto* fraction = qobject_cast<FloatEffectParamView*>(window->filterEditView()->rowWithTag(0));
    ASSERT_NE(fraction, nullptr);
    EXPECT_EQ(fraction->slider()->doubleValue(), 0.5);
    // The pointer goes past the right end, and the result has to be exactly 2.0. The comparison
    // has no tolerance, so a rounding error at either end of the range would show.
    dragSlider(fraction->slider(), 1.2);
    EXPECT_EQ(clip->getEffectParams()[0], 2.0);
    EXPECT_EQ(fraction->valueLabel()->text(), "2.00");
    dragSlider(fraction->slider(), -0.2);
    EXPECT_EQ(clip->getEffectParams()[0], -1.0);
}

TEST_F(EffectInspector, RowsShowTheirParametersPrecisionOnTheSkinnedSliderOfTheOtherInspectors)
{
    using P = FakeEffect;
    auto clip = fakeClip({P::param({.kind = 0, .minimum = 0, .value = 7, .maximum = 10}),
                          P::param({.kind = 2, .minimum = 0, .value = 0.5, .maximum = 1})});
    auto window = open(clip);
    auto* whole = qobject_cast<SliderEffectParamView*>(window->filterEditView()->rowWithTag(0));
    auto* fraction = qobject_cast<SliderEffectParamView*>(window->filterEditView()->rowWithTag(1));
    ASSERT_TRUE(whole && fraction);
    for (SliderEffectParamView* row : {whole, fraction}) {
        // The slider draws the skin's knob where its value puts it.
        auto* slider = row->findChild<TQCustomSliderCell*>();
        ASSERT_NE(slider, nullptr);
        const QImage knob = slider->knobNormalImage().toImage();
        ASSERT_FALSE(knob.isNull());
        // The knob's centre on screen is compared with the centre of the skin's image. They agree
        // only if the skin is used and the knob is drawn where the slider says it is.
        const QPoint centre = slider->knobRect().center().toPoint();
        const QImage drawn = slider->grab().toImage();
        EXPECT_EQ(drawn.pixelColor(centre).rgb(), knob.pixelColor(knob.width() / 2, knob.height() / 2).rgb());
    }
    EXPECT_EQ(whole->valueLabel()->text(), "7");
    EXPECT_EQ(fraction->valueLabel()->text(), "0.50");

    dragSlider(fraction->slider(), 0.3);
    const double stored = clip->getEffectParams()[1];
    // Whole-pixel mouse positions keep the drag from hitting 0.3 exactly, hence the tolerance.
    EXPECT_NEAR(stored, 0.3, 0.02);
    // The stored value is itself a whole number of hundredths, so the two decimals in the label
    // show it without loss.
    EXPECT_DOUBLE_EQ(stored * 100, std::round(stored * 100));
    EXPECT_EQ(fraction->valueLabel()->text(), QString::number(stored, 'f', 2));
}

TEST_F(EffectInspector, TwelveRowsScrollAndTheLastOneWorksAndMoreAreLeftOut)
{
    auto clip = integers(12);
    auto window = open(clip);
    // Past eight rows the window stops growing, and the remaining four are reached by scrolling.
    EXPECT_EQ(window->height(), fullHeight());
    ASSERT_EQ(window->filterEditView()->rows().size(), 12);
    auto* last = qobject_cast<IntEffectParamView*>(window->filterEditView()->rowWithTag(11));
    ASSERT_NE(last, nullptr);
    window->scrollArea()->ensureWidgetVisible(last);
    const QRect shown = window->scrollArea()->viewport()->rect();
    // The row's position is translated into the viewport's coordinates, where it must lie wholly
    // inside the visible part before the mouse can drag it.
    const QRect lastRow(last->mapTo(window->scrollArea()->viewport(), QPoint(0, 0)), last->size());
    EXPECT_TRUE(shown.contains(lastRow));
    // 0.8 of the way from 0 to 10 is 8. Index 11 is the last value the fake carries, so this also
    // checks the end of the value block.
    dragSlider(last->slider(), 0.8);
    EXPECT_EQ(clip->getEffectParams()[11], 8.0);
    EXPECT_EQ(last->valueLabel()->text(), "8");

    // Collecting starts before the window is built, because the line about the surplus parameters
    // is logged while it opens.
    testsupport::LoggedLines log;
    auto many = open(integers(14));
    EXPECT_EQ(many->filterEditView()->rows().size(), EffectClip::kMaxParams);
    EXPECT_TRUE(log.lines().join('\n').contains("14 parameters"));
}

TEST_F(EffectInspector, AnIntegerRowStoresWholeNumbersItsLabelShows)
{
    auto clip = integers(1);
    auto window = open(clip);
    auto* row = qobject_cast<IntEffectParamView*>(window->filterEditView()->rows().front());
    ASSERT_NE(row, nullptr);
    // 0.27 of the range is about 2.7, well away from a whole number, so a value stored without
    // rounding would be noticed.
    dragSlider(row->slider(), 0.27);
    const double stored = clip->getEffectParams()[0];
    EXPECT_EQ(stored, std::round(stored));
    EXPECT_EQ(row->valueLabel()->text(), QString::number(int(stored)));
}

TEST_F(EffectInspector, DraggingTheBlurAmountSoftensARenderedEdgeAndResetAndOneUndoRestore)
{
    // This test renders a real file, so the stream source is attached here; the tests on fake
    // effects read no media.
    render::StreamSource::attach();
    ComPtr<IClip> picture;
    const ComPtr<INLEResource> corner = fileResource(cornerFile(), 2000);
    timeline().service()->CreateClip({NLE_CLIP_VIDEO, corner.get()}, picture.put());
    auto video = VideoClip::clipWithPointer(picture.get());
    video->setClipType(ClipType::Video);
    ASSERT_TRUE(track(TrackType::Video)->addClip(video, 0));
    timeline().addReourcesToTrack({resourceNamed(ResourceType::Effect, QStringLiteral("Blur"))}, {TrackType::Effect, 0},
                                  0);
    const ClipList effects = timeline().allClipByTrackType({TrackType::Effect, 0});
    ASSERT_EQ(effects.size(), 1);
    const auto blur = std::dynamic_pointer_cast<EffectClip>(effects.front());
    ASSERT_TRUE(blur);
    // History is cleared and the project saved only once both clips are in place. The undo at the
    // end is thus measured from the state the inspector opened on.
    undoManager().removeAllActions();
    const SavedProject before(timeline());
    const QList<double> original = blur->getEffectParams();

    // Just left of the edge between the blue quarter and the red: how much red bleeds in.
    const auto bleed = [] {
        // 0.49 of 640 is about 314, some six pixels inside the blue quarter, whose edge is at 320.
        // There is hardly any red there until the blur spreads it over the edge.
        return colourAt(timelinePicture(timeline().program(), 500, QSize(640, 360)), 0.49, 0.25).red();
    };
    auto window = open(blur);
    auto* amount = qobject_cast<IntEffectParamView*>(window->filterEditView()->rows().value(0));
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->infoLabel()->text(), "Amount:");
    // The sharp sample is taken at amount 0, not at the effect's starting value, so the comparison
    // spans the whole range from 0 to 100.
    dragSlider(amount->slider(), -0.1);
    EXPECT_EQ(blur->getEffectParams()[0], 0.0);
    const int sharp = bleed();
    dragSlider(amount->slider(), 1.1);
    EXPECT_EQ(blur->getEffectParams()[0], 100.0);
    EXPECT_EQ(amount->valueLabel()->text(), "100");
    EXPECT_GT(bleed(), sharp + 40);

    QTest::mouseClick(window->resetButton(), Qt::LeftButton);
    EXPECT_EQ(blur->getEffectParams(), original);
    // The row is looked up again instead of using `amount`, so the check holds whether Reset keeps
    // its rows or builds new ones.
    EXPECT_EQ(qobject_cast<IntEffectParamView*>(window->filterEditView()->rows().value(0))->valueLabel()->text(),
              QString::number(int(original[0])));
    // Reset has put the starting values back, so another drag is needed for the undo to have
    // something to restore.
    dragSlider(qobject_cast<IntEffectParamView*>(window->filterEditView()->rows().value(0))->slider(), 0.5);
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(undoManager().groupingLevel(), 0);

    // Three drags, a Reset and a fourth drag were made in this visit, and one undo must take back
    // the lot and leave no further step.
    undoManager().undo();
    EXPECT_FALSE(undoManager().canUndo());
    EXPECT_TRUE(sameProject(before, SavedProject(timeline())));
}

TEST_F(EffectInspector, AVisitThatChangesNothingLeavesNoUndoStep)
{
    auto window = open(integers(3));
    window->returnAction();
    EXPECT_FALSE(window->isVisible());
    // An unchanged visit must not leave even an empty step, which would make the user's next Undo
    // appear to do nothing.
    EXPECT_FALSE(undoManager().canUndo());
    EXPECT_EQ(undoManager().groupingLevel(), 0);
}
