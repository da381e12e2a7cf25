// SPDX-License-Identifier: GPL-3.0-or-later
#include "export/ExportControl.h"

#include "export/ExportKeys.h"
#include "export/LeadingNumber.h"
#include "model/core/GlobalData.h"
#include "platform/DesktopServices.h"

#include <QDebug>

#include <algorithm>

namespace {

// Checks and converts the text of export settings without keeping any state. Values being typed go
// through the lenient changeStr routines, finished ones through the stricter judgeStr routines,
// and both build on the small character and range checks at the top. The rest sums list rows,
// makes codec codes, copies settings and passes files and links to the desktop services.
constexpr int kLargestSide = 2000;
constexpr int kSmallestSide = 16;
constexpr int kSideStep = 4;
constexpr char kFrameRateUnit[] = "fps";

bool isDigit(QChar c)
{
    // Compares with ASCII digits because QChar::isDigit would also accept the digits of other
    // scripts.
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool onlyDigits(const QString& text)
{
    return std::all_of(text.begin(), text.end(), isDigit);
}

// A finished width or height.
bool isSide(const QString& text)
{
    // The empty test is needed because std::all_of is true for an empty text.
    if (text.isEmpty() || !onlyDigits(text))
        return false;
    const int value = leadingInteger(text);
    // For example 1280 passes, while 854 is refused because it leaves 2 when divided by 4.
    return value >= kSmallestSide && value <= kLargestSide && value % kSideStep == 0;
}

// Each unit letter at most once, and a letter that has text after it followed by the next one.
bool unitLettersInPlace(const QString& text, const QString& unit)
{
    QList<bool> seen(unit.size(), false);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (isDigit(c) || c == QLatin1Char(' '))
            continue;
        // With "fps", "25f" and "25fp" pass as unfinished input, while "25fs" fails because "p"
        // has to follow "f". The lookup finds a letter's first place, so the letters of a unit
        // have to differ from one another.
        const qsizetype letter = unit.indexOf(c);
        if (letter < 0 || seen[letter])
            return false;
        seen[letter] = true;
        const bool textFollows = i + 1 < text.size();
        if (textFollows && (letter + 1 >= unit.size() || text.at(i + 1) != unit.at(letter + 1)))
            return false;
    }
    return true;
}

int rowHeight(const QVariant& item)
{
    // A row without the entry counts as 0, since an invalid QVariant converts to 0.
    return item.toMap().value(QStringLiteral("Hight")).toInt();
}

}  // namespace

std::optional<QSize> ExportControl::changeStrForResolution(const QString& text)
{
    if (!std::all_of(text.begin(), text.end(), [](QChar c) { return isDigit(c) || c == QLatin1Char('*'); }))
        return std::nullopt;
    const QStringList parts = text.split(QLatin1Char('*'));
    if (parts.size() != 2)
        return std::nullopt;
    const int width = leadingInteger(parts[0]);
    const int height = leadingInteger(parts[1]);
    if (width > kLargestSide || height > kLargestSide)
        return std::nullopt;
    return QSize(width, height);
}

bool ExportControl::judgeStrForResolution(const QString& text)
{
    const QStringList parts = text.split(QLatin1Char('*'));
    return parts.size() == 2 && isSide(parts[0]) && isSide(parts[1]);
}

bool ExportControl::judgeStrForResolutionWidth(const QString& width, const QString& height)
{
    return isSide(width) && isSide(height);
}

bool ExportControl::changeStrForParameter(const QString& text, const QString& unit, int maxValue, int* rate)
{
    if (!unitLettersInPlace(text, unit))
        return false;
    const int value = leadingInteger(text);
    if (value > maxValue)
        return false;
    if (rate)
        *rate = value;
    return true;
}

std::optional<QString> ExportControl::judgeStrForParameter(const QString& text, int minValue, const QString& unit)
{
    if (unit == QLatin1String(kFrameRateUnit)) {
        const float value = float(leadingDecimal(text));
        if (value < float(minValue))
            return std::nullopt;
        const int whole = int(value);
        // A fraction below 0.00001 counts as none, so "25.0" gives "25".
        if (value - float(whole) < 0.00001f)
            return QString::number(whole);
        return QString::asprintf("%.2f", double(value + 0.005f));
    }
    const int value = leadingInteger(text);
    if (value < minValue)
        return std::nullopt;
    return QString::number(value);
}

int ExportControl::getListHight(const QVariantList& items)
{
    // Row -1 stands before the first row, so the sum covers the whole list.
    return getListItemHight(items, -1);
}

int ExportControl::getListItemHight(const QVariantList& items, int number)
{
    int sum = 0;
    for (qsizetype i = std::max(number + 1, 0); i < items.size(); ++i)
        sum += rowHeight(items[i]);
    return sum;
}

int ExportControl::getMoveNum(int height, const QVariantList& items)
{
    int sum = 0;
    for (qsizetype i = items.size() - 1; i >= 0; --i) {
        sum += rowHeight(items[i]);
        // A sum equal to the height still fits. Four rows of 40 in a height of 100 add up to 40,
        // 80, then 120, which gives row 1.
        if (sum > height)
            return int(i);
    }
    return -1;
}

FourCC ExportControl::stringToDWORD(const QString& text)
{
    // The bytes need a named variable because the view passed on only points into them.
    const QByteArray bytes = text.toUtf8();
    return FourCC::fromText(std::string_view(bytes.constData(), size_t(bytes.size())));
}

void ExportControl::setExportParameter(QVariantMap& target, const QVariantMap& source)
{
    for (const QString& key : exportSettingKeys()) {
        // Keys that the source lacks keep their value in the target.
        if (source.contains(key))
            target.insert(key, source.value(key));
    }
    QString description;
    QDebug(&description).nospace() << target;
    WriteLog(QStringLiteral("export parameter: %1").arg(description));
}

void ExportControl::openFile(const QString& path)
{
    platform::DesktopServices::current().revealFile(path);
}

bool ExportControl::openURL(const QString& url)
{
    return platform::DesktopServices::current().openLink(url);
}
