// SPDX-License-Identifier: GPL-3.0-or-later
#include "EditorServices.h"

#include "CopyFilter.h"
#include "EncoderPictureFilter.h"
#include "NormaliseFilter.h"
#include "PictureFilter.h"
#include "PipClipFilter.h"
#include "PipTransition.h"
#include "PreviewScaleFilter.h"
#include "ReframeFilter.h"
#include "SoundFilter.h"
#include "StillProducer.h"
#include "TextFilter.h"
#include "TitleProducer.h"

namespace mltservices {

void registerEditorServices(mlt_repository repository)
{
    // Registering only records a constructor under a type and a name; no service is made until a
    // graph asks for one. The names are what saved graphs refer to, so changing one breaks graphs
    // already written. The casts are needed because MLT's callback type returns void*, while each
    // constructor returns its own service type.
    mlt_repository_register(repository, mlt_service_transition_type, "editor_pip",
                            reinterpret_cast<mlt_register_callback>(createPipTransition));
    mlt_repository_register(repository, mlt_service_filter_type, "editor_pip_clip",
                            reinterpret_cast<mlt_register_callback>(createPipClipFilter));
    mlt_repository_register(repository, mlt_service_filter_type, "editor_picture",
                            reinterpret_cast<mlt_register_callback>(createPictureFilter));
    mlt_repository_register(repository, mlt_service_filter_type, "editor_sound",
                            reinterpret_cast<mlt_register_callback>(createSoundFilter));
    // Producers, filters and transitions are looked up separately, so the type given here must
    // match the kind of service the constructor returns.
    mlt_repository_register(repository, mlt_service_producer_type, "editor_title",
                            reinterpret_cast<mlt_register_callback>(createTitleProducer));
    mlt_repository_register(repository, mlt_service_producer_type, "editor_still",
                            reinterpret_cast<mlt_register_callback>(createStillProducer));
    mlt_repository_register(repository, mlt_service_filter_type, "editor_reframe",
                            reinterpret_cast<mlt_register_callback>(createReframeFilter));
    // A graph loaded from a file gets this filter without a sink, since the sink is a data
    // property set by setCopySink() without a serialiser; the filter then just passes pictures on.
    mlt_repository_register(repository, mlt_service_filter_type, "editor_copy",
                            reinterpret_cast<mlt_register_callback>(createCopyFilter));
    // Does its own conversion only when the picture is asked for in 4:2:2, so it belongs where the
    // encoder's request reaches it unchanged.
    mlt_repository_register(repository, mlt_service_filter_type, "editor_encoder_picture",
                            reinterpret_cast<mlt_register_callback>(createEncoderPictureFilter));
    mlt_repository_register(repository, mlt_service_filter_type, "editor_text",
                            reinterpret_cast<mlt_register_callback>(createTextFilter));
    mlt_repository_register(repository, mlt_service_filter_type, "editor_normalise",
                            reinterpret_cast<mlt_register_callback>(createNormaliseFilter));
    mlt_repository_register(repository, mlt_service_filter_type, "editor_preview_scale",
                            reinterpret_cast<mlt_register_callback>(createPreviewScaleFilter));
    // The same constructor under a second name. MLT passes the requested name to the constructor
    // as its id.
    mlt_repository_register(repository, mlt_service_filter_type, kExportScaler,
                            reinterpret_cast<mlt_register_callback>(createPreviewScaleFilter));
}

}  // namespace mltservices
