// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlayerViewsTestSupport.h"

#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"

#include <QWidget>

#include <cstdlib>

namespace playerviewstest {

void loadBundleSkins()
{
    SlicesManager::defaultManager().addBundleConfigFiles(platform::Bundle::mainBundle());
}

QImage renderAlone(QWidget& widget)
{
    QImage picture(widget.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    // Without the flag for the window background, places the widget does not paint stay
    // transparent.
    widget.render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
    // Colours are read back without premultiplied alpha, so half-transparent pixels keep their
    // real channels.
    return picture.convertToFormat(QImage::Format_ARGB32);
}

bool near(const QColor& actual, const QColor& expected, int tolerance)
{
    // Alpha counts too: an unpainted pixel is never near an opaque colour.
    return std::abs(actual.red() - expected.red()) <= tolerance
           && std::abs(actual.green() - expected.green()) <= tolerance
           && std::abs(actual.blue() - expected.blue()) <= tolerance
           && std::abs(actual.alpha() - expected.alpha()) <= tolerance;
}

}  // namespace playerviewstest
