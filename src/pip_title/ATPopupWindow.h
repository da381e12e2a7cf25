// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QTransform>
#include <QWidget>

class QVariantAnimation;

// A frameless, translucent window that shows itself with a springy scale effect. `popup`
// takes a picture of its content and shows it on a stand-in that grows from almost nothing
// past its full size, falls back below it and settles (0.01 → 1.25 in 0.2 s → 0.8 in 0.1 s
// → 1 in 0.1 s) with a soft shadow, the middle of its top edge fixed; during the effect the
// window is twice its size, centred on its own frame, so that the picture sits exactly where
// the content will be. Then the real content, the window's own frame and its earlier focus
// come back. The window can become the active window; `resignedActive` tells its owner when
// it stops being so (the owner usually closes it). Main thread only.
class ATPopupWindow : public QWidget {
    Q_OBJECT

public:
    static constexpr int kGrowMs = 200;
    static constexpr int kFallBackMs = 100;
    static constexpr int kSettleMs = 100;

    explicit ATPopupWindow(QWidget* parent = nullptr);
    ~ATPopupWindow() override;

    // The window's content, owned by the window and laid over its whole area.
    void setContentView(QWidget* content);
    QWidget* contentView() const { return _contentView; }

    // Shows the window with the effect. A popup while the effect runs puts the content back
    // at once and starts again.
    void popup();
    bool isAnimating() const { return _animationView != nullptr; }

    // The transform of the picture for scale `scale`, about the picture's centre (Qt's
    // coordinates, y downwards) for a picture `height` high: the identity at exactly 1,
    // otherwise a scale that keeps the middle of the top edge in place.
    static QTransform transformForScale(qreal scale, qreal height);

signals:
    void resignedActive();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    class AnimationView;

    void cleanupAndRestoreViews();

    QPointer<QWidget> _contentView;
    QPointer<QWidget> _oldFocus;
    QRect _originalWindowFrame;
    AnimationView* _animationView = nullptr;
    QVariantAnimation* _animation = nullptr;
};
