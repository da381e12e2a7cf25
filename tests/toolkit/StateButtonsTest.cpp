// SPDX-License-Identifier: GPL-3.0-or-later
#include "ToolkitTestSupport.h"
#include "model/skins/SkinnableButton.h"
#include "toolkit/BundleImage.h"
#include "toolkit/ExtensionStateButton.h"
#include "toolkit/ImageButton.h"
#include "toolkit/TQStateExtensionButton.h"

#include <gtest/gtest.h>

#include <QEnterEvent>
#include <QTest>

namespace {

// Pictures of a single colour let one pixel tell which of them a button shows.
QPixmap filled(const QColor& colour, int size = 20)
{
    QPixmap picture(size, size);
    picture.fill(colour);
    return picture;
}

// This asks the button which picture it has chosen and draws nothing. It needs a picture to be
// there, as pixel (0, 0) of a null image is out of range; tests that expect none check isNull()
// instead.
QRgb shownColour(const ImageButton& button)
{
    return button.currentImage().toImage().pixel(0, 0);
}

// A window with a button of `Button` at (10, 10, 40, 30), shown and active.
template <typename Button>
struct Window {
    QWidget window;
    // The window comes first because the button is created as its child and is deleted with it.
    Button* button = new Button(&window);
    Window()
    {
        window.resize(200, 100);
        button->setGeometry(10, 10, 40, 30);
        window.show();
        // Being shown is not enough: ExtensionStateButton reacts to the pointer only in the active
        // window.
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // The button covers x 10 to 50 and y 10 to 40, so (30, 25) is inside it and (150, 80) well
    // outside.
    void moveIn() { QTest::mouseMove(&window, QPoint(30, 25)); }
    void moveOut() { QTest::mouseMove(&window, QPoint(150, 80)); }
};

}  // namespace

TEST(ImageButton, ShowsEachPictureInItsState)
{
    Window<ImageButton> w;
    ImageButton& button = *w.button;
    button.setImage(filled(Qt::red));
    EXPECT_EQ(shownColour(button), qRgb(255, 0, 0));
    w.moveIn();
    EXPECT_EQ(shownColour(button), qRgb(255, 0, 0)) << "no hover picture: the image stays";
    // The pointer is already inside, so the new hover picture has to show at once, without another
    // entry.
    button.setHoverImage(filled(Qt::green));
    EXPECT_EQ(shownColour(button), qRgb(0, 255, 0));
    button.setAlternateImage(filled(Qt::blue));
    // The pointer is still over the button, so this also shows that the pressed picture goes
    // before the hover one.
    QTest::mousePress(&button, Qt::LeftButton);
    EXPECT_EQ(shownColour(button), qRgb(0, 0, 255)) << "pressed";
    QTest::mouseRelease(&button, Qt::LeftButton);
    // The pointer leaves before the next checks, so that hovering cannot decide which picture they
    // see.
    w.moveOut();
    EXPECT_EQ(shownColour(button), qRgb(255, 0, 0));
    button.setCheckable(true);
    button.setChecked(true);
    EXPECT_EQ(shownColour(button), qRgb(0, 0, 255)) << "on";
    // The button is still on, yet the alternate picture must give way: disabled goes before on,
    // and without a picture of its own it falls back to the normal one.
    button.setEnabled(false);
    EXPECT_EQ(shownColour(button), qRgb(255, 0, 0)) << "disabled without a disabled picture";
    button.setDisabledImage(filled(Qt::gray));
    EXPECT_EQ(QColor(shownColour(button)), QColor(Qt::gray));
}

TEST(ImageButton, TakesItsPicturesFromSlicesThroughTheSkinningHelper)
{
    toolkittest::loadBundleSkins();
    ImageButton button;
    initButtonImage(button, "player_PlayBtn", "mainform");
    // The size is compared in device-independent points, so it does not depend on the pixel
    // density of the loaded picture.
    EXPECT_EQ(button.image().deviceIndependentSize(), QSizeF(32, 32));
    EXPECT_FALSE(button.alternateImage().isNull());
    EXPECT_EQ(button.sizeHint(), QSize(32, 32));
    EXPECT_EQ(button.focusPolicy(), Qt::StrongFocus);
}

TEST(ImageButton, APictureUnderATitleIsStretchedKeepingItsEdgesAloneItIsCentred)
{
    ImageButton button;
    // Each pixel of the coded picture has a colour made from its column and row, so a drawn pixel
    // tells which source pixel it came from.
    button.setImage(toolkittest::codedPicture(5, 5));
    button.resize(40, 20);
    QImage image = toolkittest::renderAlone(button);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0) << "centred at its own size";
    // Centred in 40 by 20, the 5 by 5 picture starts at (18, 8) after rounding, so (20, 10) shows
    // its middle pixel (2, 2).
    EXPECT_EQ(QColor(image.pixel(20, 10)), QColor(toolkittest::coded(2, 2)));

