#!/usr/bin/env bash
# retry_tracer_crash.sh against a stand-in test binary whose runs are scripted: only a tracer crash
# after a pass is run again, and only that is logged.
set -uo pipefail
runner=${1:?usage: $0 RUNNER}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The stand-in: run k (from 1) behaves as word k of $FAKE_RUNS.
cat >"$work/fake_test" <<'FAKE'
#!/usr/bin/env bash
count=$(( $(cat "$FAKE_COUNT" 2>/dev/null || echo 0) + 1 ))
echo "$count" >"$FAKE_COUNT"
read -r -a runs <<<"$FAKE_RUNS"
passed() { echo "[       OK ] Suite.Case"; echo "[  PASSED  ] 1 test."; }
tracer() { echo "Tracer caught signal 11: addr=0x0 pc=0x0 sp=0x0" >&2
           echo "==1==LeakSanitizer has encountered a fatal error." >&2; exit 1; }
case ${runs[count - 1]} in
  pass) passed ;;
  crash) passed; tracer ;;
  fail) echo "[  FAILED  ] Suite.Case"; tracer ;;
  leak) passed; echo "==1==ERROR: LeakSanitizer: detected memory leaks" >&2; tracer ;;
  segv) passed; exit 139 ;;
esac
FAKE
chmod +x "$work/fake_test"

failures=0
# scenario  expected-status(0|1)  expected-runs  expected-log-lines
check() {
  local runs=$1 want_status=$2 want_runs=$3 want_logged=$4
  rm -f "$work/count" "$work/retries.log"
  FAKE_RUNS=$runs FAKE_COUNT=$work/count bash "$runner" "$work/retries.log" "$work/fake_test" \
    --gtest_filter=Suite.Case >"$work/stdout" 2>"$work/stderr"
  local status=$? got_runs got_logged
  got_runs=$(cat "$work/count")
  got_logged=$(cat "$work/retries.log" 2>/dev/null | wc -l)
  if (( (status != 0) != want_status || got_runs != want_runs || got_logged != want_logged )); then
    echo "FAIL '$runs': status $status, $got_runs run(s), $got_logged logged;" \
         "want $( ((want_status)) && echo failure || echo success), $want_runs run(s), $want_logged logged"
    failures=$((failures + 1))
  fi
  if ((want_logged)) && ! grep -qx "Suite.Case" "$work/retries.log"; then
    echo "FAIL '$runs': the log does not name the case"; failures=$((failures + 1))
  fi
  if ! grep -q "\] Suite.Case" "$work/stdout"; then
    echo "FAIL '$runs': the binary's output was not passed through"; failures=$((failures + 1))
  fi
}

check "pass"        0 1 0
check "crash pass"  0 2 1
check "crash crash" 1 2 1
check "fail"        1 1 0
check "leak"        1 1 0
check "segv"        1 1 0

((failures == 0)) && echo "retry_tracer_crash.sh: all scenarios behave"
exit $((failures > 0))
