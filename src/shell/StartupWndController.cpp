// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/StartupWndController.h"

#include "dialogs/IMHostInfo.h"
#include "model/core/GlobalData.h"
#include "model/skins/SkinnableButton.h"
#include "platform/Bundle.h"
#include "shell/StartupBackgroundView.h"
#include "shell/StartupButton.h"
#include "shell/StartupWndDelegate.h"
#include "toolkit/BundleImage.h"
#include "toolkit/TQStateExtensionButton.h"
#include "toolkit/ToolkitDrawing.h"

#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPropertyAnimation>
#include <QScreen>
#include <QWidget>

namespace {

// Builds and runs the start-up window. The constructor works in a fixed order: the widgets get
// their default places, a brand may move the buttons, the pictures are loaded, and the buttons are
// then sized to them, which needs both the final places and the images. A click travels from a
// button to its click method and on to the delegate, which may be null. An event filter on the
// window watches its moves and puts it back when it comes too near the bottom of the primary
// screen.
const QString kImageSet = QStringLiteral("MultiImage");
// Room kept for the glyph at the left of the project and open buttons' pictures.
constexpr qreal kGlyphWidth = 42;
const QColor kTitleColour(0xE8, 0xEA, 0xED);
const QColor kPromptColour(0x9A, 0xA0, 0xA9);

// Places of the layout (top-left origin): the window's own and, for "BrandType" 1, the
// brand's, which that brand gives from the bottom left of the window.
const QRect kNew169Place(42, 234, 196, 51);
const QRect kNew43Place(265, 234, 196, 51);
const QRect kOpenPlace(42, 326, 170, 36);
const QRect kQuitPlace(371, 326, 90, 36);

// Turns a distance from the window's bottom into Qt's top-left origin. With kHeight 422, y 111 and
// a height of 51, the top edge lands at 422 - 111 - 51 = 260.
QRect fromBottomLeft(int x, int y, QSize size)
{
    return {x, StartupWndController::kHeight - y - size.height(), size.width(), size.height()};
}

using platform::localized;

// A label of the window's texts, drawn over the picture.
QLabel* textLabel(QWidget* parent, const QColor& colour, qreal pointSize, bool bold)
{
    auto* label = new QLabel(parent);
    QFont font = toolkitFont({}, pointSize);
    font.setBold(bold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The button's size becomes its picture's, its bottom edge staying where it was.
void fitToPicture(ImageButton& button, bool keepRightEdge)
{
    const QPixmap picture = button.image();
    if (picture.isNull())
        return;
    // Measured in device-independent units, so that a picture 392 pixels wide with a ratio of 2
    // makes a button 196 wide, not 392.
    const QSize size = picture.deviceIndependentSize().toSize();
    QRect frame = button.geometry();
    // Both edges are read before setSize(), which holds the top left corner and would shift them.
    const int bottom = frame.bottom();
    const int right = frame.right();
    // With the right edge kept, the height stays the layout's and the width alone follows the
    // picture: the exit button at x 371, 90 wide, has its right edge at 460, and a picture 110
    // wide moves its left edge to 351.
    frame.setSize(keepRightEdge ? QSize(size.width(), frame.height()) : size);
    if (!keepRightEdge)
        frame.moveBottom(bottom);
    else
        frame.moveRight(right);
    button.setGeometry(frame);
}

}  // namespace

StartupWndController::StartupWndController(QObject* parent) : QObject(parent)
{
    buildWindow();
    placeButtonsForBrand();
    loadPictures();
    fitButtonsToPictures();
    // Translucent around its picture; without the picture, a plain dark window.
    if (_backgroundImageView->image().isNull()) {
        WriteLog(QStringLiteral("the start-up window's picture is missing"));
        QPalette palette = _window->palette();
        palette.setColor(QPalette::Window, QColor(0x17, 0x19, 0x1D));
        _window->setPalette(palette);
        _window->setAutoFillBackground(true);
    } else {
        _window->setAttribute(Qt::WA_TranslucentBackground);
        maskWindowToPainting(*_window);
    }
    _window->installEventFilter(this);
}

StartupWndController::~StartupWndController()
{
    // The window has no parent that would delete it; the view, labels and buttons go with it as
    // its children. _window is a QPointer, so it is null, and this does nothing, if the window was
    // already deleted elsewhere.
    delete _window;
}

void StartupWndController::buildWindow()
{
    _window = new QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint);
    _window->setObjectName(QStringLiteral("StartupWnd"));
    _window->setWindowTitle(IMHostInfo::productName());
    _window->setFixedSize(kWidth, kHeight);

    _backgroundImageView = new StartupBackgroundView(_window);
    _backgroundImageView->setGeometry(0, 0, kWidth, kHeight);

    _productName = textLabel(_backgroundImageView, kTitleColour, 20, true);
    _productName->setText(IMHostInfo::productName());
    _productName->setGeometry(0, 108, kWidth, 32);
    _prompt = textLabel(_backgroundImageView, kPromptColour, 11, false);
    _prompt->setText(localized("StartupPrompt"));
    _prompt->setGeometry(0, 142, kWidth, 22);
    // Mouse events on the two texts go to the picture behind them, so the labels don't get in the
    // way of a drag.
    for (QLabel* label : {_productName, _prompt})
        label->setAttribute(Qt::WA_TransparentForMouseEvents);

    _btnCreate169Project = new StartupButton(_backgroundImageView);
    _btnCreate169Project->setGeometry(kNew169Place);
    _btnCreate43Project = new StartupButton(_backgroundImageView);
    _btnCreate43Project->setGeometry(kNew43Place);
    _btnOpenProject = new StartupButton(_backgroundImageView);
    _btnOpenProject->setGeometry(kOpenPlace);
    _btnQuit = new TQStateExtensionButton(_backgroundImageView);
    _btnQuit->setGeometry(kQuitPlace);

    const std::pair<ImageButton*, const char*> captions[] = {{_btnCreate169Project, "StartupNew169Project"},
                                                             {_btnCreate43Project, "StartupNew43Project"},
                                                             {_btnOpenProject, "StartupOpenProject"},
                                                             {_btnQuit, "StartupExit"}};
    for (const auto& [button, key] : captions) {
        button->setTitle(localized(key));
        button->setTitleStyle(kTitleColour, toolkitFont({}, 12));
        button->setCursor(Qt::PointingHandCursor);
    }
    for (StartupButton* button : {_btnCreate169Project, _btnCreate43Project, _btnOpenProject})
        button->setTitleInset(kGlyphWidth);

    connect(_btnCreate169Project, &QAbstractButton::clicked, this, &StartupWndController::clickNew169Project);
    connect(_btnCreate43Project, &QAbstractButton::clicked, this, &StartupWndController::clickNew43Project);
    connect(_btnOpenProject, &QAbstractButton::clicked, this, &StartupWndController::clickOpenProject);
    connect(_btnQuit, &QAbstractButton::clicked, this, &StartupWndController::clickExit);
}

// A missing setting reads as 0 and keeps the places of buildWindow(). The open and exit buttons
// keep their present sizes, so this has to run before the pictures change them: the open button,
// 36 high, gets its top at 422 - 48 - 36 = 338.
void StartupWndController::placeButtonsForBrand()
{
    if (g_dicAppSetting.value(QStringLiteral("BrandType")).toInt() != 1)
        return;
    _btnCreate169Project->setGeometry(fromBottomLeft(42, 111, {196, 51}));
    _btnCreate43Project->setGeometry(fromBottomLeft(265, 111, {196, 51}));
    _btnOpenProject->setGeometry(fromBottomLeft(49, 48, _btnOpenProject->size()));
    _btnQuit->setGeometry(fromBottomLeft(400, 48, _btnQuit->size()));
}

void StartupWndController::loadPictures()
{
    // The picture's name is translated, so that a language may have a picture of its own.
    const QString picture = QFileInfo(localized("StartupWndBackground.png")).completeBaseName();
    _backgroundImageView->setImage(BundleImage::imageNamed(picture));
    const std::pair<ImageButton*, const char*> families[] = {{_btnCreate169Project, "startup_169"},
                                                             {_btnCreate43Project, "startup_43"},
                                                             {_btnOpenProject, "startup_open"},
                                                             {_btnQuit, "startup_exit"}};
    for (const auto& [button, name] : families)
        initButtonImage(*button, localized(name), kImageSet);
}

void StartupWndController::fitButtonsToPictures()
{
    for (StartupButton* button : {_btnCreate169Project, _btnCreate43Project, _btnOpenProject})
        fitToPicture(*button, false);
    fitToPicture(*_btnQuit, true);
}

void StartupWndController::clickNew169Project()
{
    if (_delegate)
        _delegate->startupWindowNew169Project();
}

void StartupWndController::clickNew43Project()
{
    if (_delegate)
        _delegate->startupWindowNew43Project();
}

void StartupWndController::clickOpenProject()
{
    if (_delegate)
        _delegate->startupWindowOpenProject();
}

void StartupWndController::clickExit()
{
    if (!_delegate) {
        QCoreApplication::exit(0);
        return;
    }
    // The clean-up goes first, because startupWindowExit() ends the event loop in its default
    // body.
    _delegate->clearAllResouseWhenExit();
    _delegate->startupWindowExit();
}

void StartupWndController::showFadingIn()
{
    // Set before show(), so that the window doesn't appear opaque for a moment.
    _window->setWindowOpacity(0);
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect frame = screen ? screen->geometry() : QRect();
    _window->move(frame.x() + (frame.width() - _window->width()) / 2,
                  frame.y() + (frame.height() - _window->height()) / 2);
    _window->show();
    _window->raise();
    _window->activateWindow();
    // No start value is given, so the fade runs from the opacity of 0 set above. The animation
    // belongs to the window and deletes itself when it stops.
    auto* fade = new QPropertyAnimation(_window, "windowOpacity", _window);
    fade->setDuration(kFadeInMs);
    fade->setEndValue(1.0);
    connect(fade, &QPropertyAnimation::finished, this, &StartupWndController::fadedIn);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void StartupWndController::windowDidMove()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Added up here, because QRect::bottom() is one less than y plus height. On a screen 1080 high
    // the line is at 1080 - 160 = 920, so a window dropped with its top at 1000 goes back to 920.
    const int screenBottom = screen->geometry().y() + screen->geometry().height();
    const QRect frame = _window->frameGeometry();
    // The move raises another Move event and so a second call through eventFilter(); the distance
    // is then 160, not below it, and the chain ends.
    if (screenBottom - frame.top() < kMinimumTopAboveScreenBottom)
        _window->move(frame.left(), screenBottom - kMinimumTopAboveScreenBottom);
}

bool StartupWndController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == _window && event->type() == QEvent::Move)
        windowDidMove();
    return QObject::eventFilter(watched, event);
}
