// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TypedNotification.h"

#include <gtest/gtest.h>

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace {

// A number and a text travel together, so the tests can tell that the whole payload arrives. The
// defaults let `{}` be posted where its content does not matter.
struct Moved {
    int position = 0;
    QString label;
};

const QString kMovedName = QStringLiteral("Moved");
// A constexpr object cannot hold a copy of a string made at run time, so this one refers to
// kMovedName. The name therefore needs static storage and has to be declared first.
constexpr platform::TypedNotification<Moved> kMoved{kMovedName};

}  // namespace

TEST(TypedNotification, DeliversThePayloadToObserversOfThatObjectOnly)
{
    platform::NotificationCenter center;
    // Only the addresses count: the two values are equal, yet they are different senders.
    const int senderA = 0, senderB = 0;
    std::vector<Moved> ofA, ofAny;
    kMoved.observe(
        platform::notificationObject(&senderA), [&](const Moved& moved) { ofA.push_back(moved); }, nullptr, center);
    // An empty object means any sender, so this observer gets both posts while the one above gets
    // the first.
    kMoved.observe(
        {}, [&](const Moved& moved) { ofAny.push_back(moved); }, nullptr, center);

    kMoved.post(platform::notificationObject(&senderA), {7, QStringLiteral("a")}, center);
    kMoved.post(platform::notificationObject(&senderB), {9, QStringLiteral("b")}, center);

    // Checked straight after posting, with no event loop run, so delivery has to happen inside
    // post().
    ASSERT_EQ(ofA.size(), 1u);
    EXPECT_EQ(ofA[0].position, 7);
    EXPECT_EQ(ofA[0].label, QStringLiteral("a"));
    ASSERT_EQ(ofAny.size(), 2u);
    EXPECT_EQ(ofAny[1].position, 9);
    EXPECT_EQ(ofAny[1].label, QStringLiteral("b"));
}

TEST(TypedNotification, ThePostedNotificationCarriesItsNameAndPayload)
{
    const int sender = 0;
    const platform::Notification made = kMoved.notification(platform::notificationObject(&sender), {3, {}});
    EXPECT_EQ(made.name, kMovedName);
    EXPECT_EQ(made.object, platform::notificationObject(&sender));
    ASSERT_NE(kMoved.payloadOf(made), nullptr);
    EXPECT_EQ(kMoved.payloadOf(made)->position, 3);
    // The right name alone is not enough: without a payload the answer is null, which callers must
    // check before reading.
    EXPECT_EQ(kMoved.payloadOf(platform::Notification{kMovedName, {}}), nullptr);
}

TEST(TypedNotification, ANoticeOfTheNameWithoutItsPayloadReachesNoObserver)
{
    platform::NotificationCenter center;
    int calls = 0;
    kMoved.observe(
        {}, [&](const Moved&) { ++calls; }, nullptr, center);
    center.postNotificationName(kMovedName);
    center.postNotificationName(kMovedName, {}, 5);  // another type
    EXPECT_EQ(calls, 0);
    // Shows that the observer was registered all along, so the zero above came from the payload
    // check.
    kMoved.post({}, {}, center);
    EXPECT_EQ(calls, 1);
}

// An observer that was removed, or whose context is gone, is never called again.
TEST(TypedNotification, ARemovedObserverOrOneWhoseContextIsGoneIsNotCalled)
{
    const struct {
        const char* name;
        bool removeIt;
    } cases[] = {{"removed", true}, {"context destroyed", false}};
    for (const auto& c : cases) {
        platform::NotificationCenter center;
        int calls = 0, others = 0;
        // Held by pointer so that it can be destroyed between the two posts.
        auto context = std::make_unique<QObject>();
        const auto id = kMoved.observe(
            {}, [&](const Moved&) { ++calls; }, context.get(), center);
        kMoved.observe(
            {}, [&](const Moved&) { ++others; }, nullptr, center);
        kMoved.post({}, {}, center);
        if (c.removeIt)
            center.removeObserver(id);
        else
            context.reset();
        kMoved.post({}, {}, center);
        EXPECT_EQ(calls, 1) << c.name;
        // The second observer hears both posts, so taking one away leaves the other in place.
        EXPECT_EQ(others, 2) << c.name;
    }
}
