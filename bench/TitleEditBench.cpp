// SPDX-License-Identifier: GPL-3.0-or-later
// The title editor: one keystroke in the text of a three-line title at the preview's render
// size of 544 x 306, through to the line's re-rendered image and its re-framed overlay. The
// aim is below 16 ms, so that typing stays smooth.

#include "BenchApplication.h"

#include "engine/com/WideString.h"
#include "engine/interfaces/IClip.h"
#include "engine/interfaces/INLEService.h"
#include "engine/library/CaptionResource.h"
#include "model/clips/TitleClip.h"
#include "model/core/GlobalData.h"
#include "model/project/CommonTimeline.h"
#include "model/project/CommonTrack.h"
#include "model/project/TQCustomUndoManager.h"
#include "pip_title/CaptionControls.h"
#include "pip_title/CaptionTilteClip.h"
#include "pip_title/ColorWell.h"
#include "toolkit/CustomPopUpButton.h"
#include "toolkit/CustomTextView.h"

#include <QApplication>
#include <QPushButton>

namespace {

// Only the text, font, face, border and y are set, and every other field keeps its default.
engine::CaptionTitleData titleLine(const QString& text, int y)
{
    engine::CaptionTitleData title;
    title.text = text;
    title.font = {36, 0, 0, {}};
    // The name is written into the font's own array, so std::size passes its capacity as the
    // limit.
    getWCharString(QStringLiteral("DejaVu Sans"), title.font.name, std::size(title.font.name));
    title.face = {1, 0xFFFFFF, 0xFFFFFF, {0, 255, 0}};
    title.border = {1, 3, 0x202020, 0x202020, {0, 255, 0}};
    title.y = y;
    return title;
}

// Needs the default timeline's service running, because the clip is created through it; the clip
// then goes on title track 0 of that shared timeline.
std::shared_ptr<TitleClip> threeLineTitle()
{
    auto descriptor = std::make_shared<engine::ResourceDescriptor>();
    descriptor->kind = NLE_RESOURCE_TITLE;
    descriptor->identifier = QStringLiteral("caption.bench");
    descriptor->name = QStringLiteral("Bench");
    descriptor->duration = 5000;
    descriptor->caption.titles = {titleLine(QStringLiteral("A title being typed"), 25),
                                  titleLine(QStringLiteral("Second line"), 50), titleLine(QStringLiteral("Third"), 75)};
    // The descriptor is moved away here, so its fields must all be filled in before this line.
    ComPtr<INLEResource> caption(makeCom<engine::CaptionResource>(std::move(descriptor)));
    CommonTimeline& timeline = CommonTimeline::defaultCommonTimeline();
    ComPtr<IClip> engineClip;
    timeline.service()->CreateClip({NLE_CLIP_TITLE, caption.get()}, engineClip.put());
    auto clip = TitleClip::clipWithPointer(engineClip.get());
    clip->setClipType(ClipType::Title);
    timeline.CommonTrackByType({TrackType::Title, 0})->addClip(clip, 0);
    return clip;
}

void BM_KeystrokeToReframedOverlay(benchmark::State& state)
{
    CommonTimeline::defaultCommonTimeline().initService();
    // The library may call this function several times while it settles on an iteration count;
    // each call replaces the last one's undo manager, and deleting null the first time does
    // nothing.
    delete g_CommonUndoManager;
    g_CommonUndoManager = new TQCustomUndoManager;
    g_PreviewVideoWidth = 544;
    g_PreviewVideoHeight = 306;
    QWidget surface;
    surface.resize(544, 306);
    CustomTextView text;
    CustomPopUpButton fontFamily, fontSize;
    ColorWell textColor, borderColor;
    QPushButton bold, italic, left, centre, right;
    // Holds plain pointers to the widgets above, which must therefore outlive it.
    CaptionControls controls;
    controls.text = &text;
    controls.fontFamily = &fontFamily;
    controls.fontSize = &fontSize;
    controls.textColor = &textColor;
    controls.borderColor = &borderColor;
    controls.bold = &bold;
    controls.italic = &italic;
    controls.alignment = {&left, &centre, &right};
    const auto clip = threeLineTitle();
    // One overlay for each title line, all sharing the same controls and surface.
    std::vector<std::unique_ptr<CaptionTilteClip>> lines;
    for (int index = 0; index < clip->titleCount(); ++index) {
        lines.push_back(std::make_unique<CaptionTilteClip>(clip, index, &surface));
        lines.back()->setControls(&controls);
    }
    // Index 0 is "A title being typed", the line to be edited.
    lines.front()->setSeleted(true);
    text.moveCursor(QTextCursor::End);
    bool typeNext = true;
    // No event loop is run here, so the time covers what a text change does before its call
    // returns, averaged over insertions and deletions.
    for (auto _ : state) {
        // Typing and taking back one letter keep the text's length steady.
        if (typeNext)
            text.insertPlainText(QStringLiteral("x"));
        else
            text.textCursor().deletePreviousChar();
        // With three iterations the text gains x, loses it and gains it again, so it is never more
        // than one letter longer.
        typeNext = !typeNext;
    }
    // The overlays go first, while the clip, controls and surface they were given still exist.
    lines.clear();
    controls.unbind();
}
BENCHMARK(BM_KeystrokeToReframedOverlay)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    // The benchmark creates widgets, so it needs a QApplication, not just a QCoreApplication.
    return bench::runInApplication<QApplication>(argc, argv, [] {});
}
