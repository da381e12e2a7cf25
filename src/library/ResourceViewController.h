// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "library/ResourceViewControllerDelegate.h"
#include "library/ResourceViewPreviewDelegate.h"

#include <QString>
#include <QStringList>

#include <array>

// The resource library pane's controller: it owns the five favourites lists (titles,
// effects, picture-in-picture decorations, transitions, intro and credit clips), each the
// names of its favourite resources in the order they were added, stored as a property-list
// array of strings in its own file of "FavoriteFiles" in the support folder; and it forwards
// the category pages' requests for the timeline to its delegate, the main window, and their
// request to give the preview back to the timeline to its preview delegate.
//
// The lists are read once, when the controller is made; after that the lists in memory are
// the truth, and the pages save a list right after each change. An unreadable file is set
// aside (renamed with ".unreadable"), logged, and its list starts empty; entries that are not
// text are left out. A failed save is logged. Main thread only.
class ResourceViewController {
public:
    ResourceViewController();

    ResourceViewControllerDelegate* delegate() const { return _delegate; }
    void setDelegate(ResourceViewControllerDelegate* delegate) { _delegate = delegate; }
    // Not owned; may be null.
    ResourceViewPreviewDelegate* previewDelegate() const { return _previewDelegate; }
    void setPreviewDelegate(ResourceViewPreviewDelegate* delegate) { _previewDelegate = delegate; }

    // The folder of the favourites files.
    static QString favoriteFolder();

    // The live lists, changed in place by the pages.
    QStringList& textFavoriteArray() { return _lists[Text]; }
    QStringList& effectFavoriteArray() { return _lists[Effect]; }
    QStringList& pipFavoriteArray() { return _lists[Pip]; }
    QStringList& transitionFavoriteArray() { return _lists[Transition]; }
    QStringList& introFavoriteArray() { return _lists[Intro]; }

    // Write a list to its file (atomically); false, with a log line, when that fails.
    bool saveTextFavoriteArr() { return save(Text); }
    bool saveEffectFavoriteArr() { return save(Effect); }
    bool savePipFavoriteArr() { return save(Pip); }
    bool saveTransitionFavoriteArr() { return save(Transition); }
    bool saveIntroFavoriteArr() { return save(Intro); }

    // The pages' requests, handed to the delegate (the preview's to the preview delegate) when
    // there is one.
    void addResourcesToTimeLine(const CommonResourceList& resources, TrackType trackType);
    void resourceViewBrowserLossFocus();
    void addTransitionApplyToAllTimeLine(const std::shared_ptr<CommonResource>& transition, bool random);
    // `accept` keeps the caller's preset when the delegate does not answer.
    void mediaBrowerCheckDraggingIsAccept(bool& accept);

private:
    enum List { Text, Effect, Pip, Transition, Intro, ListCount };

    static QString filePath(List list);
    static QStringList load(List list);
    bool save(List list) const;

    ResourceViewControllerDelegate* _delegate = nullptr;
    ResourceViewPreviewDelegate* _previewDelegate = nullptr;
    std::array<QStringList, ListCount> _lists;
};
