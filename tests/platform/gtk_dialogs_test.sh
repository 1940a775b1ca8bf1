#!/usr/bin/env bash
# The GTK dialogs under a private X server (no window manager), answered with xdotool: the popup
# menu by keys, the file chooser refusing a typed name that does not exist, the Save title, the
# text box's Ok and close, and the game window's pointer grab off during a dialog and back after.
# Argument: the dialog_probe program. Exit 77 (skipped) only without Xvfb.
set -euo pipefail
probe=$1
source "$(dirname "$0")/../private_x_server.sh"

work=$(mktemp -d)
xvfb_pid=""
probe_pid=""
cleanup() {
  if [ -n "$probe_pid" ]; then kill -KILL "$probe_pid" 2>/dev/null || true; wait "$probe_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

start_private_x_server "$work/xvfb.log" || exit $?
command -v xdotool >/dev/null || { echo "xdotool is missing (scripts/install-deps installs it)"; exit 1; }
export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 ASAN_OPTIONS=detect_leaks=0
cd "$work"
touch exists.lev

failures=0
# start ARGS...: runs the probe in the background, its output in $work/out.
start() {
  "$probe" "$@" >"$work/out" 2>"$work/err" &
  probe_pid=$!
}
# finish EXPECTED: waits for the probe and compares its first line.
finish() {
  local expected=$1
  for _ in $(seq 1 100); do kill -0 "$probe_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$probe_pid" 2>/dev/null; then
    echo "FAIL: the dialog did not end (expected '$expected')"
    failures=$((failures + 1))
    # SDL turns a plain kill into a quit event, which a process inside a dialog never reads.
    kill -KILL "$probe_pid" 2>/dev/null || true
  fi
  wait "$probe_pid" 2>/dev/null || true
  probe_pid=""
  local got
  got=$(head -1 "$work/out")
  if [ "$got" != "$expected" ]; then
    echo "FAIL: got '$got', expected '$expected'"; cat "$work/err"; failures=$((failures + 1))
  else
    echo "ok: $expected"
  fi
  grab=$(sed -n 2p "$work/out")
  if [ "$grab" != "grab during 0 after 1" ]; then
    echo "FAIL: pointer grab: '$grab'"; failures=$((failures + 1))
  fi
}
# wait_popup: until the menu's window is mapped (the probe's own window and the menu's, at least).
wait_popup() {
  for _ in $(seq 1 100); do
    [ "$(xdotool search --onlyvisible --pid "$probe_pid" 2>/dev/null | wc -l)" -ge 2 ] && break
    sleep 0.1
  done
  sleep 0.5
}
# wait_window NAME: the id of the first window with that exact name.
wait_window() {
  local found=""
  for _ in $(seq 1 100); do
    found=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)
    [ -n "$found" ] && break
    sleep 0.1
  done
  [ -n "$found" ] || { echo "FAIL: no window '$1'"; cat "$work/err"; failures=$((failures + 1)); }
  echo "$found"
}

for k in 0 2; do
  start popup "Open LEV File" "Save LEV File" "Exit to Main Menu"
  wait_popup
  for _ in $(seq 0 "$k"); do xdotool key Down; sleep 0.1; done
  xdotool key Return
  finish "chosen $k"
done
start popup one two
wait_popup
xdotool key Escape
finish "chosen -1"

start file Open
window=$(wait_window Open)
sleep 0.5
xdotool windowfocus "$window"
xdotool key ctrl+l; sleep 0.2; xdotool type --delay 60 "missing.lev"; sleep 0.2; xdotool key Return
sleep 1
if ! kill -0 "$probe_pid" 2>/dev/null; then echo "FAIL: a missing name ended the chooser"; failures=$((failures + 1)); fi
xdotool windowfocus "$window"
xdotool key ctrl+l; sleep 0.2; xdotool key ctrl+a; xdotool type --delay 60 "exists.lev"; sleep 0.2; xdotool key Return
finish "chosen $work/exists.lev"

start file Save
window=$(wait_window Save)
sleep 0.5
xdotool windowfocus "$window"
xdotool key Escape
finish "cancelled"

start text Caption hello
window=$(wait_window Caption)
sleep 0.5
xdotool windowfocus "$window"
xdotool key ctrl+a; xdotool type --delay 60 "ab"; sleep 0.2; xdotool key Return
finish "ok ab"

start text Caption hello
window=$(wait_window Caption)
sleep 0.5
xdotool windowfocus "$window"
xdotool key Escape
finish "closed"

[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
