// SPDX-License-Identifier: GPL-3.0-or-later
// The movie loader: a probe on a worker, answered once on the main thread.

#include "MediaFixtures.h"

#include "model/import/TQQTMovieLoader.h"
#include "model/import/TQQTMovieLoaderDelegate.h"
#include "platform/MainThread.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThreadPool>

using enginetest::Media;
using enginetest::mediaFile;

namespace {

class Answers : public TQQTMovieLoaderDelegate {
public:
    void loaderDidFinishLoading(int loadState) override
    {
        // Kept as a list, so a second answer or one from a superseded load shows up in the
        // comparison.
        states.append(loadState);
        // Stays false after a single answer off the main thread, whatever later ones do.
        onMain = onMain && platform::isMainThread();
    }
    QList<int> states;
    bool onMain = true;
};

class MovieLoaderTest : public ::testing::Test {
protected:
    // The loader is shared and outlives the test, so the load is invalidated before `answers`, its
    // delegate, is destroyed.
    void TearDown() override { loader().invalidateLoader(); }

    static TQQTMovieLoader& loader() { return TQQTMovieLoader::sharedLoader(); }
    // Loads `path` and waits for the answer.
    void load(const QString& path)
    {
        loader().setLoaderDelegate(&answers);
        loader().startLoad(path);
        ASSERT_TRUE(testsupport::waitUntil([&] { return !answers.states.isEmpty(); }, 30000));
    }
    // Lets every load under way end and its answer arrive.
    static void settle()
    {
        // The order matters: once the workers are done their answers are queued for the main
        // thread, and processing events then delivers them.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    }

    Answers answers;
};

TEST_F(MovieLoaderTest, AMovieIsPlayable)
{
    load(mediaFile(Media::Movie));
    EXPECT_EQ(answers.states, QList<int>{TQQTMovieLoader::LoadStatePlayable});
    EXPECT_TRUE(answers.onMain);
    EXPECT_TRUE(loader().movie());
    EXPECT_FALSE(loader().isMovieDRMProtected());
}

TEST_F(MovieLoaderTest, ACopyProtectedTitleIsProtected)
{
    load(mediaFile(Media::ScrambledTitle));
    EXPECT_TRUE(loader().isMovieDRMProtected());
}

TEST_F(MovieLoaderTest, AMovieWithEncryptedTracksIsProtected)
{
    load(mediaFile(Media::EncryptedMovie));
    EXPECT_TRUE(loader().isMovieDRMProtected());
}

TEST_F(MovieLoaderTest, AFileThatIsNoMovieIsAnError)
{
    load(mediaFile(Media::Truncated));
    EXPECT_EQ(answers.states, QList<int>{TQQTMovieLoader::LoadStateError});
    EXPECT_FALSE(loader().movie());
    EXPECT_FALSE(loader().isMovieDRMProtected());
}

// The two files would give different states, error for the first and playable for the second, so
// the single playable entry shows that the first load went unanswered.
TEST_F(MovieLoaderTest, OnlyTheLastLoadIsAnswered)
{
    loader().setLoaderDelegate(&answers);
    loader().startLoad(mediaFile(Media::Truncated));
    load(mediaFile(Media::Picture));
    settle();
    EXPECT_EQ(answers.states, QList<int>{TQQTMovieLoader::LoadStatePlayable});
}

TEST_F(MovieLoaderTest, AnInvalidatedLoadIsNotAnswered)
{
    loader().setLoaderDelegate(&answers);
    loader().startLoad(mediaFile(Media::Movie));
    // No events are processed between the start and this call, so an answer cannot have been
    // delivered on the main thread yet.
    loader().invalidateLoader();
    settle();
    // Checked after settle(), since an empty list before that could just mean the probe was still
    // running.
    EXPECT_TRUE(answers.states.isEmpty());
    EXPECT_FALSE(loader().movie());
}

}  // namespace
