// SPDX-License-Identifier: GPL-3.0-or-later
// The picture-in-picture transition on its own frames: the overlay's picture goes once it is
// painted in, since its frame lives as long as the output frame (an export queues those).

#include "RenderFixtures.h"

#include "engine/render/MltRuntime.h"

#include <gtest/gtest.h>
#include <mlt++/Mlt.h>

#include <memory>

using namespace rendertest;

namespace {

class PipTransition : public RenderTest {};

TEST_F(PipTransition, TheOverlaysPictureGoesOncePaintedIn)
{
    const auto profile = render::MltRuntime::profile(render::ProjectShape::Wide);
    Mlt::Producer below(*profile, "color:red");
    Mlt::Producer overlay(*profile, "color:blue");
    Mlt::Transition transition(*profile, "editor_pip");  // the whole frame
    ASSERT_TRUE(below.is_valid() && overlay.is_valid() && transition.is_valid());
    const std::unique_ptr<Mlt::Frame> a(below.get_frame());
    const std::unique_ptr<Mlt::Frame> b(overlay.get_frame());
    mlt_transition_process(transition.get_transition(), a->get_frame(), b->get_frame());

    mlt_image_format format = mlt_image_rgba;
    int width = profile->width(), height = profile->height();
    const uint8_t* pixels = a->get_image(format, width, height);
    ASSERT_NE(pixels, nullptr);
    ASSERT_EQ(format, mlt_image_rgba);
    const uint8_t* centre = pixels + (std::size_t(height / 2) * width + width / 2) * 4;
    EXPECT_EQ(QColor(centre[0], centre[1], centre[2]), QColor(Qt::blue));
    EXPECT_EQ(b->get_data("image"), nullptr);
    EXPECT_EQ(b->get_data("alpha"), nullptr);
}

}  // namespace
