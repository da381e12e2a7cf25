// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/project/ChangeNotifications.h"
#include "model/core/GlobalKeys.h"
#include "model/core/NotificationPayloads.h"
#include "model/project/TQCustomUndoManager.h"
#include "platform/NotificationCenter.h"
#include "support/TestEnvironment.h"

#include <ostream>
#include <gtest/gtest.h>

#include <QThread>

using platform::Notification;
using platform::NotificationCenter;

namespace {

// Counts project-changed notices while a test runs, with a fresh shared undo manager.
class ChangeNotices : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_CommonUndoManager = new TQCustomUndoManager;
        notice::ProjectContentDidChanged.observe(
            {},
            [this](const ProjectEdited& change) {
                ++posts;
                lastEdited = change.edited;
            },
            &_context);
    }
    void TearDown() override
    {
        delete g_CommonUndoManager;
        g_CommonUndoManager = nullptr;
    }

    // Runs a script: 'b' begin group, 'e' end group, 'c' a model change, 'u' undo, 'r' redo.
    void run(const std::string& script)
    {
        for (char step : script) {
            TQCustomUndoManager* m = commonUndoManager();
            switch (step) {
            case 'b': m->beginUndoGrouping(); break;
            case 'e': m->endUndoGrouping(); break;
            case 'c': change(); break;
            case 'u': m->undo(); break;
            case 'r': m->redo(); break;
            }
        }
    }

    // A model change: registers itself as its own inverse, then calls the change hook.
    static void change()
    {
        if (TQCustomUndoManager* m = commonUndoManager())
            m->registerUndo(&ChangeNotices::change);
        projectFileChanged();
    }

    int posts = 0;
    bool lastEdited = false;

private:
    QObject _context;
};

struct Sequence {
    const char* script;
    int notices;

    friend void PrintTo(const Sequence& c, std::ostream* out)
    {
        *out << "\"" << c.script << "\": " << c.notices << " notices";
    }
};

class GroupSequences : public ChangeNotices, public ::testing::WithParamInterface<Sequence> {};

}  // namespace

TEST_P(GroupSequences, PostOncePerUserAction)
{
    run(GetParam().script);
    EXPECT_EQ(posts, GetParam().notices) << GetParam().script;
}

INSTANTIATE_TEST_SUITE_P(Table, GroupSequences,
                         ::testing::Values(Sequence{"c", 1},         // outside any group: at once
                                           Sequence{"bccce", 1},     // one group, many changes
                                           Sequence{"be", 0},        // a group without changes posts nothing
                                           Sequence{"bbeebe", 0},    // nor do nested ones
                                           Sequence{"bbcee", 1},     // changes only in the inner group
                                           Sequence{"bcbee", 1},     // changes only in the outer group
                                           Sequence{"bbceccce", 4},  // after the inner end, changes post at once
                                           Sequence{"bcebce", 2},    // two groups, two notices
                                           Sequence{"bcccecc", 3},   // changes after a closed group post at once
                                           Sequence{"bccceu", 2},    // an undo is one more notice
                                           Sequence{"bccceur", 3}),  // and so is its redo
                         [](const ::testing::TestParamInfo<Sequence>& info) { return std::string(info.param.script); });

TEST_F(ChangeNotices, WithoutUndoManagerEveryChangePosts)
{
    delete g_CommonUndoManager;
    g_CommonUndoManager = nullptr;
    run("ccc");
    EXPECT_EQ(posts, 3);
    EXPECT_TRUE(lastEdited);
}

TEST_F(ChangeNotices, ChangeOnWorkerThreadPostsOnMainThread)
{
    QThread* deliveredOn = nullptr;
    QObject context;
    NotificationCenter::defaultCenter().addObserver(
        ProjectContentDidChangedNotification, {}, [&](const Notification&) { deliveredOn = QThread::currentThread(); },
        &context);
    std::unique_ptr<QThread> worker(QThread::create([] { projectFileChanged(); }));
    worker->start();
    worker->wait();
    ASSERT_TRUE(testsupport::waitUntil([&] { return posts == 1; }));
    EXPECT_EQ(deliveredOn, QThread::currentThread());
}

TEST(ChangeNotifications, ReloadAndPlayerNoticesReachObservers)
{
    int reloads = 0, updates = 0;
    QObject context;
    auto& center = NotificationCenter::defaultCenter();
    center.addObserver(
        NeedReloadTimelineNotification, {}, [&](const Notification&) { ++reloads; }, &context);
    center.addObserver(
        PlayerUpdateNotification, {}, [&](const Notification&) { ++updates; }, &context);
    needFlushTimelineViewOnMainthread();
    notificationPlayerUpdate();
    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(updates, 1);
}
