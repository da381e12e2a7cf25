// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/FileSizeLimit.h"

#include <algorithm>
#include <csignal>

namespace testsupport {

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    getrlimit(RLIMIT_FSIZE, &_previous);
    _previousHandler = std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of ending the process
    const rlimit limited{std::min(bytes, _previous.rlim_max), _previous.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limited);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &_previous);
    std::signal(SIGXFSZ, _previousHandler);
}

}  // namespace testsupport
