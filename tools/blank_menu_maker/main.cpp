// SPDX-License-Identifier: GPL-3.0-or-later
// Makes the blank DVD menu clips the VIDEO_TS builder puts under its menu buttons:
// "blank720x480.mpg" (NTSC) and "blank720x576.mpg" (PAL), one second of black picture and
// silence in a DVD program stream (MPEG-2 video, AC-3 sound, 4:3). Run it from the source
// tree after changing them:
//
//   build/tools/blank_menu_maker/blank_menu_maker resources
//
// It needs ffmpeg on the path; its output is the same on every run.

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <cstdio>

namespace {

struct Standard {
    const char* fileName;
    const char* target;  // ffmpeg's preset of the standard's DVD settings
    const char* size;
    const char* rate;
};

constexpr Standard kStandards[] = {
    {"blank720x480.mpg", "ntsc-dvd", "720x480", "30000/1001"},
    {"blank720x576.mpg", "pal-dvd", "720x576", "25"},
};

bool makeClip(const Standard& standard, const QString& path)
{
    const QString black =
        QStringLiteral("color=c=black:s=%1:r=%2:d=1").arg(QLatin1String(standard.size), QLatin1String(standard.rate));
    const QStringList arguments{
        QStringLiteral("-nostdin"), QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y"),
        QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), black, QStringLiteral("-f"),
        QStringLiteral("lavfi"), QStringLiteral("-i"), QStringLiteral("anullsrc=r=48000:cl=stereo:d=1"),
        QStringLiteral("-shortest"), QStringLiteral("-target"), QLatin1String(standard.target),
        QStringLiteral("-aspect"), QStringLiteral("4:3"),
        // Bit-exact: no encoder version or time stamps, so a rerun gives the same bytes.
        QStringLiteral("-fflags"), QStringLiteral("+bitexact"), QStringLiteral("-flags:v"), QStringLiteral("+bitexact"),
        QStringLiteral("-flags:a"), QStringLiteral("+bitexact"), path};
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(QStringLiteral("ffmpeg"), arguments);
    return process.waitForFinished(-1) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 2 || !QDir(arguments.at(1)).exists()) {
        std::fprintf(stderr, "usage: blank_menu_maker <resources folder>\n");
        return 2;
    }
    for (const Standard& standard : kStandards) {
        const QString path = QDir(arguments.at(1)).absoluteFilePath(QLatin1String(standard.fileName));
        if (!makeClip(standard, path)) {
            std::fprintf(stderr, "blank_menu_maker: ffmpeg failed on %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
