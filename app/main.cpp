// Starts the editor: one Qt application on the main thread, the product's log, then the
// event loop.

#include "platform/MacLog.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quillmere"));
    QCoreApplication::setApplicationName(QStringLiteral("Dravonix Video Editor"));

    const QString supportFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
        QStringLiteral("/Dravonix Video Editor");
    QDir().mkpath(supportFolder);
    platform::MacLog log(supportFolder, QStringLiteral("Quillmere"),
                         QStringLiteral("Dravonix Video Editor"));
    log.setRate(2);
    log.installAsMessageSink();
    log.writeLog(QStringLiteral("application started"), 2);

    // No window exists yet: the program initialises and ends its event loop at once.
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    const int status = app.exec();
    log.writeLog(QStringLiteral("application finished"), 2);
    return status;
}
