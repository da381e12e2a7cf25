// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/render/MltRuntime.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <thread>

using namespace render;

// MLT starts on the first thread that builds a graph (the preview's, while the main thread
// reads the environment); the modules it must not load are in the environment before that,
// and starting it there writes nothing to the environment.
TEST(MltRuntimeTest, StartingOnAWorkerThreadWritesNothingToTheEnvironment)
{
    const char* denied = std::getenv("MLT_REPOSITORY_DENY");
    ASSERT_NE(denied, nullptr);
    EXPECT_NE(std::strstr(denied, "libmltqt"), nullptr) << denied;
    EXPECT_NE(std::strstr(denied, "libmltjackrack"), nullptr) << denied;

    std::thread([] { MltRuntime::initialise(); }).join();
    EXPECT_EQ(std::getenv("MLT_REPOSITORY_DENY"), denied);
}
