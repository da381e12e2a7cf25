// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/ExportPage.h"
#include "export/ExportSizePage.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class CustomPopUpButton;
class DiscDrive;
class DiscPageDelegate;
class DVDCapacityView;
class QCheckBox;
class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QTableWidget;

// The Share window's DVD page: the burner, its speed and the disc type; which outputs to make
// (a burnt disc, a VIDEO_TS folder, a .dvdmedia package, an ISO image) and where; the disc
// label, the TV standard (directly or from a sheet of countries), the quality and the aspect.
// It follows the drives of the drive monitor, shows the disc in the chosen one, and compares
// the estimate with the room in a capacity bar: the disc's free space when burning, the chosen
// disc type's size (DVD 4,700 MB, DVD DL 8,500 MB) for the file outputs. Sizes are bytes,
// shown and compared in megabytes of 1,000,000 like the estimate. Main thread only.
class DVDPageViewController : public QWidget, public ExportPage, public ExportSizePage {
    Q_OBJECT
public:
    static constexpr int kPageWidth = 620;
    static constexpr int kPageHeight = 410;
    // Output types, in the order of the output-type pop-up.
    enum OutputType { BurnOutput, FolderOutput, ISOOutput, MediaOutput };
    // Disc types, in the order of the disc-type pop-up.
    enum DiscType { SingleLayerDisc, DoubleLayerDisc };

    explicit DVDPageViewController(QWidget* parent = nullptr);
    ~DVDPageViewController() override;

    void setDelegate(DiscPageDelegate* delegate) { _delegate = delegate; }
    DiscPageDelegate* delegate() const { return _delegate; }
    // Characters refused in the disc label (default: the "DVDNameInvalidCharaterSet" setting).
    void setDvdNameInvalidCharaterSet(const QString& characters) { _dvdNameInvalidCharaterSet = characters; }

    // ExportPage.
    QWidget* pageView() override { return this; }
    bool isCanStartExport() const override;
    void finishEdit() override;
    void setListenDeviceMediaStatusNotification(bool listen) override;
    bool listenDeviceMediaStatusNotification() const { return _listenDeviceMediaStatusNotification; }
    void deviceMediaStatusChanged() override;
    bool isCanExport() override;
    QString makeOutputFolderWritable() const override;
    bool makeSureOutputFolderExist() override;

    // ExportSizePage.
    MediaParameter getEncodeParam() const override { return {}; }
    QString getOutputFullPath() const override { return {}; }
    double estimatedSize() const override { return _estimatedSize; }
    void setEstimatedSize(double megabytes) override;
    ExportRequest::DVD getDVDParam() const override;

    // Burn on, file outputs off, the saved output folders and the default label.
    void useDefaultValue();
    // Makes `type` the one output, showing its pane.
    void selectOutputType(OutputType type);
    // The selected drive (null when none is, or the list disagrees with the pop-up).
    DiscDrive* selectedDevice() const;
    // The speed of a speed pop-up title: -1 for the fastest, else its number.
    static int speedOfTitle(const QString& title, const QString& maxSpeedTitle);
    // Whether the label holds a refused character or a Japanese or Chinese one.
    bool isRefusedLabel(const QString& label) const;
    // `label` cut to at most 31 bytes of UTF-8, never splitting a character.
    static QString shortenedLabel(const QString& label);
    // The country sheet's rows (84 countries, in the order of their shown names), and whether
    // a row's country uses NTSC (19 do).
    static const QStringList& countries();
    static bool isNTSCCountry(int row);
    // The folder the outputs go to unless the user chose another.
    static QString defaultOutputFolder();

    // Controls, for the Share window's tests and pictures.
    QCheckBox* burnCheckBox() const { return _chkBurningDVD; }
    QCheckBox* folderCheckBox() const { return _chkSaveAsDVDFolder; }
    QCheckBox* mediaCheckBox() const { return _chkSaveAsDVDMedia; }
    QCheckBox* isoCheckBox() const { return _chkSaveAsISO; }
    QLineEdit* folderPathField() const { return _edtDVDFolderPath; }
    QLineEdit* mediaPathField() const { return _edtDVDMediaPath; }
    QLineEdit* isoPathField() const { return _edtISOPath; }
    QComboBox* devicePopUp() const { return _popBurningDevice; }
    QComboBox* speedPopUp() const { return _popBurningSpeed; }
    QComboBox* discTypePopUp() const { return _popDiscType; }
    QComboBox* outputTypePopUp() const { return _exportTypePop; }
    CustomPopUpButton* outputFolderPopUp() const { return _popExportOutput; }
    QComboBox* tvSystemPopUp() const { return _rgpTVSystem; }
    QComboBox* aspectPopUp() const { return _popExportRatio; }
    QSlider* qualitySlider() const { return _exportQualitySlider; }
    QLineEdit* labelField() const { return _edtDVDName; }
    QLabel* deviceTip() const { return _lblBurningDeviceTips; }
    QLabel* discState() const { return _lblDiscState; }
    QLabel* capacityLabel() const { return _lblCapacity; }
    DVDCapacityView* capacityView() const { return _capacityView; }
    QLabel* sizeStatus() const { return _lblBurnSizeStatue; }
    QLabel* estimatedTotalSize() const { return _lblBurnEstimatedSize; }
    QLabel* freeSpaceSize() const { return _lblBurnFreeSpaceSize; }
    QLabel* doubleLayerWarning() const { return _lblBurnSpaceMoreThanD9; }
    QLabel* estimatedSizeLabel() const { return _lblEstimatedSize; }
    QWidget* burnPane() const { return _dvdSettingPage; }
    QWidget* filePane() const { return _localSettingPage; }
    QPushButton* helpButton() const { return _tvstandardHelp; }
    QDialog* countrySheet() const { return _wndContries; }
    QTableWidget* countryTable() const { return _tbViewCountries; }

