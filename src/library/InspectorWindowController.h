// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/resources/CommonResource.h"

#include <QDialog>
#include <QVariantMap>

#include <memory>

class MyCustomButton;
class QGridLayout;
class QLabel;
class QPushButton;

// The modal "Inspector" window of one media file of the library: name, path, file size,
// duration (a picture's resolution), video and audio formats, a button that shows the file
// in the file manager and OK. It only reads. The opener sizes it, fills it and runs it with
// exec(); OK or the close button end the run.
class InspectorWindowController : public QDialog {
    Q_OBJECT
public:
    explicit InspectorWindowController(QWidget* parent = nullptr);

    // Fills every row from the resource's file and media information.
    void setResourceInspectProperty(const std::shared_ptr<CommonResource>& resource);
    // The same from the file's path, the resource type (4 audio, 5 picture, else video) and
    // its media information (the kMedia*Key entries).
    void setInspectProperty(const QString& filePath, ResourceType type, const QVariantMap& property);

    // "999B", "1.00KB", "1.50MB", "1.00GB": decimal units, two decimals.
    static QString fileSizeToStringDisc(quint64 bytes);

    void clickDoneButton();
    void clickOpenFile();

    // The rows' value fields, for the opener and tests.
    QLabel* titleField() const { return _resourceTitle; }
    QLabel* pathField() const { return _resourcePath; }
    QLabel* fileSizeField() const { return _resourceFileSize; }
    QLabel* durationLabel() const { return _lblDuration; }
    QLabel* durationField() const { return _resourceDuration; }
    QLabel* videoField() const { return _resourceVideo; }
    QLabel* audioField() const { return _resourceAudio; }
    QPushButton* openFileButton() const { return _openFileButton; }
    MyCustomButton* okButton() const { return _okButton; }

private:
    QLabel* addRow(QGridLayout* grid, QLabel* label);

    QLabel* _resourceTitle;
    QLabel *_lblPath, *_resourcePath;
    QLabel *_lblFileSize, *_resourceFileSize;
    QLabel *_lblDuration, *_resourceDuration;
    QLabel *_lblVideo, *_resourceVideo;
    QLabel *_lblAudio, *_resourceAudio;
    QPushButton* _openFileButton;
    MyCustomButton* _okButton;
    QString _filePath;
};
