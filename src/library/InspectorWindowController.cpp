// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/InspectorWindowController.h"

#include "model/core/GlobalData.h"
#include "model/core/GlobalKeys.h"
#include "model/core/SettingGrey.h"
#include "model/core/StringHelpers.h"
#include "model/skins/SlicesManager.h"
#include "platform/Bundle.h"
#include "platform/DesktopServices.h"
#include "toolkit/MyCustomButton.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace {

using platform::localized;

// Builds a dialog of caption and value labels once, in the constructor, and leaves the values
// empty until it is filled. setResourceInspectProperty() unpacks a resource for
// setInspectProperty(), which writes the values and then hides or relabels rows to suit the type.
// The path stored there is also what the reveal button uses, so a click before filling, or with an
// empty path, does nothing.
QString withColon(const char* key)
{
    return QStringLiteral("%1:").arg(localized(key));
}

}  // namespace

// The widgets are created with the dialog as parent, so Qt deletes them with it and the colouring
// loop at the end can find the labels among its children.
InspectorWindowController::InspectorWindowController(QWidget* parent)
    : QDialog(parent), _resourceTitle(new QLabel(this)), _lblPath(new QLabel(withColon("Source"), this)),
      _resourcePath(new QLabel(this)), _lblFileSize(new QLabel(withColon("File Size"), this)),
      _resourceFileSize(new QLabel(this)), _lblDuration(new QLabel(withColon("Duration"), this)),
      _resourceDuration(new QLabel(this)), _lblVideo(new QLabel(localized("Video:"), this)),
      _resourceVideo(new QLabel(this)), _lblAudio(new QLabel(localized("Audio:"), this)),
      _resourceAudio(new QLabel(this)), _openFileButton(new QPushButton(this)), _okButton(new MyCustomButton(this))
{
    setWindowTitle(localized("Inspector"));
    setModal(true);
    // setWindowFlags() replaces the whole set, so with BrandType 1 the title bar is asked for a
    // title and a close button only.
    if (g_dicAppSetting.value(QStringLiteral("BrandType")).toInt() == 1)
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setStyleSheet(QStringLiteral("InspectorWindowController { background: #1F2227; }"));

    auto* layout = new QGridLayout(this);
    layout->setHorizontalSpacing(10);
    layout->setColumnStretch(1, 1);
    _resourceTitle->setStyleSheet(QStringLiteral("font-weight: bold;"));
    layout->addWidget(_resourceTitle, 0, 0, 1, 2);
    for (QLabel* label : {_lblPath, _lblFileSize, _lblDuration, _lblVideo, _lblAudio})
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    _resourcePath->setWordWrap(true);
    _resourcePath->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(_lblPath, 1, 0);
    // The path and its button share one grid cell. The path takes the spare width and may wrap,
    // while the top alignment keeps the button beside its first line.
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(_resourcePath, 1);
    pathRow->addWidget(_openFileButton, 0, Qt::AlignTop);
    layout->addLayout(pathRow, 1, 1);
    const QList<QPair<QLabel*, QLabel*>> rows = {{_lblFileSize, _resourceFileSize},
                                                 {_lblDuration, _resourceDuration},
                                                 {_lblVideo, _resourceVideo},
                                                 {_lblAudio, _resourceAudio}};
    // Rows 0 and 1 are taken by the title and the path, so pair i goes to row i + 2: the file size
    // to row 2 and the audio, with i = 3, to row 5.
    for (int i = 0; i < rows.size(); ++i) {
        layout->addWidget(rows[i].first, i + 2, 0);
        layout->addWidget(rows[i].second, i + 2, 1);
    }
    // Row 6 stays empty and takes the spare height, which keeps the rows above it close together.
    layout->setRowStretch(6, 1);
    layout->addWidget(_okButton, 7, 1, Qt::AlignRight);

    const QPixmap reveal = SlicesManager::defaultManager().sliceNamed(QStringLiteral("Inspector_button_normal"),
                                                                      QStringLiteral("mainform"));
    _openFileButton->setIcon(QIcon(reveal));
    // The device-independent size shows a high-density picture at its logical size rather than at
    // its pixel count.
    _openFileButton->setIconSize(reveal.deviceIndependentSize().toSize());
    _openFileButton->setFlat(true);
    _openFileButton->setToolTip(localized("Reveal in Finder"));
    _openFileButton->setAccessibleName(_openFileButton->toolTip());  // a picture only
    connect(_openFileButton, &QPushButton::clicked, this, &InspectorWindowController::clickOpenFile);

    _okButton->setSliceName(QStringLiteral("mediaEdit_returnBtn_normal"), QStringLiteral("EditImage"));
    _okButton->setAlternateImageName(QStringLiteral("mediaEdit_returnBtn_down"), QStringLiteral("EditImage"));
    _okButton->setTitle(localized("OK"));
    _okButton->setFixedSize(71, 25);
    connect(_okButton, &QAbstractButton::clicked, this, &InspectorWindowController::clickDoneButton);

    const QColor text = AppSettingGrey(QStringLiteral("EditViewTextColor")).value_or(QColor(0xE8, 0xEA, 0xED));
    // This has to run after the labels have been created, as a label added later would keep its
    // default colour.
    for (QLabel* label : findChildren<QLabel*>()) {
        QPalette colours = label->palette();
        colours.setColor(QPalette::WindowText, text);
        label->setPalette(colours);
    }
    _okButton->setTextColor(text);
}

