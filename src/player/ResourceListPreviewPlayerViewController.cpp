// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/ResourceListPreviewPlayerViewController.h"

#include "model/core/GlobalKeys.h"
#include "platform/NotificationCenter.h"
#include "player/MyPlayer.h"

#include <QCoreApplication>
#include <QCursor>
#include <QWidget>

namespace {

// A stream this short is not played again.
constexpr double kShortestReplayed = 0.04;

}  // namespace

ResourceListPreviewPlayerViewController& ResourceListPreviewPlayerViewController::controller()
{
    // Never destroyed: the player's threads must end while the application still runs.
    static auto* shared = new ResourceListPreviewPlayerViewController;
    return *shared;
}

ResourceListPreviewPlayerViewController::ResourceListPreviewPlayerViewController()
    : _player(std::make_unique<MyPlayer>())
{
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, [this] { _player->releasePlayer(); });
    platform::NotificationCenter::defaultCenter().addObserver(
        kPlayerDidStopKey, platform::notificationObject(_player.get()),
        [this](const platform::Notification&) { playerDidStop(); }, this);
    connect(_player.get(), &MyPlayer::progressChanged, this,
            [this](double progress) { _showedPosition = _showedPosition || progress > 0; });
}

QWidget* ResourceListPreviewPlayerViewController::view()
{
    if (!_view) {
        _view = new QWidget;
        // Only a picture over the tile: clicks, rests and drags stay the tile list's, and its
        // add button under the picture still takes its clicks.
        _view->setAttribute(Qt::WA_TransparentForMouseEvents);
        _view->setAttribute(Qt::WA_StyledBackground);
        _view->setStyleSheet(QStringLiteral("background: black;"));
        _player->createOriginPlayer(_view->rect(), _view);
    }
    return _view;
}

void ResourceListPreviewPlayerViewController::setResource(const QVariantMap& resource)
{
    _player->stop();
    _player->setResource(resource);
}

void ResourceListPreviewPlayerViewController::play()
{
    _showedPosition = false;
    _player->fillBlack();
    _player->play();
}

void ResourceListPreviewPlayerViewController::stop()
{
    _player->stop();
}

void ResourceListPreviewPlayerViewController::clearPlayer()
{
    stop();
    _player->setNULLStream();
    setSuperview(nullptr, QRect());
}

void ResourceListPreviewPlayerViewController::setNULLStream()
{
    _player->setNULLStream();
}

QWidget* ResourceListPreviewPlayerViewController::superview() const
{
    return _view ? _view->parentWidget() : nullptr;
}

void ResourceListPreviewPlayerViewController::setSuperview(QWidget* superview, const QRect& playViewRect)
{
    QRect frame = superview ? superview->rect() : QRect();
    if (superview && !playViewRect.isNull())
        frame = playViewRect;
    QWidget* shown = view();
    shown->setParent(superview);
    shown->setGeometry(frame);
    _player->setFrame(shown->rect());
    if (superview)
        shown->show();
}

QRect ResourceListPreviewPlayerViewController::getPlayRect() const
{
    return _view ? _view->geometry() : QRect();
}

void ResourceListPreviewPlayerViewController::playerDidStop()
{
    QMetaObject::invokeMethod(this, &ResourceListPreviewPlayerViewController::replay, Qt::QueuedConnection);
}

void ResourceListPreviewPlayerViewController::replay()
{
    _player->stop();
    if (!_showedPosition || _player->length() <= kShortestReplayed || !isPointerOverView())
        return;
    // Each round must show something again, or the loop ends with it.
    _showedPosition = false;
    _player->seek(0);
    _player->play();
}

bool ResourceListPreviewPlayerViewController::isPointerOverView() const
{
    if (!_view || !_view->isVisible())
        return false;
    // The part of the view that its ancestors (a scrolled tile list) do not clip away.
    QRect visible = _view->rect();
    for (QWidget* ancestor = _view->parentWidget(); ancestor;
         ancestor = ancestor->isWindow() ? nullptr : ancestor->parentWidget())
        visible &= QRect(_view->mapFrom(ancestor, QPoint(0, 0)), ancestor->size());
    return visible.contains(_view->mapFromGlobal(QCursor::pos()));
}
