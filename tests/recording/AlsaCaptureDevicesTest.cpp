// SPDX-License-Identifier: GPL-3.0-or-later
// ALSA's microphones, as listed when no sound server runs, over what `arecord -L` and
// `arecord -l` (and /proc/asound) print on three machines: none without a sound card (ALSA's
// plug-ins and configuration entries are no microphones), a USB microphone beside a graphics
// card's sound outputs, and a desktop's built-in sound with two capture inputs.

#include "recording/AlsaCaptureDevices.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

using recording::AlsaCaptureDevices;
using recording::CaptureDevice;

namespace {

QString fixture(const QString& machine, const char* name)
{
    QFile file(QStringLiteral(ALSA_FIXTURES "/%1/%2").arg(machine, QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The names `arecord -L` prints: each at the start of a line, its description indented below.
QStringList namesOf(const QString& arecordL)
{
    QStringList names;
    for (const QString& line : arecordL.split(QLatin1Char('\n'))) {
        if (!line.isEmpty() && !line.front().isSpace())
            names.append(line);
    }
    return names;
}

// The capture PCMs `arecord -l` prints: "card 0: PCH [HDA Intel PCH], device 0: ALC892 Analog [ALC892 Analog]".
QList<AlsaCaptureDevices::Pcm> pcmsOf(const QString& arecordl)
{
    static const QRegularExpression line(QStringLiteral("^card \\d+: (\\S+) \\[(.*)\\], device (\\d+): .* \\[(.*)\\]$"),
                                         QRegularExpression::MultilineOption);
    QList<AlsaCaptureDevices::Pcm> pcms;
    for (auto match = line.globalMatch(arecordl); match.hasNext();) {
        const QRegularExpressionMatch pcm = match.next();
        pcms.append({pcm.captured(1), pcm.captured(2), pcm.captured(3).toInt(), pcm.captured(4)});
    }
    return pcms;
}

struct Machine {
    QString folder;
    QStringList titles;
    QStringList names;
};

}  // namespace

TEST(AlsaCaptureDevices, OnlyTheSoundCardsCaptureInputsAreMicrophones)
{
    const std::vector<Machine> machines = {
        {"no-card", {}, {}},
        {"usb-microphone", {"USB PnP Sound Device, USB Audio"}, {"plughw:CARD=Device,DEV=0"}},
        {"hda-desktop",
         {"HDA Intel PCH, ALC892 Analog", "HDA Intel PCH, ALC892 Alt Analog"},
         {"plughw:CARD=PCH,DEV=0", "plughw:CARD=PCH,DEV=2"}},
    };
    for (const Machine& machine : machines) {
        SCOPED_TRACE(machine.folder.toStdString());
        const QStringList names = namesOf(fixture(machine.folder, "arecord-L.txt"));
        ASSERT_TRUE(names.contains("lavrate") && names.contains("pulse") && names.contains("default"));
        const QList<CaptureDevice> devices =
            AlsaCaptureDevices::fromLists(names, pcmsOf(fixture(machine.folder, "arecord-l.txt")));
        QStringList titles, urls;
        for (const CaptureDevice& device : devices) {
            titles.append(device.localizedDisplayName);
            urls.append(device.url);
            EXPECT_EQ(device.inputFormat, "alsa");
            EXPECT_EQ(device.mediaType, recording::CaptureMediaType::Sound);
        }
        EXPECT_EQ(titles.join(" | ").toStdString(), machine.titles.join(" | ").toStdString());
        EXPECT_EQ(urls.join(" | ").toStdString(), machine.names.join(" | ").toStdString());
    }
}

TEST(AlsaCaptureDevices, ProcAsoundTellsTheSameCapturePcmsAsArecord)
{
    for (const char* machine : {"no-card", "usb-microphone", "hda-desktop"}) {
        SCOPED_TRACE(machine);
        EXPECT_EQ(AlsaCaptureDevices::capturePcms(fixture(machine, "proc-cards.txt"), fixture(machine, "proc-pcm.txt")),
                  pcmsOf(fixture(machine, "arecord-l.txt")));
    }
    EXPECT_EQ(pcmsOf(fixture("hda-desktop", "arecord-l.txt")).size(), 2);
}

TEST(AlsaCaptureDevices, APcmWithoutAPlugNameOpensThroughItsHardwareName)
{
    const QList<AlsaCaptureDevices::Pcm> pcms = {{"PCH", "HDA Intel PCH", 0, "ALC892 Analog"}};
    const QList<CaptureDevice> devices =
        AlsaCaptureDevices::fromLists({"null", "hw:CARD=PCH,DEV=0", "hw:CARD=PCH,DEV=1"}, pcms);
    ASSERT_EQ(devices.size(), 1);
    EXPECT_EQ(devices[0].url, "hw:CARD=PCH,DEV=0");
}