// Tests the largest unit first, so each later test can rely on the number being below the one
// before. 2500000 fails the GB test, passes the MB test and gives "2.50MB"; 999 falls through to
// "999B". The cast to double comes before the division to keep the decimals.
QString InspectorWindowController::fileSizeToStringDisc(quint64 bytes)
{
    if (bytes >= 1000000000ULL)
        return QString::asprintf("%.2fGB", double(bytes) / 1000 / 1000 / 1000);
    if (bytes >= 1000000ULL)
        return QString::asprintf("%.2fMB", double(bytes) / 1000 / 1000);
    if (bytes >= 1000ULL)
        return QString::asprintf("%.2fKB", double(bytes) / 1000);
    return QStringLiteral("%1B").arg(bytes);
}

// A null resource leaves the rows as they were.
void InspectorWindowController::setResourceInspectProperty(const std::shared_ptr<CommonResource>& resource)
{
    if (resource)
        setInspectProperty(resource->filePath(), resource->type(), resource->property());
}

void InspectorWindowController::setInspectProperty(const QString& filePath, ResourceType type,
                                                   const QVariantMap& property)
{
    _filePath = filePath;
    const QFileInfo file(filePath);
    _resourceTitle->setText(file.fileName());
    _resourcePath->setText(filePath);
    // A file that has gone has no size to show.
    _resourceFileSize->setText(file.exists() ? fileSizeToStringDisc(quint64(file.size())) : QString());
    // The fraction is cut off, not rounded, so 12.9 is formatted as 12. A missing entry counts as
    // 0.
    _resourceDuration->setText(timeFormat(qint64(std::trunc(property.value(kMediaDurationKey).toDouble()))));
    _resourceVideo->setText(QStringLiteral("%1, %2").arg(property.value(kMediaVideoTypeKey).toString(),
                                                         property.value(kMediaResolutionKey).toString()));
    const QString audioType = property.value(kMediaAudioTypeKey).toString();
    const QString channels = property.value(kMediaChannelsKey).toString();
    // Only the exact text "1" takes the singular; an empty channel count gets the plural.
    const QString channelsWord = localized(channels == QLatin1String("1") ? "Channel" : "Channels");
    // Whole-number division: 128000 becomes 128, and so does 128999.
    const qint64 kbps = property.value(kMediaAudioBitrateKey).toLongLong() / 1000;
    // An audio type shorter than two characters after trimming is treated as absent and left out
    // with its comma. "aac", "2" and 128 give "aac, 2 Channels, 128kbps"; without the type the
    // text is "2 Channels, 128kbps".
    if (audioType.trimmed().length() >= 2)
        _resourceAudio->setText(QStringLiteral("%1, %2 %3, %4kbps").arg(audioType, channels, channelsWord).arg(kbps));
    else
        _resourceAudio->setText(QStringLiteral("%1 %2, %3kbps").arg(channels, channelsWord).arg(kbps));

    // Any type other than audio and picture keeps all rows, so it is shown as a video.
    const bool audio = type == ResourceType::Audio;
    const bool picture = type == ResourceType::Image;
    // Hidden rows take no room: the rows below move up and the OK button with them.
    _lblVideo->setVisible(!audio && !picture);
    _resourceVideo->setVisible(!audio && !picture);
    _lblAudio->setVisible(!picture);
    _resourceAudio->setVisible(!picture);
    // The caption is set on each call, for both cases, so a window filled with a picture and then
    // with a video gets its duration caption back.
    _lblDuration->setText(picture ? localized("Size:") : withColon("Duration"));
    // Replaces the duration written above, since a picture uses that row for its resolution. This
    // must therefore stay after the duration is set.
    if (picture)
        _resourceDuration->setText(property.value(kMediaResolutionKey).toString());
}

void InspectorWindowController::clickDoneButton()
{
    close();
}

void InspectorWindowController::clickOpenFile()
{
    if (!_filePath.isEmpty())
        platform::DesktopServices::current().revealFile(_filePath);
}
