#include "player/ComponentFactory.h"

#include "engine/com/ComPtr.h"
#include "player/AudioProcess.h"
#include "player/MediaPlayer.h"
#include "player/VideoSlider.h"
#include "player/VolumeSetting.h"

namespace {

template <class Component>
int32_t query(const ComPtr<Component>& made, const GUID& iid, void** object)
{
    return made->QueryInterface(iid, object);
}

}  // namespace

int32_t CoCreateInstance(const GUID& clsid, const GUID& iid, void** object)
{
    if (!object)
        return NLE_INVALID_ARG;
    *object = nullptr;
    if (clsid == CLSID_CMediaPlayer)
        return query(makeCom<playback::MediaPlayer>(), iid, object);
    if (clsid == CLSID_CVolumeSetting)
        return query(makeCom<playback::VolumeSetting>(), iid, object);
    if (clsid == CLSID_CAudioProcess)
        return query(makeCom<playback::AudioProcess>(), iid, object);
    if (clsid == CLSID_CVideoSlider)
        return query(makeCom<playback::VideoSlider>(), iid, object);
    return NLE_NOT_FOUND;
}
