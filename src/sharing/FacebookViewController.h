// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/ExportPage.h"
#include "export/ExportSizePage.h"
#include "sharing/ShareAuthorization.h"

#include <QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSlider;

// The Share window's Facebook page: the sign-in (ShareAuthorization with the Facebook
// parameters) with its button and tip, the title and description with their UTF-8 byte
// limits (100, 5000) and the quality slider. The provider's sign-in page, wider than the
// sheet, is scrolled a third of the way to the right once it has loaded.
class FacebookViewController : public QWidget, public ExportPage, public ExportSizePage {
    Q_OBJECT
public:
    static constexpr int kPageWidth = 620;
    static constexpr int kPageHeight = 410;
    static constexpr int kTitleLimit = 100;
    static constexpr int kDescriptionLimit = 5000;

    explicit FacebookViewController(const sharing::OAuthEndpoints& endpoints = sharing::OAuthEndpoints::fromSettings(
                                        sharing::SignInParameters::facebook().settingsPrefix),
                                    QWidget* parent = nullptr);
    ~FacebookViewController() override;

    sharing::ShareAuthorization& authorization() { return *_authorization; }

    // ExportPage.
    QWidget* pageView() override { return this; }
    // Signed in.
    bool isCanStartExport() const override { return isAuthorized(); }
    bool isAuthorized() const override { return _authorization->isAuthorized(); }
    bool canSignIn() const override { return !isSignInNotSetUp(); }
    void signIn() override { authodFacebook(); }
    // The title and description follow `enable`; the sign-in tip shows while they are off or
    // no account is signed in (it says why Upload is off).
    void enablePage(bool enable) override;

    // ExportSizePage.
    MediaParameter getEncodeParam() const override;
    QString getOutputFullPath() const override { return {}; }
    double estimatedSize() const override { return _estimatedSize; }
    void setEstimatedSize(double megabytes) override { _estimatedSize = megabytes; }
    ExportRequest::DVD getDVDParam() const override { return {}; }

    // The title (as typed; "My Video" when it holds only blanks and tabs) and the
    // description.
    ExportRequest::Upload getUploadParam() const override;
    // The sign-in button: signs in, or out when signed in.
    void authodFacebook();
    // The sign-in button's title and the tip by the sign-in state; without a client id (and
    // not signed in) the tip says that sign-in is not set up and the button is off.
    void flushAuthorStatus();
    bool isSignInNotSetUp() const;
    // Scrolls the sign-in sheet's page a third of its extra width to the right.
    void webViewDidFinishLoadForFrame();

    QPushButton* signInButton() const { return _btnSignIn; }
    QLineEdit* titleField() const { return _edtFacebookTitle; }
    QPlainTextEdit* descriptionField() const { return _edtFacebookDescription; }
    QSlider* qualitySlider() const { return _slideQuality; }
    QLabel* signInTip() const { return _lblFacebookSignStatus; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildControls();
    void limitDescription();

    std::unique_ptr<sharing::ShareAuthorization> _authorization;
    double _estimatedSize = 0;
    QLabel* _lblFacebookSignStatus;
    QPushButton* _btnSignIn;
    QLineEdit* _edtFacebookTitle;
    QPlainTextEdit* _edtFacebookDescription;
    QSlider* _slideQuality;
};
