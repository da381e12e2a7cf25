// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/DialogService.h"
#include "platform/UserDefaults.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

#include <memory>

class QComboBox;
class QWidget;

namespace exporttest {

// Answers folder choosers with `answer` and records the alerts shown.
class FakeDialogs : public platform::DialogService {
public:
    FakeDialogs() { install(this); }
    ~FakeDialogs() override { install(nullptr); }

    void showAlert(const platform::AlertText& alert) override { alerts.append(alert.message); }
    QString chooseFolder(const platform::PanelStart& start) override
    {
        openedOn = start.folder;
        return answer;
    }

    QString answer;
    QString openedOn;
    QStringList alerts;
};

// The export windows over private user defaults, the bundle's settings and skins, and fake
// dialogs.
class ShareWindowFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A folder of the test's own, made.
    QString folder(const QString& name) const;
    // Chooses the item with `tag` from the menu of `popUp` with the mouse and Return.
    static void choose(QComboBox* popUp, int tag);
    // The colour of the pixel at `point` of `widget` as drawn.
    static QColor pixel(QWidget* widget, const QPoint& point);

    FakeDialogs dialogs;
    QString _folder;
    std::unique_ptr<platform::UserDefaults> _defaults;
};

}  // namespace exporttest
