// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "dvd/DCError.h"

#include <optional>

class DCTask;

// Hears how a background task goes, on the thread that created the task. Both calls are
// optional.
class DCTaskDelegate {
public:
    virtual ~DCTaskDelegate() = default;
    virtual void taskDidProgress(DCTask* task, float percent) {}
    // `error` is empty when the task succeeded.
    virtual void taskDidFinish(DCTask* task, const std::optional<DCError>& error) {}
};
