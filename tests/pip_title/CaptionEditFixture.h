// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TimelineFixture.h"

#include "engine/library/ResourceDescriptor.h"
#include "model/clips/TitleClip.h"
#include "pip_title/CaptionControls.h"
#include "pip_title/CaptionTilteClip.h"
#include "pip_title/CaptionTilteClipDelegate.h"
#include "player/MyPlayer.h"

#include <QComboBox>
#include <QWidget>

#include <memory>
#include <vector>

class CaptionEditView;
class ColorWell;

namespace titletest {

// A real player surface of 544 x 306 (the preview's render size) in a shown host window.
struct PreviewStage {
    PreviewStage();
    ~PreviewStage();
    QWidget* surface() const;

    std::unique_ptr<QWidget> host;
    std::unique_ptr<MyPlayer> player;
    uint32_t viewId = 0;
};

// A title line in DejaVu Sans, centred on (x, y) percent with y from the top.
engine::CaptionTitleData line(const QString& text, int size, int x = 50, int y = 50);
// A click in the middle of an overlay.
void clickOverlay(CaptionEditView& overlay);
// Presses the overlay in its middle, moves the pointer by `steps` (in its parent's points,
// one event each) and releases it.
void dragOverlay(CaptionEditView& overlay, const std::vector<QPoint>& steps);
// Picks `colour` in the shared colour panel through `well` (a click on the well first).
void pickColour(ColorWell& well, const QColor& colour);
// Chooses the item titled `title` of a pop-up list with the keyboard.
void chooseItem(QComboBox& popUp, const QString& title);

}  // namespace titletest

// A fresh project with a title clip on a real player surface of 544 x 306 (the preview's
// render size) in a shown host window, and the title editor's shared controls in a panel.
class CaptionEditFixture : public TimelineFixture, public CaptionTilteClipDelegate {
protected:
    void SetUp() override;
    void TearDown() override;

    static engine::CaptionTitleData line(const QString& text, int size, int x = 50, int y = 50)
    {
        return titletest::line(text, size, x, y);
    }
    // The title clip of `lines` on the title track, with one line editor per line bound to the
    // shared controls; the first one selected when `selectFirst`.
    void openTitle(const std::vector<engine::CaptionTitleData>& lines, bool canMove = true, bool canChangeColors = true,
                   bool selectFirst = true);
    // Its two halves: the clip, then the line editors.
    void placeTitle(const std::vector<engine::CaptionTitleData>& lines, bool canMove = true,
                    bool canChangeColors = true);
    void makeLineEditors(bool selectFirst = true);

    CaptionTilteClip& lineEditor(int index) { return *_lines.at(index); }
    CaptionEditView& overlay(int index);
    void clickOverlay(int index) { titletest::clickOverlay(overlay(index)); }
    void dragOverlay(int index, const std::vector<QPoint>& steps) { titletest::dragOverlay(overlay(index), steps); }
    // The overlay's centre in the player surface.
    QPointF overlayCentre(int index);
    static void pickColour(ColorWell& well, const QColor& colour) { titletest::pickColour(well, colour); }
    static void chooseItem(QComboBox& popUp, const QString& title) { titletest::chooseItem(popUp, title); }

    void didSelectedChanged(CaptionTilteClip* line) override;

    QWidget* playerSurface() const { return _stage->surface(); }

    std::unique_ptr<titletest::PreviewStage> _stage;
    std::unique_ptr<QWidget> _panel;
    CaptionControls _controls;
    std::shared_ptr<TitleClip> _clip;
    std::vector<std::unique_ptr<CaptionTilteClip>> _lines;
};
