// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

class QLabel;
class MyCustomButton;
class UrlTextField;

// The About box: product name, brand, version, copyright, an introduction and a link to the
// home page, in one of two looks chosen by the application setting "BrandType" (0 the first,
// any other value the second). Each look is a background picture carrying its labels; the
// window takes the size of the look shown.
class AboutWndCtl : public QDialog {
    Q_OBJECT
public:
    explicit AboutWndCtl(QWidget* parent = nullptr);

    // Shows the About box, made on first use and brought to the front on later calls (the
    // entry point of the application menu), as a dialog of `owner`'s window (the main window),
    // which it stays above; a call without an owner keeps the one it has. Main thread.
    static AboutWndCtl& showAboutWindow(QWidget* owner = nullptr);

    // The version shown when the product information names none.
    static QString fallbackVersion() { return QStringLiteral("3.0.0.1"); }
    // The home page linked when the product information names none.
    static QString makerHomePage() { return QStringLiteral("https://www.quillmere.com/"); }

    // The look shown: true for the second brand's.
    bool showsSecondLook() const { return _showsSecondLook; }

    // First look.
    QLabel* backgroundView() const { return _bkImgView; }
    QLabel* productNameForTQ() const { return _lblProductNameForTQ; }
    QLabel* productBrand() const { return _lblProductBrand; }
    QLabel* productName() const { return _lblProductName; }
    QLabel* versionTip() const { return _lblVersionTip; }
    QLabel* copyRight() const { return _lblCopyRight; }
    QLabel* introduce() const { return _coIntroduce; }
    QLabel* linkTitle() const { return _linkTitle; }
    UrlTextField* homePageTip() const { return _lblHomePageTip; }
    MyCustomButton* homepageButton() const { return _btnHomepage; }
    // Second look.
    QLabel* backgroundViewForOmbrel() const { return _viewBkImgForOmbrel; }
    QLabel* versionTipForOmbrel() const { return _lblVersionTipForOmbrel; }
    QLabel* versionForOmbrel() const { return _lblVersionForOmbrel; }
    QLabel* copyrightForOmbrel() const { return _lblCopyrightForOmbrel; }

public slots:
    // Opens the home page in the browser (web links only).
    void clickHomepage();

private:
    void buildFirstLook();
    void buildSecondLook();
    void fillWindow();
    // Two lines for the link title when it is wider than its field in bold 12 points.
    void fitLinkTitle(const QString& title);

    bool _showsSecondLook = false;
    QLabel* _bkImgView;
    QLabel* _lblProductNameForTQ;
    QLabel* _lblProductBrand;
    QLabel* _lblProductName;
    QLabel* _lblVersionTip;
    QLabel* _lblCopyRight;
    QLabel* _coIntroduce;
    QLabel* _linkTitle;
    UrlTextField* _lblHomePageTip;
    MyCustomButton* _btnHomepage;
    QLabel* _viewBkImgForOmbrel;
    QLabel* _lblVersionTipForOmbrel;
    QLabel* _lblVersionForOmbrel;
    QLabel* _lblCopyrightForOmbrel;
};