    // The country sheet: shown on the page's window; done (a double click on a row, or the
    // button) sets the TV standard of the selected country.
    void helpDown();
    void helpDoneDown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPage();
    void buildBurnPane();
    void buildFilePane();
    void buildCapacity();
    void buildLabelAndVideo();
    void buildCountrySheet();
    QLabel* addLabel(QWidget* parent, const QString& text, const QRect& frame, bool caption = true);
    void fillSpeedPopUp();
    void buildOutputFolderMenu();
    void showPane(QWidget* pane);
    void burningDVD();
    void saveAsChanged();
    void selectDVDDevice();
    void deviceAppeared(DiscDrive* drive);
    void deviceDisappeared(DiscDrive* drive);
    void driveStatusChanged(DiscDrive* drive);
    void resynchroniseDevices();
    void logDiscInsertAndOutMsg(const DiscDrive* drive);
    void freshCanExportState();
    void freshDVDCapacity();
    static double doubleLayerMegabytes();
    bool isOverDoubleLayer() const;
    double selectedDiscFreeMegabytes() const;
    // What the estimate is measured against: the free space of the disc in the chosen drive
    // when burning, else the size of the chosen disc type.
    double capacityMegabytes() const;
    void estimateInputsChanged();
    // Output folder.
    void outputFolderActivated(int index);
    void setOutputPathValue(const QString& folder);
    void selectOthersOutputFolder();
    void setUserFolderItem(const QString& folder);
    QLineEdit* pathFieldOf(OutputType type) const;
    QString preferenceKeyOf(OutputType type) const;
    // Disc label.
    void labelEdited(const QString& text);
    void labelEditingFinished();
    void refuseLabel();
    void showAlert(const QString& title);

    DiscPageDelegate* _delegate = nullptr;
    QString _dvdNameInvalidCharaterSet;
    QString _textOldString;
    QList<QPointer<DiscDrive>> _arrDVDDeviceList;
    double _estimatedSize = 0;
    bool _listenDeviceMediaStatusNotification = false;
    bool _discInLogged = false;  // the insert/eject log's state: a disc has been seen going in
    QString _userFolder;
    bool _refusing = false;

    QWidget* _dvdSettingPage;
    QWidget* _localSettingPage;
    QCheckBox* _chkBurningDVD;
    QComboBox* _popBurningDevice;
    QLabel* _lblBurningDeviceTips;
    QComboBox* _popBurningSpeed;
    QComboBox* _popDiscType;
    QLabel* _lblDiscState;
    QList<QLabel*> _burnLabels;
    QCheckBox* _chkSaveAsDVDFolder;
    QCheckBox* _chkSaveAsDVDMedia;
    QCheckBox* _chkSaveAsISO;
    QLineEdit* _edtDVDFolderPath;
    QLineEdit* _edtDVDMediaPath;
    QLineEdit* _edtISOPath;
    QPushButton* _btnSelectDVDFolderPath;
    QPushButton* _btnSelectDVDMediaPath;
    QPushButton* _btnSelectISOPath;
    QComboBox* _exportTypePop;
    CustomPopUpButton* _popExportOutput;
    QLabel* _lblCapacity;
    DVDCapacityView* _capacityView;
    QLabel* _lblBurnEstimatedSize;
    QLabel* _lblBurnFreeSpaceSize;
    QLabel* _lblBurnSizeStatue;
    QLabel* _lblBurnSpaceMoreThanD9;
    QLabel* _lblEstimatedSize;
    QLineEdit* _edtDVDName;
    QComboBox* _rgpTVSystem;
    QSlider* _exportQualitySlider;
    QComboBox* _popExportRatio;
    QPushButton* _tvstandardHelp;
    QLabel* _lblTip;
    QDialog* _wndContries;
    QTableWidget* _tbViewCountries;
    QLabel* _lblDvdHelperInfo;
};
