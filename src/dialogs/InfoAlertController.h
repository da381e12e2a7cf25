// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QPointer>

class QAbstractButton;
class QAbstractScrollArea;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QVariantAnimation;
class UrlLabel;

// The editor's own alert: an icon, a message that may run over many lines, an informative
// text, a details toggle over a collapsible scrolling text (the files that failed to load,
// say), a link to the support pages and up to two buttons. The default button answers 1,
// the alternate button 0; Enter presses the default button, and Escape or closing the window
// answers 0, so an alert without buttons can still be closed.
//
// It runs as an application-modal panel (runAlertPanel, which waits for the answer) or as a
// sheet on a window (runAlertSheet, which does not). One shared alert serves the program; a
// request made while it is on screen gets a window of its own, so an alert on screen is never
// refilled under the user's eyes. Widgets are made and filled on the main thread only; the
// class methods may be called from any thread.
class InfoAlertController : public QDialog {
    Q_OBJECT
public:
    // The answers of the two buttons.
    enum ReturnCode { AlternateReturn = 0, DefaultReturn = 1 };

    // What the alert says: the message, the smaller informative text, the details and the
    // title of the toggle that shows them, the two buttons' titles and the support link's
    // text. An empty text leaves its part out.
    struct Texts {
        QString message{};
        QString informative{};
        QString details{};
        QString detailsButton{};
        QString defaultButton{};
        QString alternateButton{};
        QString supportLink{};
    };

    explicit InfoAlertController(QWidget* parent = nullptr);

    // The shared alert, made on first use on the main thread (a caller on another thread
    // waits for it).
    static InfoAlertController* sharedAlertController();

    // Centres the alert, collapses its details, fills it, runs it modally for the whole
    // program and answers the code of the button pressed. From a thread other than the main
    // thread the caller waits until the user has answered.
    static int runAlertPanel(const Texts& texts);
    // The same as a sheet on the window of `parentWindow`; returns once the sheet is up, with
    // the code of the alert's previous answer (callers that need the answer use the panel).
    static int runAlertSheet(const Texts& texts, QWidget* parentWindow);

    // Fills every text and button; empty button titles hide their buttons, and without a
    // details text the details toggle is hidden and its row taken out of the window. The support text
    // shows as a link to the product's support page; without a text, or without a configured
    // support page, there is no link.
    void setAlertPanelMessage(const Texts& texts);
    // Fits the window to the message: it grows (or shrinks) by the difference between the
    // height the message needs and its field's height, keeping its top edge; what lies below
    // the message keeps its distance to the bottom. The field never makes the window taller
    // than the screen: a longer message scrolls.
    void layoutByMsg();
    // Shows or hides the details (animated) and the support link, growing or shrinking the
    // window by their height and keeping its top edge; nothing when already so.
    void setShowDetails(bool show);
    void setShowSupportLink(bool show);
    bool showsDetails() const { return _detailsShown; }
    bool showsSupportLink() const { return _supportLinkShown; }
    // The details toggle is shown (there are details to show).
    bool offersDetails() const { return _detailsOffered; }

    // Begins the alert as a sheet on the window of `parentWindow`.
    void beginSheetForWindow(QWidget* parentWindow);

    int returnCode() const { return _nReturnCode; }
    void setReturnCode(int code) { _nReturnCode = code; }

    QLabel* txtMessage() const { return _txtMessage; }
    QLabel* txtInformative() const { return _txtInformative; }
    QLabel* txtShowDetails() const { return _txtShowDetails; }
    QLabel* imgvInfoTypeIcon() const { return _imgvInfoTypeIcon; }
    // The details text view scrolls itself: it is its own container.
    QAbstractScrollArea* scrvDetailsContainer() const { return _scrvDetailsContainer; }
    QPlainTextEdit* textvDetails() const { return _textvDetails; }
    UrlLabel* supportLink() const { return _urlSupportLink; }
    QAbstractButton* btnShowDetails() const { return _btnShowDetails; }
    QPushButton* btnFirst() const { return _btnFirst; }
    QPushButton* btnSecond() const { return _btnSecond; }

public slots:
    // The details toggle's action: shows the details when the toggle is on.
    void showDetails(QAbstractButton* sender);
    // Both buttons' action: the sender's tag becomes the return code and the alert closes
    // with it (ending the sheet, or the modal run).
    void returnAction(QAbstractButton* sender);
    // Escape and the window's close box answer 0.
    void reject() override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The alert that serves a request made now (main thread): the shared one, or a window of
    // its own while the shared one is on screen.
    static InfoAlertController* alertForRequest();
    void prepare(const Texts& texts);
    void buildWidgets();
    // Places every widget for the window's current height: the message and what follows it
    // from the top, the support link and the buttons from the bottom.
    void relayout();
    // The window's height with the current message field, details and link.
    int fittedHeight() const;
    void setWindowHeight(int height);
    // Ends a running details animation at its end state.
    void finishDetailsAnimation();
    // Shows or hides the details toggle with its row.
    void setOffersDetails(bool offer);
    int maxMessageHeight() const;

    QLabel* _txtMessage = nullptr;
    QScrollArea* _messageScroller = nullptr;
    QLabel* _txtInformative = nullptr;
    QLabel* _txtShowDetails = nullptr;
    QLabel* _imgvInfoTypeIcon = nullptr;
    QAbstractScrollArea* _scrvDetailsContainer = nullptr;
    QPlainTextEdit* _textvDetails = nullptr;
    UrlLabel* _urlSupportLink = nullptr;
    QAbstractButton* _btnShowDetails = nullptr;
    QPushButton* _btnFirst = nullptr;
    QPushButton* _btnSecond = nullptr;
    QPointer<QVariantAnimation> _detailsAnimation;

    int _nReturnCode = AlternateReturn;
    int _messageHeight;
    bool _detailsOffered = true;
    bool _detailsShown = false;
    bool _supportLinkShown = false;
};
