#include "TimelineFixture.h"
#include "platform/Bundle.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

const QString kPrefix = QStringLiteral("/usr/local");

struct Result {
    int exitCode = -1;
    QString output;
};

// Runs `program` with `arguments` and `extra` environment, waiting up to `timeoutMs`.
Result run(const QString& program, const QStringList& arguments, const QStringList& extra = {}, int timeoutMs = 60000)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString& entry : extra)
        environment.insert(entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1));
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {-1, QStringLiteral("timed out: ") + QString::fromUtf8(process.readAll())};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, QString::fromUtf8(process.readAll())};
}

// The value of `key` in a desktop entry's lines ("Key=Value"; ';' is part of the value).
QString desktopValue(const QString& path, const QString& key)
{
    const QString prefix = key + QLatin1Char('=');
    for (const QString& line : QString::fromUtf8(testsupport::readFile(path)).split(QLatin1Char('\n'))) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size());
    }
    return {};
}

QString bundleString(const QString& key)
{
    return platform::Bundle::mainBundle().objectForInfoDictionaryKey(key).toString();
}

QVariantMap firstDocumentType()
{
    return platform::Bundle::mainBundle().objectForInfoDictionaryKey(QStringLiteral("CFBundleDocumentTypes")).toList().value(0).toMap();
}

class InstallTest : public TimelineFixture {
protected:
    static void SetUpTestSuite()
    {
        s_root = new QTemporaryDir(testsupport::makeScratchFolder(QStringLiteral("install")) + QStringLiteral("/XXXXXX"));
        s_installed = run(QStringLiteral("cmake"), {QStringLiteral("--install"), QStringLiteral(EDITOR_BUILD_DIR),
                                                    QStringLiteral("--prefix"), kPrefix},
                          {QStringLiteral("DESTDIR=") + s_root->path()});
    }
    static void TearDownTestSuite()
    {
        delete s_root;
        s_root = nullptr;
    }
    void SetUp() override
    {
        TimelineFixture::SetUp();
        ASSERT_EQ(s_installed.exitCode, 0) << s_installed.output.toStdString();
    }

    static QString prefix() { return s_root->path() + kPrefix; }
    static QString share() { return prefix() + QStringLiteral("/share"); }
    static QString program() { return prefix() + QStringLiteral("/bin/dravonix-video-editor"); }
    static QString desktopEntry()
    {
        return share() + QStringLiteral("/applications/") + bundleString(QStringLiteral("CFBundleIdentifier")) + QStringLiteral(".desktop");
    }
    // The desktop's view of the installed share folder: its type database and entry cache made.
    static QStringList desktopEnvironment()
    {
        return {QStringLiteral("XDG_DATA_HOME=") + share(), QStringLiteral("XDG_DATA_DIRS=/usr/share"),
                QStringLiteral("XDG_CURRENT_DESKTOP=")};
    }

    static QTemporaryDir* s_root;
    static Result s_installed;
};

QTemporaryDir* InstallTest::s_root = nullptr;
Result InstallTest::s_installed;

TEST_F(InstallTest, DesktopEntryIsValidAndNamesTheProgramTheIconAndTheProjectType)
{
    const Result validated = run(QStringLiteral("desktop-file-validate"), {desktopEntry()});
    EXPECT_EQ(validated.exitCode, 0) << validated.output.toStdString();
    EXPECT_TRUE(validated.output.trimmed().isEmpty()) << validated.output.toStdString();

    EXPECT_EQ(desktopValue(desktopEntry(), QStringLiteral("Name")), bundleString(QStringLiteral("CFBundleName")));
    EXPECT_EQ(desktopValue(desktopEntry(), QStringLiteral("Exec")), QStringLiteral("dravonix-video-editor %F"));
    const QString icon = desktopValue(desktopEntry(), QStringLiteral("Icon"));
    EXPECT_TRUE(QFile::exists(share() + QStringLiteral("/icons/hicolor/scalable/apps/") + icon + QStringLiteral(".svg"))) << icon.toStdString();
    EXPECT_EQ(desktopValue(desktopEntry(), QStringLiteral("Categories")), QStringLiteral("AudioVideo;Video;AudioVideoEditing;"));
}

TEST_F(InstallTest, SavedProjectIsOfTheProjectTypeAndOpensWithTheEditor)
{
    const QString mime = share() + QStringLiteral("/mime");
    ASSERT_EQ(run(QStringLiteral("update-mime-database"), {mime}).exitCode, 0);
    ASSERT_EQ(run(QStringLiteral("update-desktop-database"), {share() + QStringLiteral("/applications")}).exitCode, 0);
    const QString extension = firstDocumentType().value(QStringLiteral("CFBundleTypeExtensions")).toList().value(0).toString();
    const QString project = s_root->path() + QStringLiteral("/Holiday.") + extension;
    ASSERT_TRUE(timeline().saveToFile(project)) << timeline().lastProjectFileError().toStdString();

    const Result type = run(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("filetype"), project}, desktopEnvironment());
    ASSERT_EQ(type.exitCode, 0) << type.output.toStdString();
    EXPECT_EQ(type.output.trimmed(), QStringLiteral("application/x-dravonix-video-project"));

    const Result handler = run(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"), type.output.trimmed()},
                               desktopEnvironment());
    EXPECT_EQ(handler.output.trimmed(), QFileInfo(desktopEntry()).fileName());

    // The type's description is the document type's name.
    const QByteArray package = testsupport::readFile(mime + QStringLiteral("/packages/") + bundleString(QStringLiteral("CFBundleIdentifier")) + QStringLiteral(".xml"));
    EXPECT_TRUE(package.contains("<comment>" + firstDocumentType().value(QStringLiteral("CFBundleTypeName")).toString().toUtf8() + "</comment>"));
}

TEST_F(InstallTest, ProgramWithoutItsResourcesSaysSoAndStops)
{
    const QString resources = share() + QStringLiteral("/dravonix-video-editor/resources");
    const QString aside = resources + QStringLiteral(".aside");
    ASSERT_TRUE(QDir().rename(resources, aside));
    const Result started = run(program(), {}, {QStringLiteral("QT_QPA_PLATFORM=offscreen")});
    ASSERT_TRUE(QDir().rename(aside, resources));

    EXPECT_EQ(started.exitCode, 2) << started.output.toStdString();
    EXPECT_TRUE(started.output.contains(QStringLiteral("resources folder ") + resources)) << started.output.toStdString();
}

}  // namespace
