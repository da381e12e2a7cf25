#!/usr/bin/env bash
# Runs the player, import, render and export test programs under ThreadSanitizer: builds only
# those into ./build-thread, then runs each program whole, all its tests in one process (a
# data race ends it; the suppressions of third-party internals are cmake/sanitizers/threads.supp).
# Not part of CI: under ThreadSanitizer these programs run several times slower than plain.
# Arguments go to ctest (e.g. --parallel 2).
set -euo pipefail
cd "$(dirname "$0")/.."
programs=(player_tests model_tests timeline_controller_tests engine_render_tests model_render_tests export_tests)
SANITIZE=thread BUILD_TARGETS="${programs[*]}" scripts/test.sh -R "^($(IFS='|'; echo "${programs[*]}"))\.whole\$" "$@"
