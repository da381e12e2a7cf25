// SPDX-License-Identifier: GPL-3.0-or-later
#include "SavedProject.h"

#include "engine/com/ComPtr.h"
#include "engine/EngineSetup.h"
#include "engine/interfaces/IProgram.h"
#include "engine/interfaces/ISerialize.h"
#include "engine/com/WideString.h"
#include "model/project/CommonTimeline.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// Lines shown on each side of the difference, so an excerpt has at most seven.
constexpr qsizetype kContextLines = 3;

QString excerpt(const QList<QByteArray>& lines, qsizetype at)
{
    QString text;
    const qsizetype last = std::min(lines.size(), at + kContextLines + 1);
    for (qsizetype i = std::max<qsizetype>(0, at - kContextLines); i < last; ++i)
        text += QStringLiteral("%1%2: %3\n")
                    .arg(i == at ? QStringLiteral("> ") : QStringLiteral("  "))
                    .arg(i + 1)
                    .arg(QString::fromUtf8(lines[i]));
    return text;
}

}  // namespace

SavedProject::SavedProject(const CommonTimeline& timeline)
{
    // The folder is deleted when the constructor ends, so the text has to be read into memory
    // before then.
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("project.xml"));
    const ComPtr<ISerialize> serialize = ComPtr<IProgram>(timeline.program()).as<ISerialize>();
    setDocmentPath(getWCharString(path).c_str());  // relative media paths as seen from here, not from the last document
    // The folder is checked first, so nothing is saved when it could not be created.
    if (!folder.isValid() || !serialize || serialize->Save(getWCharString(path).c_str()) != NLE_OK) {
        // ADD_FAILURE is used with a plain return because the fatal assertions of GoogleTest
        // cannot be used in a constructor.
        ADD_FAILURE() << "the project could not be saved to " << path.toStdString();
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "the saved project could not be read back";
        return;
    }
    _text = file.readAll();
}

::testing::AssertionResult sameProject(const SavedProject& expected, const SavedProject& actual)
{
    if (expected.text() == actual.text())
        return ::testing::AssertionSuccess();
    const QList<QByteArray> before = expected.text().split('\n');
    const QList<QByteArray> after = actual.text().split('\n');
    qsizetype line = 0;
    while (line < before.size() && line < after.size() && before[line] == after[line])
        ++line;
    return ::testing::AssertionFailure() << "the saved projects differ from line " << line + 1 << "\nexpected:\n"
                                         << excerpt(before, line).toStdString() << "actual:\n"
                                         << excerpt(after, line).toStdString();
}
