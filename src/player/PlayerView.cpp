// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/PlayerView.h"

#include "player/FrameSink.h"
#include "player/MltPlayback.h"
#include "player/PlayerSurface.h"

#include <map>
#include <mutex>

namespace playback {

namespace {

// Gives player views a reference-counted life and a lookup by id across the process. create()
// makes a view with one reference, connects its surface's sink to the playback and places the
// surface; the last Release() takes the view out of the registry and deletes it. The view holds
// playback and sink strongly, but watches the surface through a QPointer, because the host widget
// owns the surface and may delete it first. SetHostView() and SetRect() then fail instead of
// touching it.
std::mutex& registryMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::map<uint32_t, PlayerView*>& registry()
{
    static std::map<uint32_t, PlayerView*> views;
    return views;
}

uint32_t nextId()
{
    // Ids start at 1.
    static std::atomic<uint32_t> last{0};
    return ++last;
}

QRect rectangle(const NLERect& rect)
{
    return QRect(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
}

}  // namespace

// The members are initialised in the order of their declaration, so _surface exists when _sink is
// taken from it.
PlayerView::PlayerView(std::shared_ptr<MltPlayback> playback, QWidget* host)
    : _id(nextId()), _playback(std::move(playback)), _surface(new PlayerSurface(host)), _sink(_surface->sink())
{
    _playback->addSink(_sink);
    std::lock_guard guard(registryMutex());
    registry()[_id] = this;
}

PlayerView::~PlayerView()
{
    // The playback lets go of the sink before the surface it feeds is deleted.
    _playback->removeSink(_sink);
    // Null when the host has already deleted the surface, and deleting null does nothing.
    delete _surface.data();
}

ComPtr<PlayerView> PlayerView::create(std::shared_ptr<MltPlayback> playback, QWidget* host, const NLERect* rect)
{
    // The count starts at 1, and adopt() takes over that reference instead of adding another.
    auto view = ComPtr<PlayerView>::adopt(new PlayerView(std::move(playback), host));
    if (rect)
        view->SetRect(rect);
    else if (host)
        view->_surface->setFrame(host->rect());
    if (host)
        view->_surface->show();
    return view;
}

ComPtr<PlayerView> PlayerView::find(uint32_t id)
{
    std::lock_guard guard(registryMutex());
    const auto found = registry().find(id);
    return found == registry().end() ? nullptr : ComPtr<PlayerView>(found->second);
}

int32_t PlayerView::QueryInterface(const GUID& iid, void** object)
{
    if (!object)
        return NLE_INVALID_ARG;
    if (iid == IID_IUnknown || iid == IID_IPlayerView) {
        AddRef();
        *object = static_cast<IPlayerView*>(this);
        return NLE_OK;
    }
    *object = nullptr;
    return NLE_NO_INTERFACE;
}

uint32_t PlayerView::AddRef()
{
    return _references.fetch_add(1, std::memory_order_relaxed) + 1;
}

uint32_t PlayerView::Release()
{
    {
        // The count reaches zero only under the registry's lock, so find() never hands out
        // a view that is going.
        std::lock_guard guard(registryMutex());
        // The release and acquire order lets the thread that deletes the view see what other
        // threads wrote before they let go.
        const uint32_t left = _references.fetch_sub(1, std::memory_order_acq_rel) - 1;
        if (left > 0)
            return left;
        registry().erase(_id);
    }
    // Deleting after the lock's scope has ended keeps the destructor's calls into the playback
    // outside the registry's mutex.
    delete this;
    return 0;
}

int32_t PlayerView::AttachStream(int32_t index, IMediaStream* stream)
{
    if (index != kPictureStream)
        return NLE_INVALID_ARG;
    _playback->setVideoStream(stream);
    return NLE_OK;
}

int32_t PlayerView::SetHostView(QWidget* host)
{
    if (!_surface)
        return NLE_FAIL;
    if (_surface->parentWidget() != host) {
        // Qt hides a widget when its parent changes, so it has to be shown again; without a host
        // it stays hidden.
        _surface->setParent(host);
        if (host)
            _surface->show();
    }
    return NLE_OK;
}

int32_t PlayerView::SetRect(const NLERect* rect)
{
    if (!rect)
        return NLE_INVALID_ARG;
    if (!_surface)
        return NLE_FAIL;
    _surface->setFrame(rectangle(*rect));
    return NLE_OK;
}

PlayerSurface* PlayerView::GetNativeView()
{
    return _surface.data();
}

}  // namespace playback
