// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/AdvancedSettingWindow.h"

#include <QDialog>
#include <QMap>
#include <QSet>
#include <QVariantMap>

class AdvancedSettingDelegate;
class MyCustomButton;
class QComboBox;
class QLabel;
class QLineEdit;

// The "Config" window of the Formats and Devices pages: the eight encoding values of the
// chosen profile in pop-ups (lists narrowed by AdvancedSettingRules for particular rows), on
// the Formats page custom entries for size, frame rate and bit rates, and the estimated size.
// Every pop-up change goes to the page at once (the delegate's updateFormatPageValue); OK hands
// the values over once more, Cancel leaves what the page already took. Made on the first use
// and kept: remembered custom values and the listed flags live as long as it does. Escape and
// the close box are Cancel, Return is OK; the delegate ends the modal run (stopModal).
class AdvancedSettingWndController : public QDialog, public AdvancedSettingWindow {
    Q_OBJECT
public:
    static constexpr int kNarrowWidth = 400;
    static constexpr int kWideWidth = 460;
    static constexpr int kHeight = 380;

    explicit AdvancedSettingWndController(QWidget* parent = nullptr);
    ~AdvancedSettingWndController() override;

    AdvancedSettingDelegate* delegate() const { return _delegate; }
    void setDelegate(AdvancedSettingDelegate* delegate) override { _delegate = delegate; }
    QVariantMap exportParameter() const { return _exportParameter; }
    void setExportParameter(const QVariantMap& parameter) override { _exportParameter = parameter; }
    QVariantMap defaultParameter() const { return _defaultParameter; }
    void setDefaultParameter(const QVariantMap& parameter) override { _defaultParameter = parameter; }
    bool exportForiPodiPhone() const { return _exportForiPodiPhone; }
    void setExportForiPodiPhone(bool devices) override { _exportForiPodiPhone = devices; }
    bool exportForApple() const override { return _exportForApple; }
    void setExportForApple(bool formats) override { _exportForApple = formats; }
    // YES while the pop-up's listed value is in use, NO while the custom value is.
    bool bResolution() const override { return _bResolution; }
    bool bFrameRate() const override { return _bFrameRate; }
    bool bVBitRate() const override { return _bVBitRate; }
    bool bABitRate() const override { return _bABitRate; }

    // The lists (arrays by export setting key) and the values to show; empty ones change nothing.
    void setOutputBoxListAryValue(const QVariantMap& lists) override;
    void setOutPutBoxValue(const QVariantMap& values) override;
    // The particular rows' rules; run after filling, after "Default" and after every change.
    void exportParameterSpecialShow() override;
    // The eight values (custom ones with " fps" or " kbps").
    QVariantMap getSetting() const override;
    void freshEstimatedSize();
    // The modal run: ended by stopModal (the delegate's quitAdvancedSetting), then ordered out.
    int runModal() override { return exec(); }
    void stopModal(int code) override { done(code); }
    void orderOut() override { hide(); }

    // Custom values (Formats page).
    void saveCustomParameter() override;
    void setHiddenCustomParameter();
    void customVideoResolution() override;
    void customVideoFrameRate() override;
    void customVideoBitRate() override;
    void customAudioBitRate() override;
    void customWindowFrameWidth(bool wide);

    // Actions.
    void acceptSetting();
    void cancelSetting();
    void useDefaultSetting();
    void customParamer();
    void popupButtonSelectionDidChanged(QComboBox* popUp);

    // The controls, for the export window and tests.
    QComboBox* popUp(const QString& key) const { return _popUps.value(key); }
    QLabel* caption(const QString& key) const { return _captions.value(key); }
    QLineEdit* widthField() const { return _txtWidth; }
    QLineEdit* heightField() const { return _txtHeight; }
    QWidget* resolutionGroup() const { return _resolutionGroup; }
    QLineEdit* frameRateField() const { return _txtFrameRate; }
    QLineEdit* videoBitRateField() const { return _txtVideoBitRate; }
    QLineEdit* audioBitRateField() const { return _txtAudioBitRate; }
    QLabel* estimatedSizeLabel() const { return _lblEstimatedSize; }
    MyCustomButton* defaultButton() const { return _btnDefault; }
    MyCustomButton* okButton() const { return _btnOK; }
    MyCustomButton* cancelButton() const { return _btnCancel; }
    bool isCustomInUse() const { return _bCustomInUse; }
    bool hasParameterError() const { return _bParameterError; }
    // The localised title of the item that stands for a custom value.
    static QString customTitle();

    // Escape.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One custom value: its pop-up key, field, unit label, unit, typing limit and final minimum.
    struct CustomEntry {
        QString key;
        QLineEdit* field;
        QLabel* unitLabel;
        QString unit;
        int maxValue;
        int minValue;
        bool* listed;
        QString* remembered;
    };

    void buildWindow();
    void makeLongCaptionsTall();
    void layOutBottom(int width);
    void fillPopUp(const QString& key, const QStringList& items);
    QString title(const QString& key) const;
    QStringList listedItems(const QString& key) const;
    void addCustomMenuItem(const QString& key);
    void removeCustomMenuItem(const QString& key);
    bool showsCustom(const QString& key) const;
    void popUpActivated(const QString& key, int index);
    void formatsRowsZeroAndOneAddCustom(const QSet<QString>& customShown);
    void formatsRowTenDropsALargeSize();
    void hideCustomEntries();
    void updatePageValue();
    void updateCustomInUse();

    // Custom entries.
    CustomEntry* entryFor(const QString& key);
    CustomEntry* entryOfField(QObject* field);
    bool isEntryShown(const QString& key) const;
    void showEntry(const QString& key, bool shown);
    void openNumberEntry(CustomEntry& entry);
    QString resolutionText() const;
    QString defaultNumber(const QString& key) const;
    void controlTextDidBeginEditing(QLineEdit* field);
    void controlTextDidChange(QLineEdit* field);
    void controlTextDidEndEditing(QLineEdit* field);
    bool checkFinalValue(QLineEdit* field);
    bool isFinalResolution() const;
    void restoreStartText(QLineEdit* field);

    AdvancedSettingDelegate* _delegate = nullptr;
    // Each custom field's text when its editing began (the resolution pair as width "*" height).
    QMap<QLineEdit*, QString> _beginEditing;
    bool _bParameterError = false;
    QVariantMap _exportParameter;
    QVariantMap _defaultParameter;
    QString _strResolution;
    QString _strFrameRate;
    QString _strVideoBitRate;
    QString _strAudioBitRate;
    bool _exportForiPodiPhone = false;
    bool _exportForApple = true;
    bool _bCustomInUse = false;
    bool _bResolution = true;
    bool _bFrameRate = true;
    bool _bVBitRate = true;
    bool _bABitRate = true;

    QMap<QString, QComboBox*> _popUps;
    QMap<QString, QLabel*> _captions;
    QWidget* _resolutionGroup;
    QLineEdit* _txtWidth;
    QLineEdit* _txtHeight;
    QLineEdit* _txtFrameRate;
    QLineEdit* _txtVideoBitRate;
    QLineEdit* _txtAudioBitRate;
    QLabel* _lblFrameRateUnit;
    QLabel* _lblVideoBitRateUnit;
    QLabel* _lblAudioBitRateUnit;
    QLabel* _lblEstimatedSize;
    MyCustomButton* _btnDefault;
    MyCustomButton* _btnOK;
    MyCustomButton* _btnCancel;
    QList<CustomEntry> _numberEntries;
};
