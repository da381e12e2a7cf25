// SPDX-License-Identifier: GPL-3.0-or-later
#include "editors/CropViewWndCtrl.h"

#include "editors/CropView.h"
#include "model/clips/VideoClip.h"
#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/project/CommonTimeline.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "platform/NotificationCenter.h"
#include "platform/UsageStatistics.h"
#include "player/MyPlayer.h"
#include "player/PIPPlayerProgressView.h"
#include "player/PlayerBackgroundView.h"
#include "toolkit/EditBackgroundView.h"
#include "toolkit/ImageButton.h"
#include "toolkit/PlayControlBarBackgroundView.h"
#include "toolkit/SettingColors.h"
#include "toolkit/TQNumberFormatter.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <cmath>

namespace {

// The window's layout (top-left origin).
constexpr QSize kWindowSize(720, 556);
constexpr QRect kPlayViewFrame(20, 20, 680, 383);
// Follows on directly from the play view: 20 + 383 = 403. The crop bar starts 8 below its end, at
// 403 + 36 + 8 = 447.
constexpr QRect kPlayBarFrame(20, 403, 680, 36);
constexpr QRect kCropBarFrame(20, 447, 680, 44);
constexpr int kButtonsTop = 511;
constexpr int kButtonHeight = 25;
constexpr int kButtonWidth = 71;
// Added to the measured title, both sides together.
constexpr int kButtonTitleMargin = 24;

// Transport thresholds, in seconds.
constexpr double kFrame = 0.04;
constexpr double kNextFrameRoom = 0.02;
// The slider's catch-up wait after a drag: first 0.1 s, then every 25 ms up to 41 times,
// until the player is within 0.25 s of the dragged position.
// A rectangle this close to a ratio takes that ratio.
constexpr double kRatioTolerance = 0.05;

const QString kEditImage = QStringLiteral("EditImage");

QPixmap editSlice(const QString& name)
{
    return SlicesManager::defaultManager().sliceNamed(name, kEditImage);
}

void setTextColour(QWidget* widget, const QColor& colour)
{
    // Labels, fields and buttons draw their text with different palette roles, so all three are
    // set and one helper serves them all.
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::Text, colour);
    palette.setColor(QPalette::ButtonText, colour);
    widget->setPalette(palette);
}

// round() as the editor's layouts do it: halves up.
int roundHalfUp(double value)
{
    return static_cast<int>(std::floor(value + 0.5));
}

bool isEmptyCrop(const NLECropRect& rect)
{
    // A negative side counts as empty too. beginEdit() reads an empty crop as the whole picture.
    return rect.right - rect.left <= 0 || rect.bottom - rect.top <= 0;
}

}  // namespace

// Builds the widgets first, since the player draws into the play view and the delegates need their
// views. The clip comes later, through setEditResource().
CropViewWndCtrl::CropViewWndCtrl(QWidget* parent)
    : LocalizableWindow<QDialog>(parent), _player(std::make_unique<MyPlayer>())
{
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFixedSize(kWindowSize);
    buildWindow();
    localizeAndColour();

    _player->setAccurate(false);
    _player->createOriginPlayer(_playView->rect(), _playView);
    _playView->setDelegate(this);
    _progressBar->setDelegate(this);
    _cropView->setGeometry(_playView->rect());
    _cropView->setDelegate(this);
    // Keeps the rectangle above whatever the player has put into the play view.
    _cropView->raise();

    connect(_player.get(), &MyPlayer::progressChanged, this, &CropViewWndCtrl::playerProgressChanged);
    connect(_player.get(), &MyPlayer::lengthChanged, this, &CropViewWndCtrl::playerLengthChanged);
    _stopObserver = platform::NotificationCenter::defaultCenter().addObserver(
        kPlayerDidStopKey, platform::notificationObject(_player.get()),
        [this](const platform::Notification&) {
            // Queued, so the player is not called back from inside its own stop notification. If
            // the window is deleted first, Qt drops the call.
            QMetaObject::invokeMethod(this, &CropViewWndCtrl::playerDidStop, Qt::QueuedConnection);
        },
        this);

    // Open from construction on. finish() ends it with the outcome; the destructor discards it if
    // the window goes without finishing.
    _undoGroup.emplace();
    updateTransportState();
}

