// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/ExportPage.h"
#include "export/ExportSizePage.h"
#include "sharing/ShareAuthorization.h"

#include <QStringList>
#include <QWidget>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;
class YoutubePageDelegate;

// The Share window's YouTube page: the sign-in (ShareAuthorization with the YouTube
// parameters) and its tip, the account box with the remembered names ("YoutubeAccountKey",
// the last typed one in "YoutubeAccountNameKey") and Remove, title, description and tags
// with their UTF-8 byte limits (100, 5000, 30), the category pop-up and its refresh button,
// the private and message boxes, the quality slider. There is no password: the sign-in's
// token is what the upload uses.
class YoutubePageViewController : public QWidget, public ExportPage, public ExportSizePage {
    Q_OBJECT
public:
    static constexpr int kPageWidth = 620;
    static constexpr int kPageHeight = 410;
    static constexpr int kTitleLimit = 100;
    static constexpr int kDescriptionLimit = 5000;
    static constexpr int kTagsLimit = 30;

    explicit YoutubePageViewController(const sharing::OAuthEndpoints& endpoints = sharing::OAuthEndpoints::fromSettings(
                                           sharing::SignInParameters::youtube().settingsPrefix),
                                       QWidget* parent = nullptr);
    ~YoutubePageViewController() override;

    void setDelegate(YoutubePageDelegate* delegate) { _delegate = delegate; }
    sharing::ShareAuthorization& authorization() { return *_authorization; }

    // ExportPage.
    QWidget* pageView() override { return this; }
    // A category is there and the account is signed in.
    bool isCanStartExport() const override;
    bool isAuthorized() const override { return _authorization->isAuthorized(); }
    bool canSignIn() const override { return !isSignInNotSetUp(); }
    void signIn() override { addAccount(); }
    void enablePage(bool enable) override;

    // ExportSizePage.
    MediaParameter getEncodeParam() const override;
    QString getOutputFullPath() const override { return {}; }
    double estimatedSize() const override { return _estimatedSize; }
    void setEstimatedSize(double megabytes) override { _estimatedSize = megabytes; }
    ExportRequest::DVD getDVDParam() const override { return {}; }

    // The account, title, description, tags (trimmed; one character c becomes
    // "c_Video Editor"), privacy, the two message choices and the category's term.
    ExportRequest::Upload getUploadParam() const override;
    bool isVideoCategoryEmpty() const;
    // The site's video categories: each term, with its label at the same index.
    struct Categories {
        QStringList labels;
        QStringList terms;
    };
    // Fills the category pop-up (a missing label shows the term), keeping the selected title
    // when the new list has it, else selecting the first item.
    void setYoutubeVideoCategory(const Categories& categories);
    // A category fetch ended (with or without a list): the refresh button works again.
    void categoryFetchEnded();
    // The account box gets the last typed name; title, description and tags are emptied.
    void useDefaultParameter();
    // The sign-in button: signs in, or out when signed in.
    void addAccount();
    // Removes the account box's name from the remembered ones.
    void deleteAccount();
    // The refresh button: asks the window for the list while the pop-up is empty.
    void flushVideoCategory();
    // The sign-in button's title and the tip by the sign-in state; without a client id (and
    // not signed in) the tip says that sign-in is not set up and the button is off.
    void flushAuthorBtn();
    bool isSignInNotSetUp() const;

    // Controls, for tests and pictures.
    QPushButton* signInButton() const { return _btnAdd; }
    QPushButton* removeButton() const { return _btnDelete; }
    QComboBox* accountBox() const { return _cbxAccount; }
    QLineEdit* titleField() const { return _edtVideoTitle; }
    QPlainTextEdit* descriptionField() const { return _edtVideoDescription; }
    QLineEdit* tagsField() const { return _edtVideoTags; }
    QComboBox* categoryPopUp() const { return _popCategory; }
    QPushButton* refreshCategoryButton() const { return _btnRefreshCategory; }
    QCheckBox* privateCheckBox() const { return _chkMakePersonal; }
    QCheckBox* twitterCheckBox() const { return _chkSendTwitterMsg; }
    QCheckBox* facebookCheckBox() const { return _chkSendFacebookMsg; }
    QSlider* qualitySlider() const { return _sliderQuality; }
    QLabel* signInTip() const { return _lblVerifyingInternetConnectionTip; }

protected:
    // A page shown with an empty category pop-up asks for the list.
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void accountTextChanged(const QString& text);
    void refreshRemoveButton();
    void limitDescription();

    std::unique_ptr<sharing::ShareAuthorization> _authorization;
    YoutubePageDelegate* _delegate = nullptr;
    QStringList _arrAccounts;
    double _estimatedSize = 0;
    QLabel* _lblVerifyingInternetConnectionTip;
    QComboBox* _cbxAccount;
    QPushButton* _btnDelete;
    QPushButton* _btnAdd;
    QLineEdit* _edtVideoTitle;
    QPlainTextEdit* _edtVideoDescription;
    QLineEdit* _edtVideoTags;
    QComboBox* _popCategory;
    QPushButton* _btnRefreshCategory;
    QCheckBox* _chkMakePersonal;
    QCheckBox* _chkSendTwitterMsg;
    QCheckBox* _chkSendFacebookMsg;
    QSlider* _sliderQuality;
};
