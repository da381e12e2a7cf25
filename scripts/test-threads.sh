#!/usr/bin/env bash
# Runs the player, import, render and export test programs under ThreadSanitizer: builds only
# those into ./build-thread, then runs each program whole, all its tests in one process (a
# data race ends it; the suppressions of third-party internals are cmake/sanitizers/threads.supp).
# Not part of CI: under ThreadSanitizer these programs run several times slower than plain.
# Left out: the four tests that compare melt's pictures with the editor's (*.Melt* and the
# picture-in-picture library check). melt loads our instrumented module, so it runs under the
# sanitizer's runtime too and takes longer than those tests give it; they check no threads of
# ours and run in the other builds. Also left out: the insert into a long track, whose graph
# nests one MLT lock per clip, more than the sanitizer's lock-order checker can hold (it stops
# the program with a failed check).
# Arguments go to ctest (e.g. --parallel 2).
set -euo pipefail
cd "$(dirname "$0")/.."
programs=(player_tests model_tests timeline_controller_tests engine_render_tests model_render_tests export_tests)
export GTEST_FILTER="-*.Melt*:LibraryRender.EveryPictureInPictureObjectShowsAloneInThePreviewAndInTheExport:TimelineRender.EveryClipShowsItsOwnFramesAfterAnInsertInTheMiddleOfALongTrack"
SANITIZE=thread BUILD_TARGETS="${programs[*]}" scripts/test.sh -R "^($(IFS='|'; echo "${programs[*]}"))\.whole\$" "$@"
