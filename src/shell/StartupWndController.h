// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>

class QLabel;
class QWidget;
class StartupBackgroundView;
class StartupButton;
class StartupWndDelegate;
class TQStateExtensionButton;

// The start-up window: a frameless, translucent picture with the product's name and four
// buttons (new 16:9 project, new 4:3 project, open project, exit). It decides nothing: each
// button goes to the delegate, and exit also ends the program. The application shows, hides
// and shows it again; dragging the picture moves it, and a window dragged down so far that its
// top edge comes within 160 points of the main screen's bottom is put back at that line.
class StartupWndController : public QObject {
    Q_OBJECT
public:
    // The window size; the picture is stretched to it.
    static constexpr int kWidth = 503;
    static constexpr int kHeight = 422;
    // How far above the main screen's bottom the window's top edge stays.
    static constexpr int kMinimumTopAboveScreenBottom = 160;
    static constexpr int kFadeInMs = 800;

    // Builds the window (initFromNib and awakeFromNib), hidden.
    explicit StartupWndController(QObject* parent = nullptr);
    ~StartupWndController() override;

    QWidget* window() const { return _window; }
    void setDelegate(StartupWndDelegate* delegate) { _delegate = delegate; }
    StartupWndDelegate* delegate() const { return _delegate; }

    void clickNew169Project();
    void clickNew43Project();
    void clickOpenProject();
    // Tells the delegate, then ends the program (through the delegate when there is one).
    void clickExit();
    // Shows the window centred on the main screen, fading in over kFadeInMs; fadedIn() when
    // it is opaque.
    void showFadingIn();
    void windowDidMove();

    StartupBackgroundView* backgroundImageView() const { return _backgroundImageView; }
    StartupButton* btnCreate169Project() const { return _btnCreate169Project; }
    StartupButton* btnCreate43Project() const { return _btnCreate43Project; }
    StartupButton* btnOpenProject() const { return _btnOpenProject; }
    TQStateExtensionButton* btnQuit() const { return _btnQuit; }

signals:
    void fadedIn();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildWindow();
    void placeButtonsForBrand();
    void loadPictures();
    void fitButtonsToPictures();

    QPointer<QWidget> _window;
    StartupBackgroundView* _backgroundImageView = nullptr;
    QLabel* _productName = nullptr;
    QLabel* _prompt = nullptr;
    StartupButton* _btnCreate169Project = nullptr;
    StartupButton* _btnCreate43Project = nullptr;
    StartupButton* _btnOpenProject = nullptr;
    TQStateExtensionButton* _btnQuit = nullptr;
    StartupWndDelegate* _delegate = nullptr;
};
