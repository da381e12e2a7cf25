// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "player/EffectStage.h"

#include <QColor>
#include <QString>

#include <mutex>

namespace playback {

// A line of text drawn over a picture stream ("editor_text"); the filter follows changes
// while it plays.
class TextStage final : public EffectStage {
public:
    struct Text {
        QString text;
        QString family = QStringLiteral("Sans");
        int size = 24;  // points at a picture height of 306 pixels
        QColor colour = Qt::white;
        int x = 50;  // centre, percent of the picture
        int y = 90;
    };

    Text text() const;
    template <class Change>
    void change(Change change)
    {
        {
            std::lock_guard guard(_mutex);
            change(_text);
        }
        valuesChanged();
    }

    Kind kind() const override { return Kind::Picture; }
    void apply(EffectBuild& build) const override;

private:
    mutable std::mutex _mutex;
    Text _text;
};

}  // namespace playback
