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
# One clang-format run names the files that would change (a run per file takes minutes over the
# tree); each of them is then shown as a diff.
report=$(clang-format-14 --dry-run --style=file "${files[@]}" 2>&1) || { printf '%s\n' "$report" >&2; exit 2; }
mapfile -t unformatted < <(printf '%s\n' "$report" | sed -n 's/^\(.*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' | sort -u)
for file in "${unformatted[@]}"; do
  clang-format-14 --style=file "$file" | diff -u --label "$file" --label "$file (formatted)" "$file" - || true
done
[ ${#unformatted[@]} -eq 0 ]
