#pragma once

#include "TimelineFixture.h"

#include "editors/MedieEditWndCtrl.h"
#include "platform/UsageStatistics.h"

#include "toolkit/MyCustomButton.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QStringList>

// Counts what is reported to the usage statistics, as "category/key".
struct RecordedUsage : platform::UsageStatistics {
    RecordedUsage() { install(this); }
    ~RecordedUsage() override { install(nullptr); }
    void commIncreaseDataCollect(const QString& item, const QString& key) override { counted << item + '/' + key; }
    void autoCreatedIncreaseDataCollect(const QString&, const QString&) override {}
    QStringList counted;
};

// A fresh project with the skin slices loaded, and the media inspector opened the way the
// main window opens it: on the selected clip, as a tool window of a main window.
class InspectorFixture : public TimelineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Selects only `clip` (none for nullptr) and opens the inspector on it, shown.
    MedieEditWndCtrl& open(const std::shared_ptr<CommonClip>& clip);
    MedieEditWndCtrl& inspector() { return *_inspector; }
    // Closes the window as its close box does.
    void closeWindow();

    // A press on a button, a key on a slider: what the user does.
    static void click(QAbstractButton* button);
    static void key(QWidget* slider, Qt::Key key, int times = 1);
    // The read-out of a row.
    static QString shown(const AdjustRow* row);

    QWidget mainWindow;

private:
    QPointer<MedieEditWndCtrl> _inspector;
};
