// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/ExportPage.h"
#include "export/ExportSizePage.h"
#include "export/ExportTypeListDelegate.h"

#include <QList>
#include <QString>
#include <QVariantMap>
#include <QWidget>

#include <cstdint>

class CustomPopUpButton;
class ExportTypeListView;
class FormatPageDelegate;
class QComboBox;
class QLabel;
class PathField;
class QLineEdit;
class MyCustomButton;
class QScrollArea;
class SuspensionWindow;

// The Formats page (page type 'vide', the profiles of "ListData") and the Devices page ('dev ',
// "EquipmentData") of the export window: the chosen profile's picture, name and eight encoding
// values with their summaries, the output file's name and folder, and the estimated size the
// window computes. Profiles are chosen from a floating list (the Formats page's row 13 only
// through its sub-list, which opens beside it) or from the format pop-up.
class FormatPageViewController : public QWidget,
                                 public ExportPage,
                                 public ExportSizePage,
                                 public ExportTypeListDelegate {
    Q_OBJECT
public:
    static constexpr uint32_t kFormatType = 0x76696465;   // 'vide'
    static constexpr uint32_t kDevicesType = 0x64657620;  // 'dev '
    static constexpr int kPageWidth = 620;
    static constexpr int kPageHeight = 330;
    static constexpr int kListWidth = 298;
    static constexpr int kListHeight = 340;
    static constexpr int kSonListWidth = 250;
    static constexpr int kSonListRow = 13;

    // Keys of the choice dictionary.
    static const QString MainListChooseKey;
    static const QString SonListChooseKey;
    static const QString IPhoneListChooseKey;

    explicit FormatPageViewController(QWidget* parent = nullptr);
    ~FormatPageViewController() override;

    // 'vide' or 'dev ': the page's profiles, output folder and preference key.
    void setFormatType(uint32_t type);
    uint32_t formatType() const { return _nFormatType; }
    // The profile list ("ListDataForType.plist"): builds the lists and the format pop-up.
    void setFormatList(const QVariantMap& list);
    const QVariantMap& formatList() const { return _dicFormatList; }

    // ExportSizePage: the media record of the shown values (zero without a profile list),
    // the output file, the estimate shown.
    MediaParameter getEncodeParam() const override;
    QString getOutputFullPath() const override;
    double estimatedSize() const override { return _dEstimatedSize; }
    void setEstimatedSize(double megabytes) override;
    ExportRequest::DVD getDVDParam() const override { return {}; }
    // The record of eight display strings, as the advanced settings show them.
    MediaParameter mediaParameter(const QString& videoCodec, const QString& resolution, const QString& frameRate,
                                  const QString& bitrate, const QString& audioCodec, const QString& channel,
                                  const QString& sampleRate, const QString& audioBitrate) const;

    // ExportPage.
    QWidget* pageView() override { return this; }
    // Whether a usable profile is chosen (none without a profile list).
    bool isCanStartExport() const override;
    // Ends editing of the file name (its rules applied) and selects the whole name.
    void finishEdit() override;

    // The output folder falls back to the default one (not made yet) when the chosen one is
    // missing or not writable.
    void checkOutputFolder();
    // The same, and the folder made (an export writes into it); false when that fails. A
    // message when the folder exists but cannot be written to.
    bool makeSureOutputFolderExist() override;
    QString makeOutputFolderWritable() const override;
    QString outputFolder() const;
    static QString defaultOutputFolder();

    // The eight values shown (keys of ExportKeys.h), and showing a new set of them.
    void setOutPutBoxValue(const QVariantMap& values);
    QVariantMap currentParameter() const;
    // The chosen main row's defaults and entries.
    QVariantMap defaultParameter() const;
    QVariant getFormatInfosForKey(const QString& key) const;
    QVariantMap exportParameter() const { return _dicExportParameter; }
    QString getCurrentFormatName() const;

    QString invalidCharaterSet() const { return _strInvalidCharaterSet; }
    void setInvalidCharaterSet(const QString& characters) { _strInvalidCharaterSet = characters; }
    FormatPageDelegate* delegate() const { return _delegate; }
    void setDelegate(FormatPageDelegate* delegate) { _delegate = delegate; }

    // Actions of the page's controls.
    void showFormatList();
    void showExtraSetting();
    void chooseFormatItem(int index);
    void SelectMoviesOutputFolder();
    void SelectDocumentsOutputFolder();
    void SelectDownloadsOutputFolder();
    void SelectDesktopOutputFolder();
    void SelectOthersOutputFolder();
    void SelectUsersOutputFolder();
    void orderOutAllListWnd();
    void orderOutSonListWnd();

    // ExportTypeListDelegate.
    void moveToItem(int y, std::optional<int> pointY) override;
    void choosItem(int index, bool sonList) override;

    // The controls, for the window and for tests.
    QLineEdit* fileNameField() const { return _txtFileName; }
    PathField* folderField() const { return _txtOutputFolder; }
    CustomPopUpButton* folderPopUp() const { return _popOutputFolder; }
    MyCustomButton* formatButton() const { return _btnFormat; }
    QComboBox* formatPopUp() const { return _popFormat; }
    MyCustomButton* configButton() const { return _btnConfig; }
    QLabel* estimatedSizeLabel() const { return _lblEstimatedSize; }
    QLabel* videoSummaryLabel() const { return _lblVideoSummary; }
    QLabel* audioSummaryLabel() const { return _lblAudioSummary; }
    QLabel* formatPicture() const { return _imgFormat; }
    QString formatPictureName() const { return _strPictureName; }
    SuspensionWindow* mainListWindow() const { return _mainListWnd; }
    SuspensionWindow* sonListWindow() const { return _sonListWnd; }
    ExportTypeListView* mainListView() const { return _formatListView; }
    ExportTypeListView* sonListView() const { return _sonListView; }
    QScrollArea* listScrollView() const { return _scrollView; }
    // The row views of the list the page shows (Formats: main list; Devices: device list).
    const QList<ExportTypeListView*>& rowViews() const;
    const QList<ExportTypeListView*>& sonRowViews() const { return _arrSonRows; }

    // The output-folder menu's items, by their data.
    enum FolderTag { MoviesTag = 1, DocumentsTag, DownloadsTag, DesktopTag, OthersTag, UsersTag };

private:
    void buildPage();
    QLabel* addLabel(const QString& text, const QRect& frame, bool caption = false);
    QWidget* newListContainer();
    QVariantList rows() const;     // the page's profile rows
    QVariantList sonRows() const;  // row 13's sub-list (Formats page)
    QVariantMap mainRow() const;
    QVariantMap chosenRow() const;  // the sub-list row while row 13 is chosen
    int choice(const QString& key) const;

    // Lists.
    void buildLists();
    ExportTypeListView* buildList(const QVariantList& rows, QList<ExportTypeListView*>& views, bool sonList);
    void clearLists();
    void showChoice();
    void setChosenMarks(bool chosen);
    void highlight(QList<ExportTypeListView*>& views, int& last, int index);
    void showSonListWindow(int pointY);
    void scrollToChosenRow();

    // Output folder.
    void buildFolderMenu();
    void flushFolderMenu();
    void setUserFolderItem(const QString& folder);
    void folderMenuActivated(int index);
    void setFolderField(const QString& folder);
    QString folderPreferenceKey() const;

    // File name.
    void fileNameEdited(const QString& text);
    void fileNameEditingFinished();
    void alertInvalidFileName();
    bool isValidFileName(const QString& text) const;

    QLineEdit* _txtFileName;
    PathField* _txtOutputFolder;
    CustomPopUpButton* _popOutputFolder;
    QMap<QString, QLabel*> _valueLabels;  // by setting key
    QLabel* _lblEstimatedSize;
    QLabel* _lblVideoSummary;
    QLabel* _lblAudioSummary;
    MyCustomButton* _btnConfig;
    MyCustomButton* _btnFormat;
    QComboBox* _popFormat;
    QLabel* _imgFormat;
    QString _strPictureName;
    FormatPageDelegate* _delegate = nullptr;
    QScrollArea* _scrollView = nullptr;
    ExportTypeListView* _formatListView = nullptr;  // the Formats or Devices column
    ExportTypeListView* _sonListView = nullptr;
    QWidget* _listContainerView;
    QList<ExportTypeListView*> _arrMainRows;
    QList<ExportTypeListView*> _arrSonRows;
    QList<ExportTypeListView*> _arrDeviceRows;
    QVariantMap _dicFormatList;
    QVariantMap _dicExportParameter;
    SuspensionWindow* _sonListWnd = nullptr;
    SuspensionWindow* _mainListWnd = nullptr;
    uint32_t _nFormatType = 0;
    bool _bIsFormatPage = true;
    QString _strFileNameBeforeEdit;
    QString _strFileName;  // the last accepted name
    bool _bEditingFileName = false;
    QString _strInvalidCharaterSet;
    double _dEstimatedSize = 0;
    QString _strUserFolder;
    int _nLastSonHighlight = -1;
    int _nLastMainHighlight = -1;
    int _nLastDeviceHighlight = -1;
};