CropViewWndCtrl::~CropViewWndCtrl()
{
    // After finish() the observer and the player have already been given up, so both calls run a
    // second time, with an observer id of 0.
    platform::NotificationCenter::defaultCenter().removeObserver(_stopObserver);
    _player->releasePlayer();
    if (_undoGroup)
        _undoGroup->discard();
}

// ---- Building -----------------------------------------------------------------------------

void CropViewWndCtrl::buildWindow()
{
    _background = new EditBackgroundView(this);
    _background->setGeometry(rect());

    _playView = new PlayerBackgroundView(this);
    _playView->setGeometry(kPlayViewFrame);
    // A child of the play view, so that its geometry can be given in the play view's own
    // coordinates.
    _cropView = new CropView(_playView);
    // Covers the play view and stays hidden unless showCannotCrop() needs it.
    _lblMessage = new QLabel(_playView);
    _lblMessage->setGeometry(_playView->rect());
    _lblMessage->setAlignment(Qt::AlignCenter);
    _lblMessage->setWordWrap(true);
    _lblMessage->hide();

    buildPlayBar();
    buildCropBar();
    buildButtons();
}

void CropViewWndCtrl::buildPlayBar()
{
    _playControlBckImage = new PlayControlBarBackgroundView(this);
    _playControlBckImage->setGeometry(kPlayBarFrame);
    _playControlBckImage->setBackImage(SlicesManager::defaultManager().sliceNamed(
        QStringLiteral("player_controlbar_background"), QStringLiteral("mainform")));
    // The buttons are 32 wide and placed 36 apart, which leaves gaps of 4. The last one ends at
    // 112, just before the progress bar at 118.
    auto transportButton = [this](int x) {
        auto* button = new ImageButton(_playControlBckImage);
        button->setGeometry(x, 2, 32, 32);
        button->setFocusPolicy(Qt::NoFocus);
        return button;
    };
    _btnPrevFrame = transportButton(8);
    _btnPlay = transportButton(44);
    _btnNextFrame = transportButton(80);
    connect(_btnPrevFrame, &QAbstractButton::clicked, this, [this] { back(_btnPrevFrame); });
    connect(_btnPlay, &QAbstractButton::clicked, this, [this] { play(_btnPlay); });
    connect(_btnNextFrame, &QAbstractButton::clicked, this, [this] { next(_btnNextFrame); });

    _progressBar = new PIPPlayerProgressView(_playControlBckImage);
    _progressBar->setGeometry(118, 0, 470, kPlayBarFrame.height());
    _progressBar->setProgressImage(editSlice(QStringLiteral("cropPlayer_progress_background")));
    _progressBar->setBackImage(editSlice(QStringLiteral("crop_playCongrol_background")));

    _txtPlayTime = new QLabel(QStringLiteral("00:00:00"), _playControlBckImage);
    _txtPlayTime->setGeometry(596, 9, 76, 18);
    _txtPlayTime->setAlignment(Qt::AlignCenter);
}

