// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ShareWindowFixture.h"

namespace exporttest {

// The export windows over a project whose main track holds a 2 s red clip with its sound,
// rendered for real from a copy of the media file of the test's own (`mediaPath`); the
// timeline is emptied again afterwards.
class TimelineExportFixture : public ShareWindowFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    QString mediaPath;
};

}  // namespace exporttest
