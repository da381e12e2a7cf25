// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/interfaces/IMotion.h"
#include "engine/interfaces/INLEResource.h"
#include "engine/interfaces/INLETextItem.h"
#include "engine/interfaces/INLETitle.h"

#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <vector>

namespace engine {

struct CaptionTitleData;

// Everything one title of a caption is: its text item (lines separated by "\n", font, face,
// shadow, border, alignment), its effect parameter record (its centre first), its caption
// information record and its own motion. The records start with the values a title has when
// nothing else is known.
//
// Title clips keep their titles in the clip's settings (toSetting / fromSetting), so that
// they are saved, loaded and cloned with the clip; the title renderer gets them as JSON.
struct TitleData {
    // The most characters of text a title keeps: more than a picture can show at any size the
    // title editor offers. Longer text, set or read from a file, is cut there.
    static constexpr qsizetype kMaxTextLength = 10'000;

    QString text;
    sVanFont font = defaultFont();
    sVanFace face{1, 255, 255, {0, 255, 0}};
    sVanShadow shadow{0, 0x505050, {255, 3, 3, 3}};
    sVanBorder border{0, 3, 0xFFFFFF, 0xFFFFFF, {0, 255, 0}};
    int32_t alignment = 0;  // 0 left, 1 centre, 2 right
    NLETitleEffectParam effect{50, 50, {}};
    NLECaptionInfo captionInfo{};
    // The motion the title travels along; no segments: the title stands still.
    QString motionName;
    QString motionIdentifier;
    std::vector<NLEMotionSegment> motion;

    // `text` cut to kMaxTextLength characters (never between the halves of a surrogate pair).
    static QString keptText(const QString& text);
    static sVanFont defaultFont();
    QString fontFamily() const;

    // A title of the built-in library's descriptor (its motion unnamed).
    static TitleData fromDescriptor(const CaptionTitleData& title);
    // What `title` answers through its interfaces; what it does not answer keeps its default.
    static TitleData read(INLETitle* title);
    // Takes a copy of the path of `motion` (a resource offering IMotion) with its name and
    // identifier; nullptr clears the motion. False, and nothing changed, for a resource that
    // is no motion.
    bool takeMotion(INLEResource* motion);

    // The title as a clip setting: a map of plain values (records as bytes where they are
    // kept whole). fromSetting reads what it can and keeps the defaults for the rest, so a
    // damaged project file gives a plain title, never a failure.
    QVariantMap toSetting() const;
    static TitleData fromSetting(const QVariantMap& setting);

    static QVariantList toSettingList(const std::vector<TitleData>& titles);
    static std::vector<TitleData> fromSettingList(const QVariantList& list);

    // The titles as compact JSON text for the title renderer's MLT service (the records it
    // does not draw from are left out); fromJson gives an empty list for anything else.
    static QByteArray toJson(const std::vector<TitleData>& titles);
    static std::vector<TitleData> fromJson(const QByteArray& json);
};

}  // namespace engine
