// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class DiscDrive;
class MyCustomButton;
class QLabel;

// The small window that asks for a blank disc: before the first burn when the drive holds no
// usable disc, and after each burn to offer another copy. It shows the application's icon, a
// message and two buttons, More (or Burn) and No-thanks (or Cancel; the close box does the
// same). While it lives it watches the disc in its drive and enables More only when a blank
// disc with room for the image is in; a written or too small disc is refused with an alert
// and ejected while the window is visible.
class BurnMoreDiscWndController : public QWidget {
    Q_OBJECT
public:
    using Action = std::function<void()>;

    explicit BurnMoreDiscWndController(QWidget* parent = nullptr);

    void setDevice(DiscDrive* drive);
    DiscDrive* device() const { return _device; }
    // Bytes the image needs.
    void setBurnSpace(double bytes) { _burnSpace = bytes; }
    double burnSpace() const { return _burnSpace; }
    // Whether disc changes rewrite the message.
    void setAutoFreshTip(bool autoFresh) { _autoFreshTip = autoFresh; }
    bool autoFreshTip() const { return _autoFreshTip; }

    void setMessageTip(const QString& message);
    QString messageTip() const;
    void setMoreButtonTitle(const QString& title);
    void setNoThanksButtonTitle(const QString& title);
    void setMoreButtonAction(Action action) { _moreAction = std::move(action); }
    // Also what the close box does.
    void setNoThanksButtonAction(Action action) { _noThanksAction = std::move(action); }
    // Puts No-thanks to the right of More (true) or to its left (false).
    void setNoThanksButtonAtRight(bool atRight);

    // Looks at the disc again, sets More's state (and the message when `autoFreshTip`), and
    // answers whether More is enabled.
    bool freshMoreButtonState();
    // Ejects the disc of the watched drive.
    void ejectMedia();

    MyCustomButton* moreButton() const { return _btnMore; }
    MyCustomButton* noThanksButton() const { return _btnNoThanks; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void writeTip(const QString& text);
    void refuseDisc(const QString& alertKey);

    QPointer<DiscDrive> _device;
    double _burnSpace = 0;
    bool _autoFreshTip = true;
    QLabel* _imgApplicationView;
    QLabel* _lblCongratulations;
    MyCustomButton* _btnMore;
    MyCustomButton* _btnNoThanks;
    Action _moreAction;
    Action _noThanksAction;
};
