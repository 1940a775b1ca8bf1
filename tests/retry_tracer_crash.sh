#!/usr/bin/env bash
# Runs one test binary (RETRY_LOG COMMAND ARGS...) and runs it once more only when LeakSanitizer's
# exit-time tracer crashed after every test in it had passed, which says nothing about the test. The
# one cause found (a misread thread-local block of a library loaded at run time) is turned off in
# test_main.cpp, so this is a safety net and a normal run retries nothing. Any other failure,
# including a leak report, stands. Each retry is announced on stderr and appended to RETRY_LOG as
# the test's name, so the test command can list them.
set -uo pipefail
log=$1
shift

# The GoogleTest case the command runs, or the binary's name for a listing.
name=$(basename "$1")
for arg in "$@"; do
  case $arg in --gtest_filter=*) name=${arg#--gtest_filter=} ;; esac
done

out=$(mktemp)
err=$(mktemp)
status_file=$(mktemp)
trap 'rm -f "$out" "$err" "$status_file"' EXIT

# Streams stay live (a hung test still shows its output) and separate (a listing is parsed).
run() {
  { { "$@"; echo $? >"$status_file"; } 2>&1 1>&3 3>&- | tee "$err" 1>&2; } 3>&1 | tee "$out"
  return "$(cat "$status_file")"
}

tracer_crash_after_success() {
  grep -q "LeakSanitizer has encountered a fatal error" "$err" || return 1
  grep -q "ERROR: .*Sanitizer\|runtime error:" "$err" && return 1
  grep -q "^\[  FAILED  \]" "$out" && return 1
  grep -q "^\[  PASSED  \]" "$out" || [[ " $* " == *" --gtest_list_tests "* ]]
}

run "$@"
status=$?
if ((status != 0)) && tracer_crash_after_success "$@"; then
  echo "retry_tracer_crash: LeakSanitizer's tracer crashed at exit after '$name' passed; running it once more" >&2
  mkdir -p "$(dirname "$log")" && echo "$name" >>"$log"
  run "$@"
  status=$?
fi
exit "$status"
