// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/ImportProgressWndController.h"

#include "dialogs/InfoAlertController.h"
#include "dialogs/WindowSheet.h"
#include "model/core/GlobalKeys.h"
#include "platform/Bundle.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtDebug>

namespace {

// The layout "ImportProgressWnd".
constexpr int kWidth = 420;
constexpr int kMargin = 20;
// 420 - 2 * 20 = 380 pixels. The label's fixed width and the eliding in setLoadingText() both use
// it, so that shortened lines fit the label.
constexpr int kTextWidth = kWidth - 2 * kMargin;

// The last component of a path, as a file list shows it ("b" for "/a/b/").
QString lastPathComponent(QString path)
{
    // The size test leaves a lone "/" in place, which then yields an empty name. A path without
    // any slash comes back whole, as lastIndexOf() gives -1 and mid() starts at 0.
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

// A reason as the alert shows it: a sentence of its own.
QString sentence(const QString& reason)
{
    // Expects a reason that is not empty and has no closing full stop: "no video track" becomes
    // "No video track.", while an empty one would become just ".".
    return reason.left(1).toUpper() + reason.mid(1) + QLatin1Char('.');
}

// endLoad() writes its entries under these keys and loadFailedDetails() reads them back, so both
// must use the same ones.
const QString kNameKey = QStringLiteral("name");
const QString kReasonKey = QStringLiteral("reason");

}  // namespace

ImportProgressWndController::ImportProgressWndController(const QVariant& owner, QWidget* parent)
    : QDialog(parent), _lblLoadingFile(new QLabel), _prgLoading(new QProgressBar),
      _btnCancelLoad(new QPushButton(platform::LocalizedString(QStringLiteral("Cancel"), QStringLiteral("Cancel"))))
{
    setFixedWidth(kWidth);
    // Plain text, so that a file name holding something like "<b>" is shown literally and not
    // taken as markup.
    _lblLoadingFile->setTextFormat(Qt::PlainText);
    _lblLoadingFile->setFixedWidth(kTextWidth);
    // Room for two lines, the count and the file name below it, even while only one is shown.
    _lblLoadingFile->setMinimumHeight(2 * _lblLoadingFile->fontMetrics().lineSpacing());
    _lblLoadingFile->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    _prgLoading->setRange(0, 1);
    _prgLoading->setTextVisible(false);
    // A push button in a QDialog is an auto-default button unless told otherwise, and Return could
    // then cancel the import.
    _btnCancelLoad->setAutoDefault(false);
    // Cancelling only passes the request on. The sheet stays up until the import reports its end
    // and endLoad() closes it.
    connect(_btnCancelLoad, &QPushButton::clicked, this, [this] {
        _btnCancelLoad->setEnabled(false);  // the import stops before its next file
        if (_cancelAction)
            _cancelAction();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(_btnCancelLoad);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    layout->setSpacing(12);
    layout->addWidget(_lblLoadingFile);
    layout->addWidget(_prgLoading);
    layout->addLayout(buttons);
    adjustSize();

    // The three observers share the owner given by the caller, and name this object last so that
    // the destructor can remove them together. Each handler goes through onMainThread() before
    // touching a widget.
    platform::NotificationCenter& centre = platform::NotificationCenter::defaultCenter();
    centre.addObserver(
        ImportFileDidStartNotification, owner, [this](const platform::Notification&) { mediaLoaderDidStartLoad(); },
        this);
    notice::ImportingFile.observe(
        owner, [this](const ImportProgress& progress) { mediaLoaderDidStartLoadFile(progress); }, this);
    notice::ImportFileDidEnd.observe(
        owner, [this](const ImportEnded& end) { mediaLoaderDidEndLoad(end); }, this);
}

ImportProgressWndController::~ImportProgressWndController()
{
    // The callbacks hold a bare pointer to this object, so they are removed before its members are
    // destroyed.
    platform::NotificationCenter::defaultCenter().removeObserversOf(this);
    _cancelAction = nullptr;
}

void ImportProgressWndController::setCancelLoadTarget(std::function<void()> action)
{
    // An empty function is ignored and the earlier action stays; this setter cannot clear it.
    if (action)
        _cancelAction = std::move(action);
}

void ImportProgressWndController::onMainThread(std::function<void()> work)
{
    // On the main thread the work is done before this returns; from another thread it is queued
    // and runs later, so it must capture its data by value. Queued work is dropped by Qt if this
    // object is destroyed first.
    if (platform::isMainThread())
        work();
    else
        QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}

void ImportProgressWndController::showSheet()
{
    // Sets everything up afresh, as an earlier import may have left the Cancel button disabled and
    // the bar at rest.
    setLoadingText(platform::LocalizedString(QStringLiteral("WillLoadFile"), QStringLiteral("Loading file...")));
    _btnCancelLoad->setEnabled(true);
    _prgLoading->setRange(0, 0);  // indeterminate: the bar runs
    if (_modalForWindow)
        WindowSheet::beginSheet(this, _modalForWindow);
    else
        qWarning() << "The import progress sheet has no window to cover";
}

void ImportProgressWndController::mediaLoaderDidStartLoad()
{
    onMainThread([this] { showSheet(); });
}

void ImportProgressWndController::mediaLoaderDidStartLoadFile(const ImportProgress& progress)
{
    // The text is built on the notifying thread and only the finished string crosses over. The
    // file name is filled in last, because a later arg() would replace a "%1" inside it.
    const QString loading = platform::LocalizedString(QStringLiteral("LoadingFiles"), QStringLiteral("Loading files"));
    // The import counts its files from 0; the sheet shows the first of two as 1/2.
    const QString text = QStringLiteral("%1(%2/%3):\n%4")
                             .arg(loading)
                             .arg(progress.index + 1)
                             .arg(progress.count)
                             .arg(progress.fileName);
    onMainThread([this, text] { setLoadingText(text); });
}

void ImportProgressWndController::mediaLoaderDidEndLoad(const ImportEnded& end)
{
    // Captured as a copy: the notice's reference need not be valid any more when queued work runs.
    onMainThread([this, end] { endLoad(end); });
}

void ImportProgressWndController::setLoadingText(const QString& text)
{
    // Each line fits the field; a long path loses its middle.
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString& line : lines)
        line = _lblLoadingFile->fontMetrics().elidedText(line, Qt::ElideMiddle, kTextWidth);
    _lblLoadingFile->setText(lines.join(QLatin1Char('\n')));
    // Listeners get the full text, not the shortened lines of the label.
    emit loadingTextChanged(text);
}

void ImportProgressWndController::endLoad(const ImportEnded& end)
{
    // Entries come in two shapes, a bare path when no reason is known and otherwise a map of path
    // and reason; loadFailedDetails() accepts both.
    QVariantList failed;
    for (const QString& path : end.failedFiles) {
        const QString why = end.reasons.value(path);
        failed.append(why.isEmpty() ? QVariant(path) : QVariantMap{{kNameKey, path}, {kReasonKey, why}});
    }
    qInfo().noquote() << QStringLiteral("failed files:%1").arg(end.failedFiles.join(QStringLiteral(", ")));
    _prgLoading->setRange(0, 1);
    // The sheet may never have been shown, as when there was no window to cover. It is ended
    // before the alert below, which goes on the same window.
    if (isVisible())
        WindowSheet::endSheet(this, 0);
    // An import without failures ends silently.
    if (failed.isEmpty())
        return;
    const QString message = loadFailedMessage(int(failed.size()));
    const QString details = loadFailedDetails(failed);
    const QString toggle =
        platform::LocalizedString(QStringLiteral("LoadFailedShowDetail"), QStringLiteral("Show details"));
    const QString ok = platform::LocalizedString(QStringLiteral("OK"), QStringLiteral("OK"));
    const QString support = platform::LocalizedString(
        QStringLiteral("For more information, please click here to contact our support team."));
    if (_modalForWindow)
        InfoAlertController::runAlertSheet({.message = message,
                                            .details = details,
                                            .detailsButton = toggle,
                                            .defaultButton = ok,
                                            .supportLink = support},
                                           _modalForWindow);
    else
        InfoAlertController::runAlertPanel({.message = message,
                                            .details = details,
                                            .detailsButton = toggle,
                                            .defaultButton = ok,
                                            .supportLink = support});
}

QString ImportProgressWndController::loadFailedMessage(int failed)
{
    // The placeholders are replaced by name, so a translation may put them in either order. 1
    // gives "1 file failed to load!" and 3 gives "3 files failed to load!".
    const QString format = platform::LocalizedString(QStringLiteral("Loading completed. %d %@ failed to load!"));
    const QString noun = failed < 2 ? platform::LocalizedString(QStringLiteral("file"))
                                    : platform::LocalizedString(QStringLiteral("files"));
    return QString(format).replace(QStringLiteral("%d"), QString::number(failed)).replace(QStringLiteral("%@"), noun);
}

// "/a/b.mov" with the reason "no video track" becomes "b.mov", a dash and "No video track.";
// without a reason the line is the name alone.
QString ImportProgressWndController::loadFailedDetails(const QVariantList& failed)
{
    QStringList lines;
    for (const QVariant& entry : failed) {
        const bool isMap = entry.typeId() == QMetaType::QVariantMap;
        const QString name = lastPathComponent(isMap ? entry.toMap().value(kNameKey).toString() : entry.toString());
        const QString why = isMap ? entry.toMap().value(kReasonKey).toString() : QString();
        lines.append(why.isEmpty() ? name : name + QStringLiteral(" \u2014 ") + sentence(why));
    }
    return lines.join(QStringLiteral("\r\n"));
}