    button.setTitle("Go");
    image = toolkittest::renderAlone(button);
    EXPECT_EQ(QColor(image.pixel(0, 0)), QColor(toolkittest::coded(0, 0)));
    // Stretched over the whole button, the corners still show the corner pixels of the source:
    // (39, 19) shows (4, 4) and (39, 0) shows (4, 0).
    EXPECT_EQ(QColor(image.pixel(39, 19)), QColor(toolkittest::coded(4, 4)));
    EXPECT_EQ(QColor(image.pixel(39, 0)), QColor(toolkittest::coded(4, 0)));
}

TEST(TQStateExtensionButton, HoverShowsTheHoverImageAndExitRestoresTheFirstImage)
{
    Window<TQStateExtensionButton> w;
    TQStateExtensionButton& button = *w.button;
    button.setImage(filled(Qt::red));
    button.setHoverImage(filled(Qt::green));
    // The first entry stores the image shown at that moment, red, for the exit to put back.
    w.moveIn();
    EXPECT_TRUE(button.isMouseEnter());
    EXPECT_EQ(shownColour(button), qRgb(0, 255, 0));
    button.setImage(filled(Qt::yellow));  // set by other code meanwhile
    w.moveOut();
    EXPECT_FALSE(button.isMouseEnter());
    EXPECT_EQ(shownColour(button), qRgb(255, 0, 0)) << "the image of the first entry comes back";
    // The second round shows that the stored image is not taken anew on each entry: it is still
    // red.
    w.moveIn();
    w.moveOut();
    EXPECT_EQ(shownColour(button), qRgb(255, 0, 0));
}

TEST(TQStateExtensionButton, IgnoresThePointerWhileDisabledOrHidden)
{
    Window<TQStateExtensionButton> w;
    TQStateExtensionButton& button = *w.button;
    button.setImage(filled(Qt::red));
    button.setHoverImage(filled(Qt::green));
    button.setEnabled(false);
    w.moveIn();
    EXPECT_FALSE(button.isMouseEnter());
    EXPECT_EQ(shownColour(button), qRgb(255, 0, 0));
    w.moveOut();

    button.setEnabled(true);
    button.hide();
    // A hidden widget gets no enter event from the pointer, so one is sent by hand. Its local
    // point (5, 5) is (15, 15) in the window, as the button sits at (10, 10).
    QEnterEvent enter(QPointF(5, 5), QPointF(15, 15), QPointF(15, 15));
    QCoreApplication::sendEvent(&button, &enter);
    EXPECT_FALSE(button.isMouseEnter());
    EXPECT_EQ(shownColour(button), qRgb(255, 0, 0));
}

TEST(TQStateExtensionButton, HoverWithoutAHoverImageShowsNone)
{
    Window<TQStateExtensionButton> w;
    w.button->setImage(filled(Qt::red));
    // There is no fallback here, unlike in ImageButton: the missing hover image is shown as it is,
    // and leaving brings the red one back.
    w.moveIn();
    EXPECT_TRUE(w.button->currentImage().isNull());
    w.moveOut();
    EXPECT_EQ(shownColour(*w.button), qRgb(255, 0, 0));
}

