// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "export/ExportModalRunner.h"
#include "export/SoundPlayer.h"
#include "platform/DesktopServices.h"
#include "platform/LauncherProgress.h"
#include "platform/SystemPower.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <deque>
#include <functional>

namespace exporttest {

// Each fake installs itself for its lifetime and records what the export asked of it.
class FakePower : public platform::SystemPower {
public:
    FakePower() { install(this); }
    ~FakePower() override { install(nullptr); }
    int powerOff() override { return ++powerOffs, result; }
    int suspend() override { return ++suspends, result; }
    int powerOffs = 0;
    int suspends = 0;
    int result = 0;
};

class FakeDesktop : public platform::DesktopServices {
public:
    FakeDesktop() { install(this); }
    ~FakeDesktop() override { install(nullptr); }
    void revealFile(const QString& path) override { revealed.append(path); }
    QStringList revealed;
    QList<QUrl> opened;

protected:
    bool openWebLink(const QUrl& url) override
    {
        opened.append(url);
        return true;
    }
};

// The progress shown on the dock's entry: each fraction, and -1 for each clearing.
class FakeLauncher : public platform::LauncherProgress {
public:
    FakeLauncher() { install(this); }
    ~FakeLauncher() override { install(nullptr); }
    void setProgress(double fraction) override { shown.append(fraction); }
    void clear() override { shown.append(-1); }
    QList<double> shown;
};

class FakeSound : public SoundPlayer {
public:
    FakeSound() { install(this); }
    ~FakeSound() override { install(nullptr); }
    bool play(const QString& path) override { return played.append(path), true; }
    QStringList played;
};

// What a dialog run through the modal runner showed.
struct ShownDialog {
    QString className;
    QString message;      // an alert's message, or a window's title
    QString informative;  // an alert's informative text
    QStringList buttons;  // an alert's visible buttons, default first
    bool supportLink = false;
};

// Answers every dialog at once, from a queue of answers (1, the default button, when the
// queue is empty), or lets `answer` handle it (running it for real, say).
class FakeModalRunner : public ExportModalRunner {
public:
    FakeModalRunner() { install(this); }
    ~FakeModalRunner() override { install(nullptr); }
    int runModal(QDialog& dialog) override;

    QList<ShownDialog> shown;
    std::deque<int> answers;
    std::function<int(QDialog&)> answer;
};

}  // namespace exporttest
