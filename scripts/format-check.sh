#!/usr/bin/env bash
# Checks C++ sources against .clang-format with clang-format 14, changing nothing; prints what
# would change and fails when anything would.
#
#   scripts/format-check.sh          the lines a change touches: this branch's changes since it
#                                    left main ($BASE), committed or not
#   scripts/format-check.sh --all    every source file of src/ tests/ bench/ tools/ app/
#   scripts/format-check.sh FILE...  those files, whole
set -euo pipefail
cd "$(dirname "$0")/.."
base=${BASE:-main}
sources=('*.cpp' '*.h')

if [ $# -eq 0 ]; then
  diff=$(git diff -U0 --no-color "$(git merge-base "$base" HEAD)" -- "${sources[@]}")
  changes=$(printf '%s\n' "$diff" | clang-format-diff-14 -p1 -style=file)
  if [ -n "$changes" ]; then
    printf '%s\n' "$changes"
    exit 1
  fi
  exit 0
fi

if [ "$1" = --all ]; then
  mapfile -t files < <(git ls-files -- src tests bench tools app | grep -E '\.(cpp|h)$')
else
  files=("$@")
fi
status=0
for file in "${files[@]}"; do
  if ! clang-format-14 --style=file "$file" | diff -u --label "$file" --label "$file (formatted)" "$file" -; then
    status=1
  fi
done
exit $status
