// SPDX-License-Identifier: GPL-3.0-or-later
// The block-wise opacity scans: one pixel short of opaque, or one not wholly clear, is found
// wherever it lies, in a whole block, on a block's edge or in the short tail after the last
// whole block.

#include "engine/render/services/OpaquePixels.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

using mltservices::clearRgba;
using mltservices::opaqueAlpha;
using mltservices::opaqueRgba;

TEST(OpaquePixels, OnePixelShortOfOpaqueIsFoundWhereverItLies)
{
    // 1000 pixels: three whole blocks of 256 and a tail of 232.
    constexpr std::size_t kPixels = 1000;
    for (const std::size_t where :
         {std::size_t{0}, std::size_t{255}, std::size_t{256}, std::size_t{767}, std::size_t{768}, std::size_t{999}}) {
        SCOPED_TRACE(where);
        // Colours of zero: a scan that looked past the fourth byte would call them transparent.
        std::vector<uint8_t> rgba(4 * kPixels, 0);
        std::vector<uint8_t> alpha(kPixels, 255);
        for (std::size_t pixel = 0; pixel < kPixels; ++pixel)
            rgba[4 * pixel + 3] = 255;
        EXPECT_TRUE(opaqueRgba(rgba.data(), kPixels));
        EXPECT_TRUE(opaqueAlpha(alpha.data(), kPixels));
        rgba[4 * where + 3] = 254;
        alpha[where] = 254;
        EXPECT_FALSE(opaqueRgba(rgba.data(), kPixels));
        EXPECT_FALSE(opaqueAlpha(alpha.data(), kPixels));
        // Counted short of the pixel, the rest is opaque.
        EXPECT_TRUE(opaqueRgba(rgba.data(), where));
        EXPECT_TRUE(opaqueAlpha(alpha.data(), where));
    }
}

TEST(OpaquePixels, OnePixelNotWhollyClearIsFoundWhereverItLies)
{
    constexpr std::size_t kPixels = 1000;
    for (const std::size_t where :
         {std::size_t{0}, std::size_t{255}, std::size_t{256}, std::size_t{767}, std::size_t{768}, std::size_t{999}}) {
        SCOPED_TRACE(where);
        // Full colours: a scan that looked past the fourth byte would call them shown.
        std::vector<uint8_t> rgba(4 * kPixels, 255);
        for (std::size_t pixel = 0; pixel < kPixels; ++pixel)
            rgba[4 * pixel + 3] = 0;
        EXPECT_TRUE(clearRgba(rgba.data(), kPixels));
        rgba[4 * where + 3] = 1;
        EXPECT_FALSE(clearRgba(rgba.data(), kPixels));
        EXPECT_TRUE(clearRgba(rgba.data(), where));
    }
}
