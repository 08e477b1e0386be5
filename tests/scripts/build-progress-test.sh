#!/usr/bin/env bash
# The build scripts' progress: a build whose tool counts 37 steps shows a line at each tenth
# when its output goes to a pipe, keeps every line in its log, and passes a failure's status
# on with the end of the log. Run by ctest with the source folder as its argument.
set -euo pipefail
. "$1/scripts/lib/build-progress.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/build.sh" <<'BUILD'
for i in $(seq 1 37); do echo "[$i/37] Building CXX object part$i.o"; done
echo "a warning of the compiler"
exit "${1:-0}"
BUILD
fail() { echo "FAILED: $*" >&2; exit 1; }

shown=$(build_with_progress "$work/ok.log" "demo" bash "$work/build.sh" 0 | cat)
[[ $(wc -l <<<"$shown") -eq 10 ]] || fail "a line at each tenth, got: $shown"
[[ $(head -n 1 <<<"$shown") == "demo: 4/37 steps (10%)" ]] || fail "first line: $(head -n 1 <<<"$shown")"
[[ $(tail -n 1 <<<"$shown") == "demo: 37/37 steps (100%)" ]] || fail "last line: $(tail -n 1 <<<"$shown")"
[[ $(wc -l <"$work/ok.log") -eq 38 ]] || fail "the log holds every line"

status=0
errors=$(build_with_progress "$work/bad.log" "demo" bash "$work/build.sh" 3 2>&1 >/dev/null) || status=$?
[[ $status -eq 3 ]] || fail "the build's status is passed on, got $status"
grep -q "a warning of the compiler" <<<"$errors" || fail "a failure shows the end of the log"
grep -q "the whole output is in $work/bad.log" <<<"$errors" || fail "a failure names the log"

nothing=$(build_with_progress "$work/none.log" "demo" echo "ninja: no work to do." | cat)
[[ $nothing == "demo: nothing to build" ]] || fail "an up-to-date build: $nothing"
echo "build progress: ok"
