#!/usr/bin/env bash
# Runs clang-tidy 14 with the checks of .clang-tidy over the editor's C++ sources, reading how
# each file is compiled from the build folder's compile_commands.json (build first with
# scripts/build.sh; BUILD_DIR names another build folder). Fails when a check reports.
#
#   scripts/tidy.sh          the source files a change touches: this branch's changes since it
#                            left main ($BASE), committed or not (a changed header: the sources
#                            of its folder)
#   scripts/tidy.sh --all    every source file of the editor's own folders (not the build
#                            folder's generated sources)
#   scripts/tidy.sh PATH...  those source files, and the source files under those folders
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
base=${BASE:-main}
if [ ! -f "$build_dir/compile_commands.json" ]; then
  echo "no $build_dir/compile_commands.json: build first (scripts/build.sh)" >&2
  exit 2
fi

if [ $# -eq 0 ]; then
  mapfile -t changed < <(git diff --name-only --diff-filter=ACMR "$(git merge-base "$base" HEAD)" -- '*.cpp' '*.h')
  files=()
  for file in "${changed[@]}"; do
    case $file in
      *.cpp) files+=("$file") ;;
      *.h) mapfile -t -O "${#files[@]}" files < <(git ls-files -- "$(dirname "$file")/*.cpp") ;;
    esac
  done
  [ ${#files[@]} -gt 0 ] || exit 0
  mapfile -t files < <(printf '%s\n' "${files[@]}" | sort -u)
elif [ "$1" = --all ]; then
  files=(src tests bench tools app)
else
  files=("$@")
fi

# run-clang-tidy takes the files as patterns over the compile database's paths.
patterns=()
for file in "${files[@]}"; do
  case $file in
    ^*) patterns+=("$file") ;;
    *)
      escaped=$(realpath "$file" | sed 's/[.[\*^$+?(){}|]/\\&/g')
      if [ -d "$file" ]; then patterns+=("^$escaped/.*\.cpp\$"); else patterns+=("^$escaped\$"); fi
      ;;
  esac
done
output=$(run-clang-tidy-14 -p "$build_dir" -quiet -j "${TIDY_JOBS:-3}" "${patterns[@]}" 2>/dev/null || true)
if printf '%s\n' "$output" | grep -qE '(warning|error): '; then
  printf '%s\n' "$output"
  exit 1
fi
