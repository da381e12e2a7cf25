// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/com/ComPtr.h"
#include "engine/interfaces/ICaptionResource.h"
#include "engine/interfaces/INLETextItem.h"
#include "engine/interfaces/INLETitle.h"
#include "model/clips/CommonClip.h"

#include <QImage>
#include <QPointF>
#include <QString>
#include <QVariantMap>

#include <functional>
#include <memory>

class CommonResource;

// A title's effect parameters: its effect parameter record (its centre first, percent of the
// picture, y from the top) and its caption information record.
struct TitleEffectParams {
    NLETitleEffectParam effectParam{50, 50, {}};
    NLECaptionInfo captionInfo{};
};

// A title's font size, in the units of the engine's font record (pixels of the reference
// picture height). Its own type, so that it cannot change places with a title index.
struct TitleFontSize {
    int32_t size = 0;
};

// How a title's lines are aligned, numbered as the engine's text item keeps it.
enum class LineAlign : int32_t {
    Left = 0,
    Centre = 1,
    Right = 2,
};

// A title's motion with the records that go with it (what setMotionRes changes).
struct TitleMotion {
    std::shared_ptr<CommonResource> motion;
    TitleEffectParams params;
};

// A clip of the title track (type 6): a caption of one or more titles ("lines"), each a block
// of text with its font, face colour, border, shadow, alignment, centre, style and motion.
// Everything is read and changed by title index through the clip's own caption (the engine
// keeps it in the clip's settings: a library caption is never written to), and every setter
// is undoable. Getters of a title the clip does not have give the defaults of the engine's
// records (TitleData). The title renderer draws from the same values, so titleImageAtIndex()
// shows the pixels the preview and the export show.
//
// Centre points are percent of the picture with y upward (the editor's view); the record keeps
// y downward and whole percent. Line alignment: 0 left, 1 centre, 2 right.
class TitleClip : public ClipOfClass<TitleClip> {
public:
    using ClipOfClass::ClipOfClass;

    // The clip's caption (null without an engine clip or when it is no title clip), its title
    // `index` (null past the last), and their count (at least 1).
    ComPtr<ICaptionResource> captionResourcePointer() const;
    ComPtr<INLETitle> titlePointerAtIndex(int index) const;
    int titleCount() const;
    // The first title of a library caption of resource type 7, 8 or 9 (`index` is not
    // consulted); null for any other resource.
    static ComPtr<INLETitle> titlePointerFromResource(const CommonResource* resource, int index);

    QString getStringAtIndex(int index) const;
    int getFontSizeAtIndex(int index) const;
    QString getFontNameAtIndex(int index) const;
    bool isBoldAtIndex(int index) const;
    bool isItalicAtIndex(int index) const;
    QVariantMap getColorAtIndex(int index) const;
    QVariantMap getBorderColorAtIndex(int index) const;
    int lineAlignAtIndex(int index) const;
    QPointF getCenterPointAtIndex(int index) const;
    sVanFont getTitleResFontAtIndex(int index) const;
    sVanFace getTitleFaceAtIndex(int index) const;
    sVanShadow getTitleShadowAtIndex(int index) const;
    sVanBorder getTitleBorderAtIndex(int index) const;
    // A copy of the title's motion; nullptr when the title stands still.
    std::shared_ptr<CommonResource> motionResAtIndex(int index) const;
    TitleEffectParams effectParamsAtIndex(int index) const;
    // Permissions of the caption's style; false without a caption.
    bool canMoveTextPosition() const;
    bool canChangeFaceColor() const;
    bool canChangeBorderColor() const;
    // The title drawn for the preview's render size (g_PreviewVideoWidth by
    // g_PreviewVideoHeight), just large enough for it. When it cannot be drawn the result is a
    // 1 by 1 transparent image and the log says why; an empty title is 1 by 1 as well.
    QImage titleImageAtIndex(int index) const;

    // Undoable setters: each records itself with the current value, changes the title and
    // calls the change hook (the four record setters, setEffectParams and setMotionRes leave
    // the change hook to the style and animation that use them).
    void setString(const QString& text, int index);
    void setFontSize(TitleFontSize size, int index);
    // A name longer than the font record holds (31 characters) is refused with a log line.
    void setFontName(const QString& name, int index);
    void setBold(bool bold, int index);
    void setItalic(bool italic, int index);
    // Takes the start and end colour and the enabled flag that the dictionary holds.
    void setColor(const QVariantMap& color, int index);
    void setBorderColor(const QVariantMap& color, int index);
    void setLineAlign(LineAlign alignment, int index);
    // Stores x and 100 - y, each truncated to whole percent. A title with a motion takes its
    // motion along, so that an animation still ends (or passes) where the title stands.
    void setCenterPoint(QPointF point, int index);
    void setTitleResFont(const sVanFont& font, int index);
    void setTitleFace(const sVanFace& face, int index);
    void setTitleShadow(const sVanShadow& shadow, int index);
    void setTitleBorder(const sVanBorder& border, int index);
    // Writes both records and clears the motion.
    void setEffectParams(const TitleEffectParams& params, int index);
    // The title keeps a copy of `motion` (nullptr: the title stands still) and takes the
    // caption information and the effect record of the project's first text animation, when
    // there is one; the title keeps its own centre. Undone as one step.
    void setMotionRes(std::shared_ptr<CommonResource> motion, int index);
    // A caption style (resource type 8): its font, face, shadow and border, keeping this
    // title's font size. Any other resource changes nothing.
    void setTextStyle(const CommonResource* style, int index);
    // A text animation (resource type 9): a copy of its motion, moved so that it passes this
    // title's centre where it passes the picture's centre; or, for an animation without a
    // motion, its records with this title's centre. The library's animation stays as it is.
    // Any other resource changes nothing.
    void setTextAnimation(const CommonResource* animation, int index);

private:
    ComPtr<INLETextItem> itemAtIndex(int index) const;
    TitleMotion motionAtIndex(int index) const;
    // Writes the motion and both records: the undoable step of setMotionRes.
    void setMotion(const TitleMotion& motion, int index);
    // Reads one record of title `index` into `record` (which keeps its value without one).
    template <class Record>
    Record itemRecord(int index, Record record, int32_t (INLETextItem::*getter)(int32_t, int32_t, Record*)) const;

    // The setter pattern for a setter of one title: records `setter` with `oldValue` and
    // `index`, runs `change`, then calls the change hook when `notify` is set.
    template <class Value>
    void setAt(void (TitleClip::*setter)(Value, int), std::decay_t<Value> oldValue, int index, bool notify,
               const std::function<void()>& change)
    {
        auto self = std::static_pointer_cast<TitleClip>(shared_from_this());
        registerUndo([self, setter, oldValue, index] { ((*self).*setter)(oldValue, index); });
        change();
        if (notify)
            projectFileChangeNotification();
    }
};
