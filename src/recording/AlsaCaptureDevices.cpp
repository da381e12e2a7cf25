// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/AlsaCaptureDevices.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>

namespace recording {
namespace {

// "hw:CARD=PCH,DEV=0" and "plughw:CARD=PCH,DEV=0": a card's PCM itself.
const QRegularExpression kHardwareName(QStringLiteral("^(?:plug)?hw:CARD=([^,]+),DEV=(\\d+)$"));
// " 0 [PCH            ]: HDA-Intel - HDA Intel PCH"
const QRegularExpression kCardLine(QStringLiteral("^\\s*(\\d+) \\[(\\S+)\\s*\\]: .*? - (.*)$"));
// "00-00: ALC892 Analog : ALC892 Analog : playback 1 : capture 1"
const QRegularExpression kPcmLine(QStringLiteral("^(\\d+)-(\\d+): (.*)$"));

// A file that cannot be opened reads as an empty text, so a system without these /proc files ends
// up with no PCMs instead of an error.
QString readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

// Goes through the names once, so the result keeps their order. A name counts only when it is a
// card's PCM itself and a capture PCM with the same card and device is known.
QList<CaptureDevice> AlsaCaptureDevices::fromLists(const QStringList& names, const QList<Pcm>& pcms)
{
    QList<CaptureDevice> devices;
    QSet<QString> listed;
    for (const QString& name : names) {
        const QRegularExpressionMatch hardware = kHardwareName.match(name);
        if (!hardware.hasMatch())
            continue;
        const QString card = hardware.captured(1);
        const int number = hardware.captured(2).toInt();
        const auto pcm = std::find_if(pcms.begin(), pcms.end(),
                                      [&](const Pcm& p) { return p.cardId == card && p.device == number; });
        // Both spellings of a PCM lead to this one key: "hw:CARD=PCH,DEV=0" and
        // "plughw:CARD=PCH,DEV=0" give "plughw:CARD=PCH,DEV=0". The first one met adds the device
        // and the second is skipped as already listed.
        const QString plug = QStringLiteral("plughw:CARD=%1,DEV=%2").arg(card).arg(number);
        if (pcm == pcms.end() || listed.contains(plug))
            continue;
        listed.insert(plug);
        devices.append(CaptureDevice::make(CaptureMediaType::Sound, QStringLiteral("alsa"),
                                           names.contains(plug) ? plug : name,
                                           QStringLiteral("%1, %2").arg(pcm->cardName, pcm->name)));
    }
    return devices;
}

QList<AlsaCaptureDevices::Pcm> AlsaCaptureDevices::capturePcms(const QString& cards, const QString& pcms)
{
    // The PCM lines name their card by number only, so the cards are kept by number: toInt() turns
    // the "00" of "00-01" into 0, the key of the card line " 0 [PCH".
    QMap<int, Pcm> cardByNumber;
    for (const QString& line : cards.split(QLatin1Char('\n'))) {
        if (const QRegularExpressionMatch card = kCardLine.match(line); card.hasMatch())
            cardByNumber.insert(card.captured(1).toInt(), {card.captured(2), card.captured(3).trimmed(), 0, {}});
    }
    QList<Pcm> capture;
    for (const QString& line : pcms.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch pcm = kPcmLine.match(line);
        if (!pcm.hasMatch() || !cardByNumber.contains(pcm.captured(1).toInt()))
            continue;
        // "<id> : <name>", then " : playback <n>" and " : capture <n>" for the directions it has.
        const QStringList fields = pcm.captured(3).split(QStringLiteral(" : "));
        const bool captures = std::any_of(fields.begin(), fields.end(), [](const QString& field) {
            return field.startsWith(QLatin1String("capture "));
        });
        // The name is read from fields[1], so a line needs two fields. "ALC892 Analog : ALC892
        // Analog : playback 1" has three but none begins with "capture ", so this playback PCM is
        // dropped.
        if (fields.size() < 2 || !captures)
            continue;
        // A copy of the card's entry, so several PCMs of one card each get their own device number
        // and name.
        Pcm found = cardByNumber.value(pcm.captured(1).toInt());
        found.device = pcm.captured(2).toInt();
        found.name = fields[1];
        capture.append(found);
    }
    return capture;
}

QList<AlsaCaptureDevices::Pcm> AlsaCaptureDevices::systemCapturePcms()
{
    return capturePcms(readText(QStringLiteral("/proc/asound/cards")), readText(QStringLiteral("/proc/asound/pcm")));
}

}  // namespace recording
