#!/usr/bin/env bash
# The fuzz targets of the readers of outside bytes (src/engine/README.md lists them), built with
# clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer into ./build-fuzz (or
# $BUILD_DIR): only the targets and what they need.
#
#   scripts/fuzz.sh                     replays each target's corpus (tests/corpora/TARGET), every
#                                       input once: seconds in all (CI replays the corpora with the
#                                       targets of the sanitizer build instead, cmake/EditorTargets.cmake)
#   scripts/fuzz.sh TARGET [OPTION...]  fuzzes TARGET from its corpus until stopped, or as long as
#                                       libFuzzer's OPTIONs say (-max_total_time=3600, -jobs=4);
#                                       new inputs go to build-fuzz/corpora/TARGET, inputs that
#                                       fail to build-fuzz/crashes/
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
targets=(project_reader_fuzz descriptor_reader_fuzz pack_installer_fuzz property_list_fuzz strings_file_fuzz
  dvd_title_sets_fuzz upload_answers_fuzz http_response_fuzz)
[ $# -eq 0 ] || targets=("$1")
build_dir=${BUILD_DIR:-build-fuzz}
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"
if [ ! -f "$build_dir/CMakeCache.txt" ]; then
  CC=clang-14 CXX=clang++-14 cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DEDITOR_BUILD_BENCH=OFF -DEDITOR_BUILD_TOOLS=OFF >/dev/null
fi
cmake -S . -B "$build_dir" -DEDITOR_WERROR="${EDITOR_WERROR:-OFF}" >/dev/null
cmake --build "$build_dir" --parallel "$(nproc)" --target "${targets[@]}"
export UBSAN_OPTIONS=print_stacktrace=1
binary() { find "$build_dir/tests" -type f -name "$1" -perm -u+x; }

if [ $# -gt 0 ]; then
  target=$1
  shift
  mkdir -p "$build_dir/corpora/$target" "$build_dir/crashes"
  exec "$(binary "$target")" -artifact_prefix="$build_dir/crashes/$target-" "$@" "$build_dir/corpora/$target" \
    "tests/corpora/$target"
fi

passed=0
failed=0
for target in "${targets[@]}"; do
  if "$(binary "$target")" tests/corpora/"$target"/* >"$build_dir/$target.log" 2>&1; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    tail -n 40 "$build_dir/$target.log"
    echo "$target failed on its corpus; its whole output is in $build_dir/$target.log"
  fi
done
echo "fuzz corpora: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