TEST(ExtensionStateButton, LoadsItsCompanionsAndShowsThemInTheActiveWindow)
{
    Window<ExtensionStateButton> w;
    ExtensionStateButton& button = *w.button;
    button.setImageNamed("button_export");
    // All three must be loaded before they are compared, since two null images are equal and the
    // checks below would pass without any picture.
    ASSERT_FALSE(button.normalImage().isNull());
    ASSERT_FALSE(button.hoverImage().isNull());
    ASSERT_FALSE(button.disabledImage().isNull());
    // QPixmap has no comparison of its own, so the pixels are compared as QImage.
    EXPECT_EQ(button.currentImage().toImage(), button.normalImage().toImage());
    w.moveIn();
    EXPECT_TRUE(button.isMouseEntered());
    EXPECT_EQ(button.currentImage().toImage(), button.hoverImage().toImage());
    w.moveOut();
    EXPECT_EQ(button.currentImage().toImage(), button.normalImage().toImage());
    button.setEnabled(false);
    EXPECT_EQ(button.currentImage().toImage(), button.disabledImage().toImage());
    button.setEnabled(true);
    EXPECT_EQ(button.currentImage().toImage(), button.normalImage().toImage());

    QWidget other;
    other.show();
    // Activating a second window takes the active status from the button's window, while the
    // button itself stays visible and enabled.
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QEnterEvent enter(QPointF(5, 5), QPointF(15, 15), QPointF(15, 15));
    QCoreApplication::sendEvent(&button, &enter);
    EXPECT_FALSE(button.isMouseEntered()) << "no hover outside the active window";
    EXPECT_EQ(button.currentImage().toImage(), button.normalImage().toImage());
}

TEST(ExtensionStateButton, WithoutCompanionsHoverAndDisablingKeepTheNormalImage)
{
    Window<ExtensionStateButton> w;
    ExtensionStateButton& button = *w.button;
    // This picture loads without a hover companion, and the button then does not even count the
    // pointer as entered.
    button.setImageNamed("BoxCenterFill");
    ASSERT_FALSE(button.normalImage().isNull());
    EXPECT_TRUE(button.hoverImage().isNull());
    w.moveIn();
    EXPECT_FALSE(button.isMouseEntered());
    EXPECT_EQ(button.currentImage().toImage(), button.normalImage().toImage());
    button.setEnabled(false);
    EXPECT_EQ(button.currentImage().toImage(), button.normalImage().toImage());

    // An unknown name replaces the picture shown before with none; the old one does not stay.
    button.setImageNamed("no such picture");
    EXPECT_TRUE(button.currentImage().isNull());
    EXPECT_TRUE(BundleImage::imageNamed("no such picture").isNull());
}

TEST(ExtensionStateButton, ADisabledTitleIsDrawnAtHalfOpacityInItsOwnColour)
{
    ExtensionStateButton button("WWWW");
    QPixmap clear(1, 1);
    // With a clear picture the title is the only thing that leaves visible pixels.
    clear.fill(Qt::transparent);
    button.setImage(clear);
    // Large, heavy letters make sure that some pixel is covered completely and so carries the full
    // opacity of the title.
    button.setTitleStyle(QColor(255, 200, 0), QFont(QStringLiteral("DejaVu Sans"), 20, QFont::Black));
    button.resize(120, 40);
    // Finds the most opaque pixel. The smoothed edges of the letters are fainter than their
    // strokes, so the result lies inside a stroke and shows the true colour and opacity of the
    // title.
    auto strongest = [&] {
        const QImage image = toolkittest::renderAlone(button);
        QRgb best = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qAlpha(image.pixel(x, y)) > qAlpha(best))
                    best = image.pixel(x, y);
        return best;
    };
    const QRgb enabled = strongest();
    EXPECT_EQ(qAlpha(enabled), 255);
    EXPECT_EQ(qRed(enabled), 255);
    button.setEnabled(false);
    const QRgb disabled = strongest();
    // Half of 255 is 127.5. The colour must stay at 255 and 200, not turn grey; the tolerance of 3
    // allows for rounding when a half-transparent colour is stored and read back.
    EXPECT_NEAR(qAlpha(disabled), 128, 2);
    EXPECT_NEAR(qRed(disabled), 255, 3);
    EXPECT_NEAR(qGreen(disabled), 200, 3);
}

TEST(ExtensionStateButton, TitleColoursAndSizesGiveTheAlternateTitleTheTitle)
{
    ExtensionStateButton button("Export");
    // No alternate title was ever set, so this call has to copy the title for the second colour
    // and size to apply to. The title itself takes the first pair, white at 12.
    button.setButtonTitleColor(Qt::white, 12, Qt::yellow, 14);
    EXPECT_EQ(button.alternateTitle(), "Export");
    EXPECT_EQ(button.titleColor(), QColor(Qt::white));
    EXPECT_EQ(button.titleFont().pointSizeF(), 12);
}