void CropViewWndCtrl::buildCropBar()
{
    _cropControlBkgImage = new PlayControlBarBackgroundView(this);
    _cropControlBkgImage->setGeometry(kCropBarFrame);
    _cropMatrix = new QButtonGroup(this);
    const int widths[] = {64, 56, 96};
    int x = 12;
    // The column is at once the index into the widths, the button's id and, through
    // ratioSelecte(), the crop type. These numberings must stay the same, from 0 to 2. The cells
    // start at 12, 84 and 148.
    for (int column = Column16_9; column <= ColumnFree; ++column) {
        auto* cell = new QRadioButton(_cropControlBkgImage);
        cell->setGeometry(x, 11, widths[column], 22);
        cell->setFocusPolicy(Qt::NoFocus);
        _cropMatrix->addButton(cell, column);
        x += widths[column] + 8;
    }
    // Sent for clicks only. A cell checked from code does not reach ratioSelecte(), which then has
    // to be called directly.
    connect(_cropMatrix, &QButtonGroup::idClicked, this, &CropViewWndCtrl::ratioSelecte);

    _lblCroppingSize = new QLabel(_cropControlBkgImage);
    _lblCroppingSize->setGeometry(270, 13, 120, 18);
    _lblCroppingSize->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto sizeField = [this](int left) {
        auto* field = new QLineEdit(_cropControlBkgImage);
        field->setGeometry(left, 10, 64, 24);
        field->setValidator(new TQNumberFormatter(field));
        field->setFrame(true);
        field->setAlignment(Qt::AlignCenter);
        field->hide();
        // Comes with Return and also when the field merely loses the focus, so typedSizeEnded()
        // has to sort out the cases where nothing was typed.
        connect(field, &QLineEdit::editingFinished, this, [this, field] { typedSizeEnded(field); });
        return field;
    };
    _txtWidth = sizeField(398);
    _lblSymbol = new QLabel(QStringLiteral("×"), _cropControlBkgImage);
    _lblSymbol->setGeometry(464, 13, 18, 18);
    _lblSymbol->setAlignment(Qt::AlignCenter);
    _lblSymbol->hide();
    _txtHeight = sizeField(484);
    // Takes the place of the two fields for the fixed ratios; ratioSelecte() shows one or the
    // other.
    _lblCroppingValue = new QLabel(_cropControlBkgImage);
    _lblCroppingValue->setGeometry(398, 13, 150, 18);
    _lblCroppingValue->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void CropViewWndCtrl::buildButtons()
{
    auto textButton = [this](const QString& normal, const QString& down) {
        auto* button = new ImageButton(this);
        button->setImage(editSlice(normal));
        button->setAlternateImage(editSlice(down));
        return button;
    };
    _btnReset = textButton(QStringLiteral("mediaEdit_restBtn_normal"), QStringLiteral("mediaEdit_restBtn_down"));
    _btnCancel = textButton(QStringLiteral("mediaEdit_restBtn_normal"), QStringLiteral("mediaEdit_restBtn_down"));
    _btnDone = textButton(QStringLiteral("mediaEdit_returnBtn_normal"), QStringLiteral("mediaEdit_returnBtn_down"));
    _btnReset->setGeometry(20, kButtonsTop, kButtonWidth, kButtonHeight);
    // Leaves 10 between the two: Cancel runs from 548 to 619 and Done starts at 629.
    _btnCancel->setGeometry(kWindowSize.width() - 20 - 2 * kButtonWidth - 10, kButtonsTop, kButtonWidth, kButtonHeight);
    _btnDone->setGeometry(kWindowSize.width() - 20 - kButtonWidth, kButtonsTop, kButtonWidth, kButtonHeight);
    connect(_btnReset, &QAbstractButton::clicked, this, &CropViewWndCtrl::resetAction);
    connect(_btnCancel, &QAbstractButton::clicked, this, &CropViewWndCtrl::cancelAction);
    connect(_btnDone, &QAbstractButton::clicked, this, &CropViewWndCtrl::doneAction);
}

void CropViewWndCtrl::localizeAndColour()
{
    setTitle(QStringLiteral("Crop"));
    _btnReset->setTitle(platform::LocalizedString(QStringLiteral("Reset")));
    _btnCancel->setTitle(platform::LocalizedString(QStringLiteral("Cancel")));
    _btnDone->setTitle(platform::LocalizedString(QStringLiteral("Done")));
    matrixCell(Column16_9)->setText(QStringLiteral("16:9"));
    matrixCell(Column4_3)->setText(QStringLiteral("4:3"));
    matrixCell(ColumnFree)->setText(platform::LocalizedString(QStringLiteral("Manually")));
    _lblCroppingSize->setText(
        QStringLiteral("%1%2").arg(platform::LocalizedString(QStringLiteral("Cropping Size")), QStringLiteral(":")));

    // Reset and Done fit their titles, keeping their right edges.
    QFont font = _btnDone->font();
    font.setPixelSize(13);
    for (ImageButton* button : {_btnReset, _btnDone}) {
        button->setFont(font);
        const int wanted =
            std::max(kButtonWidth, QFontMetrics(font).horizontalAdvance(button->title()) + kButtonTitleMargin);
        const QRect frame = button->geometry();
        // QRect::right() is the last column inside, hence the + 1. Done, from 629 to 699, would
        // start at 700 - 75 = 625 for a title needing 75.
        button->setGeometry(frame.right() + 1 - wanted, frame.y(), wanted, frame.height());
    }
    _btnCancel->setFont(font);
    // Reset stays at the left edge.
    _btnReset->move(20, kButtonsTop);

    // Without the setting the titles are white.
    const bool hasColour = g_dicAppSetting.contains(QStringLiteral("EditViewTitleColors"));
    const QColor colour = hasColour ? settingRgbColor(QStringLiteral("EditViewTitleColors")) : QColor(Qt::white);
    for (QWidget* widget : std::initializer_list<QWidget*>{_lblCroppingSize, _lblCroppingValue, _txtWidth, _txtHeight,
                                                           _lblSymbol, _txtPlayTime})
        setTextColour(widget, colour);
    for (int column = Column16_9; column <= ColumnFree; ++column)
        setTextColour(matrixCell(column), colour);
    for (ImageButton* button : {_btnReset, _btnCancel, _btnDone})
        button->setTitleStyle(colour, font);
    // The light titles need a dark field under them.
    for (QLineEdit* field : {_txtWidth, _txtHeight}) {
        QPalette palette = field->palette();
        palette.setColor(QPalette::Base, QColor(0x2A, 0x2E, 0x35));
        field->setPalette(palette);
    }
    setTextColour(_lblMessage, colour);
}

QAbstractButton* CropViewWndCtrl::matrixCell(int column) const
{
    return _cropMatrix->button(column);
}

int CropViewWndCtrl::selectedColumn() const
{
    // Gives -1 while no cell is checked, as for a clip that cannot be cropped.
    return _cropMatrix->checkedId();
}

// ---- The clip ---------------------------------------------------------------------------

void CropViewWndCtrl::setEditResource(const std::shared_ptr<CommonClip>& clip, double beginPlayTime)
{
    _editClip = clip;
    // Other kinds of clip leave this null, and beginEdit() then finds no picture size.
    if (clip && (clip->clipType() == ClipType::Video || clip->clipType() == ClipType::Image))
        _videoClip = std::dynamic_pointer_cast<VideoClip>(clip);
    _cloneEditClip = _videoClip ? _videoClip->cloneClipForCropping() : nullptr;
    if (clip) {
        // The player works on the clone's stream, while the result is written to the real clip in
        // saveCropOperation().
        _player->setResource(_cloneEditClip ? _cloneEditClip->clipStream() : clip->clipStream());
        // Clip durations are in milliseconds and the player takes seconds: 2500 becomes 2.5.
        _player->setPlayTime(0, clip->duration() / 1000.0);
        _player->seek(beginPlayTime);
    }
    beginEdit();
}

void CropViewWndCtrl::beginEdit()
{
    // A default QSize is empty, so a clip without a picture takes the same way out as one whose
    // size is unknown.
    const QSize source = _videoClip ? _videoClip->getOriginSize() : QSize();
    _videoSize = QSizeF(source);
    // Done before the size is tested, because the player needs its frame even when nothing can be
    // cropped.
    const QRect frame = updatePlayViewFrame();
    if (source.isEmpty()) {
        showCannotCrop();
        return;
    }
    // Kept as read, before an empty crop is replaced by the whole picture, so that saving compares
    // with what the clip really holds.
    _storedCrop = _videoClip->getCropRect();
    NLECropRect shown = _storedCrop;
    if (isEmptyCrop(shown)) {
        shown.right = source.width();
        shown.bottom = source.height();
    }
    // Size, player area and rotation must all be in place before setResultRect(), which uses them
    // to convert from source pixels and does nothing while a size is missing.
    _cropView->setMaxSize(_videoSize);
    _cropView->setGeometry(frame);
    _cropView->setPlayerSize(QSizeF(frame.size()));
    _cropView->setRotation({.degrees = _videoClip->getRotation(), .flip = _videoClip->getFlipFlag()});
    _cropView->setResultRect(shown);

    // A stored rectangle reaching outside the picture (a hand-edited project) is shown clipped.
    const QRectF picture = _cropView->maxRect();
    const QRectF inside = _cropView->cropRect().intersected(picture);
    // Remembered so that Done writes the clipped rectangle even if the user changes nothing.
    _storedOutside = inside != _cropView->cropRect();
    if (_storedOutside)
        _cropView->setCropRect(inside.width() > 0 && inside.height() > 0 ? inside : picture);
    initCropRectType();
    updateSizeFields();
    // Setting up places and reshapes the rectangle several times. The connection is made only
    // afterwards, so none of that counts as an edit by the user.
    _cropHadChanged = false;
    connect(_cropView, &CropView::cropRectChanged, this, [this] {
        _cropHadChanged = true;
        updateSizeFields();
    });
}

void CropViewWndCtrl::showCannotCrop()
{
    _cropView->hide();
    _lblMessage->setText(
        platform::LocalizedString(QStringLiteral("CropUnknownSize"),
                                  QStringLiteral("This clip cannot be cropped: the size of its picture is unknown.")));
    _lblMessage->show();
    _lblMessage->raise();
    // Only the cropping controls are turned off. Cancel and Done still close the window, and
    // saveCropOperation() writes nothing for an empty size.
    for (int column = Column16_9; column <= ColumnFree; ++column)
        matrixCell(column)->setEnabled(false);
    _btnReset->setEnabled(false);
}

QRect CropViewWndCtrl::updatePlayViewFrame()
{
    QRectF frame = _playView->rect();
    const int shape = CommonTimeline::defaultCommonTimeline().curProjectType();
    // Shape 0 is 16:9 and shape 1 is 4:3; for others the player fills the play view.
    if (shape == 0 || shape == 1) {
        const double a = shape == 0 ? 16 : 4, b = shape == 0 ? 9 : 3;
        const double w = frame.width(), h = frame.height();
        // Too wide for the ratio, so the sides are cut and the frame is centred. In 680 x 383 at
        // 4:3 the height asked for would be 510, so the width becomes about 510.7 and the left
        // edge about 84.7.
        if (b * w / a > h) {
            frame.setWidth(a * h / b);
            frame.moveLeft((w - frame.width()) / 2);
        } else if (a * h / b > w) {
            frame.setHeight(b * w / a);
            frame.moveTop((h - frame.height()) / 2);
        }
    }
    const QRect result = frame.toRect();
    _player->setFrame(result);
    _player->update();
    // Returned so that the crop view can take exactly the frame the player has.
    return result;
}

bool CropViewWndCtrl::isCropArea(QPointF point) const
{
    // The area is the whole crop view, so it does not matter here that the point's y runs upwards.
    return QRectF(QPointF(0, 0), QSizeF(_cropView->size())).contains(point);
}

// ---- Ratio and sizes --------------------------------------------------------------------

void CropViewWndCtrl::initCropRectType()
{
    const QRectF rect = _cropView->cropRect();
    // The shape as shown on the screen, after any turn. A height of 0 gives 0, which matches
    // neither ratio and so means free.
    const double ratio = rect.height() > 0 ? rect.width() / rect.height() : 0;
    int type = ColumnFree;
    // A shape of 1.75 is 0.03 from 16:9 and is taken as such; 1.5 is far from both and stays free.
    if (std::abs(ratio - 16.0 / 9.0) < kRatioTolerance)
        type = Column16_9;
    else if (std::abs(ratio - 4.0 / 3.0) < kRatioTolerance)
        type = Column4_3;
    // Reshapes a rectangle that was only near the ratio to exactly that ratio.
    _cropView->setCropType(type);
    matrixCell(type)->setChecked(true);
    // Checking the cell from code sends no idClicked, so the fields are shown or hidden by this
    // direct call.
    ratioSelecte(type);
}

// Swaps the typed fields for a plain read-out when the ratio is fixed, since width and height
// cannot then be chosen separately.
void CropViewWndCtrl::ratioSelecte(int column)
{
    const bool free = column == ColumnFree;
    _txtWidth->setVisible(free);
    _txtHeight->setVisible(free);
    _lblSymbol->setVisible(free);
    _lblCroppingValue->setVisible(!free);
    _cropView->setCropType(column);
}

void CropViewWndCtrl::resetAction()
{
    if (_videoSize.isEmpty())
        return;
    // Places the whole source picture; initCropRectType() then picks the ratio anew, so a 1920 x
    // 1080 picture shown unturned ends at 16:9.
    _cropView->setResultRect(
        {0, 0, static_cast<int32_t>(_videoSize.width()), static_cast<int32_t>(_videoSize.height())});
    _cropView->setCropType(CropView::CropFree);
    initCropRectType();
}

QString CropViewWndCtrl::typedSizeText(bool width) const
{
    const QRectF picture = _cropView->maxRect();
    if (picture.isEmpty())
        return {};
    const QRectF rect = _cropView->cropRect();
    // Scales by the share of the shown picture: half the width of an unturned source of 1920 reads
    // 960.
    const double size = width ? _videoSize.width() * rect.width() / picture.width()
                              : _videoSize.height() * rect.height() / picture.height();
    // typedSizeEnded() compares a field with this very text, so both have to be rounded in the
    // same way.
    return QString::number(roundHalfUp(size));
}

void CropViewWndCtrl::updateSizeFields()
{
    // Setting the text from code does not send editingFinished, so this cannot lead back into
    // typedSizeEnded().
    _txtWidth->setText(typedSizeText(true));
    _txtHeight->setText(typedSizeText(false));
    const bool known = !_txtWidth->text().isEmpty() && !_txtHeight->text().isEmpty();
    _lblCroppingValue->setText(known ? QStringLiteral("%1 × %2").arg(_txtWidth->text(), _txtHeight->text())
                                     : QString());
}

void CropViewWndCtrl::typedSizeEnded(QLineEdit* field)
{
    // Leaving a field untouched also ends its editing. Applying the rounded number then would
    // shift the rectangle slightly and count as a change.
    if (_videoSize.isEmpty() || field->text() == typedSizeText(field == _txtWidth))
        return;
    setCropRectFromTextField(field, field->text().toInt());
}

void CropViewWndCtrl::setCropRectFromTextField(QLineEdit* field, int value)
{
    const QRectF m = _cropView->maxRect();
    if (m.isEmpty())
        return;
    QRectF c = _cropView->cropRect();
    if (field == _txtWidth) {
        // From source pixels to view points: 960 of 1920 in a picture 680 wide is 340.
        double width = value / _videoSize.width() * m.width();
        // Text that is not a number arrives as 0 and is raised to the minimum here.
        if (width < kMinimumTypedSize) {
            field->setText(QString::number(static_cast<int>(kMinimumTypedSize)));
            width = kMinimumTypedSize;
        }
        const double x = c.x() - m.x();
        // A width beyond the picture takes all of it. One that would pass the right edge moves the
        // rectangle left: at x 500, a width of 340 in 680 starts at 340. Otherwise the left edge
        // stays.
        if (width >= m.width())
            c = QRectF(m.x(), c.y(), m.width(), c.height());
        else if (x + width >= m.width())
            c = QRectF(m.x() + m.width() - width, c.y(), width, c.height());
        else
            c.setWidth(width);
    } else {
        double height = value / _videoSize.height() * m.height();
        if (height < kMinimumTypedSize) {
            field->setText(QString::number(static_cast<int>(kMinimumTypedSize)));
            height = kMinimumTypedSize;
        }
        const double y = c.y() - m.y();
        if (height >= m.height()) {
            c = QRectF(c.x(), m.y(), c.width(), m.height());
        } else if (y + height >= m.height()) {
            // With y upwards, this hangs the rectangle from the picture's upper edge.
            c = QRectF(c.x(), m.y() + m.height() - height, c.width(), height);
        } else {
            // The top edge stays: the rectangle grows or shrinks downwards, not below the picture.
            const double top = std::max(0.0, y + c.height() - height);
            // The variable holds the lower edge in view points. From y 100 and height 200, a typed
            // height of 250 gives 50, so the upper edge stays at 300.
            c = QRectF(c.x(), m.y() + top, c.width(), height);
        }
    }
    _cropView->setCropRect(c);
}

// ---- Transport --------------------------------------------------------------------------

void CropViewWndCtrl::play(QObject*)
{
    // One button for three states: a paused player goes on from where it is, and a stopped one is
    // started.
    if (_player->isPlay())
        _player->pause();
    else if (_player->isPause())
        _player->resume();
    else
        _player->play();
    updateTransportState();
}

void CropViewWndCtrl::back(QObject*)
{
    _player->backward();
    updateTransportState();
}

void CropViewWndCtrl::next(QObject*)
{
    _player->forward();
    updateTransportState();
}

double CropViewWndCtrl::pos() const
{
    // Asks the drag helper, not the player, so all displays of the position share one source.
    return _sliderDrag.position();
}

double CropViewWndCtrl::length() const
{
    return _player->length();
}

void CropViewWndCtrl::playerProgressChanged()
{
    // The progress bar counts in milliseconds, the position in seconds.
    _progressBar->setPos(static_cast<qint64>(pos() * 1000));
    updatePlayTime(pos());
    updateTransportState();
}

void CropViewWndCtrl::playerLengthChanged()
{
    _progressBar->delegateLengthChanged();
    updateTransportState();
}

void CropViewWndCtrl::updatePlayTime(double seconds)
{
    // Rounded to whole seconds and never below zero: 3725.4 shows as 01:02:05.
    const int total = static_cast<int>(std::lround(std::max(0.0, seconds)));
    _txtPlayTime->setText(QString::asprintf("%02d:%02d:%02d", total / 3600, total / 60 % 60, total % 60));
}

void CropViewWndCtrl::updateTransportState()
{
    const double length = _player->length(), position = _player->progress();
    // Stepping back needs a whole frame of 0.04 s behind the position and a player that is not
    // stopped.
    _btnPrevFrame->setEnabled(length > kFrame && position >= kFrame && !_player->isStop());
    _btnPlay->setEnabled(length > kFrame);
    // Stepping forward needs at least 0.02 s ahead: at 9.99 of 10 seconds the button is off.
    _btnNextFrame->setEnabled(length > kFrame && length - position >= kNextFrameRoom);
    const bool playing = _player->isPlay();
    // The same button plays and pauses, so its pictures and tip change with the player's state.
    _btnPlay->setImage(editSlice(playing ? QStringLiteral("pip_pause_normal") : QStringLiteral("crop_play_normal")));
    _btnPlay->setAlternateImage(
        editSlice(playing ? QStringLiteral("pip_pause_down") : QStringLiteral("crop_play_down")));
    _btnPlay->setToolTip(platform::LocalizedString(playing ? QStringLiteral("PauseTip") : QStringLiteral("PlayTip")));
    _btnPrevFrame->setImage(editSlice(QStringLiteral("crop_preFrame_normal")));
    _btnPrevFrame->setAlternateImage(editSlice(QStringLiteral("crop_proFrame_down")));
    _btnPrevFrame->setToolTip(platform::LocalizedString(QStringLiteral("Previous Frame")));
    _btnNextFrame->setImage(editSlice(QStringLiteral("crop_nextFrame_normal")));
    _btnNextFrame->setAlternateImage(editSlice(QStringLiteral("crop_nextFrame_down")));
    _btnNextFrame->setToolTip(platform::LocalizedString(QStringLiteral("Next Frame")));
}

void CropViewWndCtrl::customSliderBarChangePosValue(CustomSliderBar*, qint64 ms)
{
    const double time = _sliderDrag.moveTo(ms);
    // Shows the time the drag helper gives back, not the raw slider value, so the bar and the
    // clock agree.
    _progressBar->setPos(static_cast<qint64>(time * 1000));
    updatePlayTime(time);
}

void CropViewWndCtrl::customSliderBarDragStateChanged(CustomSliderBar*, bool began, qint64 ms)
{
    if (began) {
        _sliderDrag.began();
        updateTransportState();
        return;
    }
    _sliderDrag.ended(ms);
    updateTransportState();
}

void CropViewWndCtrl::playerDidStop()
{
    // The call was queued and may arrive after finish() has released the player.
    if (_finished)
        return;
    _player->stopToFirstFrame();
    updateTransportState();
}

// ---- Closing ----------------------------------------------------------------------------

int CropViewWndCtrl::showWindowInModal()
{
    // Keeps the first key presses out of the size fields.
    _playView->setFocus();
    return exec();
}

void CropViewWndCtrl::cancelAction()
{
    finish(false);
}

void CropViewWndCtrl::doneAction()
{
    finish(true);
}

void CropViewWndCtrl::reject()
{
    // Escape comes here through QDialog; going through finish() releases the player and ends the
    // undo group as the Cancel button does.
    finish(false);
}

void CropViewWndCtrl::closeEvent(QCloseEvent* event)
{
    // The close button keeps the edit, as Done does.
    if (!_finished)
        finish(true);
    event->accept();
}

void CropViewWndCtrl::keyPressEvent(QKeyEvent* event)
{
    // Return in a size field ends its editing only; it does not close the window.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    // The other keys keep QDialog's handling, with Escape leading to reject().
    LocalizableWindow<QDialog>::keyPressEvent(event);
}

bool CropViewWndCtrl::saveCropOperation()
{
    if (!_videoClip || _videoSize.isEmpty())
        return false;
    // Takes over a number still being typed, whose editing has not ended yet. An unchanged field
    // does nothing.
    if (selectedColumn() == ColumnFree) {
        typedSizeEnded(_txtHeight);
        typedSizeEnded(_txtWidth);
    }
    // An untouched rectangle is not converted back, because rounding could make it differ from the
    // stored one by a pixel.
    if (!_cropHadChanged && !_storedOutside)
        return false;
    NLECropRect result = _cropView->getResultRect();
    const int width = static_cast<int>(_videoSize.width()), height = static_cast<int>(_videoSize.height());
    // Rounding can put an edge just past the picture. Left and top are clamped first because they
    // are the lower bounds for right and bottom, which keeps the sides from turning negative.
    result.left = std::clamp(result.left, 0, width);
    result.right = std::clamp(result.right, result.left, width);
    result.top = std::clamp(result.top, 0, height);
    result.bottom = std::clamp(result.bottom, result.top, height);
    // An edit that ends where it began counts as no change, so the dialog reports a rejection and
    // the undo group is ended without one.
    if (result == _storedCrop)
        return false;
    _videoClip->setCropRect(result);
    return true;
}

void CropViewWndCtrl::finish(bool commit)
{
    if (_finished)
        return;
    // Set before anything else, so that a close or a queued stop arriving during the steps below
    // returns at once.
    _finished = true;
    // Has to run while the clip is still held, as the pointers are cleared further down.
    const bool wrote = commit && saveCropOperation();
    // A write implies a video clip, which setEditResource() takes from this same clip, so the
    // pointer is not null here.
    if (wrote && _editClip->clipType() == ClipType::Image)
        platform::UsageStatistics::current().commIncreaseDataCollect(QStringLiteral("photo_edit"),
                                                                     QStringLiteral("photo_crop"));

    // The player's signals are cut before it is released, so its last changes do not reach the
    // controls.
    disconnect(_player.get(), nullptr, this, nullptr);
    platform::NotificationCenter::defaultCenter().removeObserver(std::exchange(_stopObserver, 0));
    _sliderDrag.cancel();
    _player->releasePlayer();
    _editClip.reset();
    _videoClip.reset();
    _cloneEditClip.reset();

    // Accepted only if the clip was written: Done without a change reports Rejected, like Cancel.
    done(wrote ? QDialog::Accepted : QDialog::Rejected);
    emit editDidEnd();
    if (_undoGroup) {
        // Ended after the signal, so slots connected directly to it run while the group is still
        // open. Clearing it keeps the destructor from discarding it.
        _undoGroup->end(wrote);
        _undoGroup.reset();
    }
}
