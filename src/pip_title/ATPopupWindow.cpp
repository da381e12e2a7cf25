// SPDX-License-Identifier: GPL-3.0-or-later
#include "pip_title/ATPopupWindow.h"

#include "toolkit/ToolkitDrawing.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QVariantAnimation>

// The stand-in content during the effect: the content's picture at its place in the enlarged
// window, drawn at the animated scale.
class ATPopupWindow::AnimationView : public QWidget {
public:
    // `layerFrame` is the picture's resting place in this view's coordinates. The view covers the
    // whole enlarged window from its origin, so the same numbers hold for the window's mask.
    AnimationView(const QPixmap& picture, const QRectF& layerFrame, QWidget* parent)
        : QWidget(parent), _picture(picture), _layerFrame(layerFrame)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // A blur of 8 with an offset of 3 downwards reaches about 11 pixels below the picture,
        // which kShadowRoom has to cover, or the mask would cut the shadow.
        auto* shadow = new QGraphicsDropShadowEffect(this);
        shadow->setColor(QColor(0, 0, 0, 128));
        shadow->setBlurRadius(8);
        shadow->setOffset(0, 3);
        setGraphicsEffect(shadow);
    }

    void setScale(qreal scale)
    {
        _scale = scale;
        // Without a compositor the window's transparent part would show: it is cut to the
        // picture as it now stands, with room for the shadow.
        const QRectF picture = pictureTransform().mapRect(QRectF(QPointF(), _layerFrame.size()));
        // The rectangle is rounded outwards first, so that a fractional edge of the scaled picture
        // is not cut off.
        window()->setMask(
            QRegion(picture.toAlignedRect().adjusted(-kShadowRoom, -kShadowRoom, kShadowRoom, kShadowRoom)));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setTransform(pictureTransform());
        painter.drawPixmap(QRectF(QPointF(), _layerFrame.size()), _picture, _picture.rect());
    }

private:
    static constexpr int kShadowRoom = 12;

    // From the picture's own coordinates (origin at its top left) to the view's.
    QTransform pictureTransform() const
    {
        // Qt applies the factors from left to right: the picture's centre goes to the origin, is
        // scaled there, then goes to the frame's centre. A 400 x 300 picture resting at (200, 150)
        // covers x 150 to 650 and y 150 to 525 at scale 1.25, still inside its 800 x 600 window.
        const QSizeF size = _layerFrame.size();
        return QTransform::fromTranslate(-size.width() / 2, -size.height() / 2)
               * transformForScale(_scale, size.height())
               * QTransform::fromTranslate(_layerFrame.center().x(), _layerFrame.center().y());
    }

    QPixmap _picture;
    QRectF _layerFrame;
    qreal _scale = 0.01;
};

ATPopupWindow::ATPopupWindow(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

ATPopupWindow::~ATPopupWindow()
{
    // The pointer is set only while the effect runs; stopping it here keeps further steps from
    // reaching a window being taken down.
    if (_animation)
        _animation->stop();
}

void ATPopupWindow::setContentView(QWidget* content)
{
    delete _contentView;
    _contentView = content;
    if (!content)
        return;
    content->setParent(this);
    content->setGeometry(rect());
    content->show();
}

// With height 300 and scale 1.25 the shift is 0.25 * 150 = 37.5, so the top edge goes to -187.5 +
// 37.5 = -150, where it was; at 0.8 the shift is -30 and -120 - 30 is -150 again.
QTransform ATPopupWindow::transformForScale(qreal scale, qreal height)
{
    if (scale == 1)
        return QTransform();
    // Scaled about the centre, then moved down so that the top edge (-height / 2) stays.
    return QTransform(scale, 0, 0, scale, 0, (scale - 1) * height / 2);
}

void ATPopupWindow::popup()
{
    // An animation stopped before its end does not emit finished, so the cleanup is called by
    // hand. It must come before geometry() is read below, or the doubled frame would be taken for
    // the window's own and doubled again.
    if (_animationView) {
        _animation->stop();
        cleanupAndRestoreViews();
    }
    if (isVisible())
        hide();
    // Read before the content is hidden, since hiding a widget takes the focus from it.
    _oldFocus = focusWidget();
    QPixmap picture;
    QRect visible = rect();
    if (_contentView) {
        _contentView->setGeometry(rect());
        _contentView->ensurePolished();
        visible = _contentView->geometry();
        // The picture has as many pixels as the screen gives the content, so it stays sharp at
        // high pixel ratios.
        picture = QPixmap(visible.size() * devicePixelRatio());
        picture.setDevicePixelRatio(devicePixelRatio());
        picture.fill(Qt::transparent);
        // DrawChildren without the window background leaves unpainted places transparent in the
        // picture.
        _contentView->render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        _contentView->hide();
    }
    clearMask();
    _originalWindowFrame = geometry();
    const int w = _originalWindowFrame.width(), h = _originalWindowFrame.height();
    const QRectF layerFrame = QRectF(visible).translated(w / 2.0, h / 2.0);
    // A 400 x 300 window at (100, 100) becomes 800 x 600 at (-100, -50). Taking w - w / 2 on the
    // right keeps odd sizes exact: 401 grows by 200 and 201 to 802.
    setGeometry(_originalWindowFrame.adjusted(-w / 2, -h / 2, w - w / 2, h - h / 2));
    // From here until cleanupAndRestoreViews clears this pointer, resizeEvent leaves the hidden
    // content alone and changeEvent does not report a lost activation.
    _animationView = new AnimationView(picture, layerFrame, this);
    _animationView->setGeometry(rect());
    _animationView->setScale(0.01);
    _animationView->show();
    show();
    raise();
    activateWindow();

    _animation = new QVariantAnimation(this);
    _animation->setDuration(kGrowMs + kFallBackMs + kSettleMs);
    // Kept as a real number so that the key positions, 200 / 400 = 0.5 and 300 / 400 = 0.75, are
    // not cut to 0 by integer division.
    const qreal total = _animation->duration();
    _animation->setStartValue(0.01);
    _animation->setKeyValueAt(kGrowMs / total, 1.25);
    _animation->setKeyValueAt((kGrowMs + kFallBackMs) / total, 0.8);
    _animation->setEndValue(1.0);
    AnimationView* view = _animationView;
    // The view is the connection's context, so deleting it also drops the lambda that holds its
    // pointer.
    connect(_animation, &QVariantAnimation::valueChanged, view,
            [view](const QVariant& value) { view->setScale(value.toReal()); });
    connect(_animation, &QVariantAnimation::finished, this, &ATPopupWindow::cleanupAndRestoreViews);
    _animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void ATPopupWindow::cleanupAndRestoreViews()
{
    if (!_animationView)
        return;
    setUpdatesEnabled(false);
    delete _animationView;
    // Cleared before the frame is restored, so that resizeEvent lays out the content again.
    _animationView = nullptr;
    _animation = nullptr;  // deletes itself when stopped
    setGeometry(_originalWindowFrame);
    if (_contentView) {
        _contentView->setGeometry(rect());
        _contentView->show();
    }
    if (_oldFocus)
        _oldFocus->setFocus();
    setUpdatesEnabled(true);
    maskWindowToPainting(*this);
}

void ATPopupWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (_contentView && !_animationView)
        _contentView->setGeometry(rect());
}

void ATPopupWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && !_animationView)
        emit resignedActive();
}
