#!/usr/bin/env bash
# Installs what is missing, then configures and builds the editor, its tests and benchmarks
# into ./build (or $BUILD_DIR). SANITIZE=address (AddressSanitizer and UndefinedBehaviorSanitizer)
# or SANITIZE=thread (ThreadSanitizer) builds instrumented into ./build-address or ./build-thread.
# BUILD_TARGETS="a b" builds only those targets (and what they need). EDITOR_WERROR=ON makes a
# compiler warning in the editor's own code an error (CI does).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
source scripts/build-dir.sh
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEDITOR_SANITIZE="${SANITIZE:-}" \
  -DEDITOR_WERROR="${EDITOR_WERROR:-OFF}" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)" ${BUILD_TARGETS:+--target $BUILD_TARGETS}
