// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QVariantMap>

#include <memory>

class MyPlayer;
class QWidget;

// The one in-place preview of the resource library: the tile under the pointer takes this
// controller's view, loads its resource's streams and plays them; at the end of the stream it
// plays again from the start while the pointer stays over the view. A stream of 0.04 s or
// less, or one that ended without showing anything, is not played again. The shared instance
// is made on first use and never destroyed; its player is released when the application quits.
// Main thread only.
class ResourceListPreviewPlayerViewController : public QObject {
    Q_OBJECT

public:
    static ResourceListPreviewPlayerViewController& controller();

    MyPlayer* player() const { return _player.get(); }
    // The controller's view (black, the player's picture over it; the mouse passes through it
    // to the tile list); made again when a tile took it along when it went.
    QWidget* view();

    // Stops, then loads the stream dictionary.
    void setResource(const QVariantMap& resource);
    // Shows black until the first picture and plays.
    void play();
    void stop();
    // Stops, drops the streams and takes the view out of its tile.
    void clearPlayer();
    void setNULLStream();
    // The view the preview sits in, or null.
    QWidget* superview() const;
    // Puts the view into `view` at `playViewRect` (the whole of `view` for an empty rectangle);
    // a null view only takes it out.
    void setSuperview(QWidget* view, const QRect& playViewRect);
    QRect getPlayRect() const;

private:
    ResourceListPreviewPlayerViewController();

    void playerDidStop();
    void replay();
    bool isPointerOverView() const;

    std::unique_ptr<MyPlayer> _player;
    QPointer<QWidget> _view;
    // A position past the start was shown since play(): the stream really plays.
    bool _showedPosition = false;
};
