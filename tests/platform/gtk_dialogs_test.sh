#!/usr/bin/env bash
# The GTK dialogs under a private X server (no window manager), answered with xdotool: the popup
# menu by keys, the file chooser refusing a typed name that does not exist, the Save title, the
# text box's Ok and close, and the game window's pointer grab off during a dialog and back after.
# Argument: the dialog_probe program. Exit 77 (skipped) only without Xvfb.
set -euo pipefail
game=$1
source "$(dirname "$0")/../whole_program_run.sh"

start_private_x_server "$work/xvfb.log" || exit $?
require_tools xdotool xprop
export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1 ASAN_OPTIONS=detect_leaks=0
cd "$work"
touch exists.lev

failures=0
# start ARGS...: runs the probe in the background, what it answers in $work/out, its other output
# in the log.
start() {
  "$game" "$@" >"$work/out" 2>"$work/game.log" &
  game_pid=$!
}
# The probe notes whether its window holds the pointer now, while the dialog shows.
sample_grab() {
  kill -USR1 "$game_pid"
  await_log_line '^grab sampled$'
}
# shown_dialog TITLE: the dialog of that title shown, its pointer grab sampled and the keyboard
# given to it.
shown_dialog() {
  await_window "^$1\$" "the dialog '$1'"
  sample_grab
  focus "$shown"
}
# finish EXPECTED: waits for the probe and compares its first line.
finish() {
  local expected=$1
  if ! wait_for_game_end; then
    echo "FAIL: the dialog did not end (expected '$expected')"
    failures=$((failures + 1))
    stop_game
  fi
  local got
  got=$(head -1 "$work/out")
  if [ "$got" != "$expected" ]; then
    echo "FAIL: got '$got', expected '$expected'"; cat "$work/game.log"; failures=$((failures + 1))
  else
    echo "ok: $expected"
  fi
  grab=$(sed -n 2p "$work/out")
  if [ "$grab" != "grab during 0 after 1" ]; then
    echo "FAIL: pointer grab: '$grab'"; failures=$((failures + 1))
  fi
}
# The popup menu shown (it has the keyboard then) and its pointer grab sampled.
shown_popup() {
  await_popup_menu
  sample_grab
}

for k in 0 2; do
  start popup "Open LEV File" "Save LEV File" "Exit to Main Menu"
  shown_popup
  for _ in $(seq 0 "$k"); do xdotool key Down; sleep 0.1; done
  xdotool key Return
  finish "chosen $k"
done
start popup one two
shown_popup
xdotool key Escape
finish "chosen -1"

start file Open
shown_dialog Open
xdotool key ctrl+l; sleep 0.2; xdotool type --delay 60 "missing.lev"; sleep 0.2; xdotool key Return
# A chooser that took the missing name would end within this second.
sleep 1
if ! game_running; then echo "FAIL: a missing name ended the chooser"; failures=$((failures + 1)); fi
focus "$shown"
# The name again as a path from the root, without Ctrl+L: the chooser takes a typed "/" into its
# location entry wherever its focus is, while Ctrl+L closes that entry when it has the focus (it
# may or may not still have it, as the chooser deals with the missing name in its own time).
xdotool key ctrl+a; xdotool type --delay 60 "$work/exists.lev"; sleep 0.2; xdotool key Return
finish "chosen $work/exists.lev"

start file Save
shown_dialog Save
xdotool key Escape
finish "cancelled"

start text Caption hello
shown_dialog Caption
xdotool key ctrl+a; xdotool type --delay 60 "ab"; sleep 0.2; xdotool key Return
finish "ok ab"

start text Caption hello
shown_dialog Caption
xdotool key Escape
finish "closed"

[ "$failures" -eq 0 ] || { echo "$failures failures"; exit 1; }
