#!/usr/bin/env bash
# The start-up options window as a person meets it: a first start with "-optwin" and no
# "config.cfg" under a private X server. The pointer edits the width and height, unchecks
# Fullscreen, saves, checks the settings and runs the game in the saved window; a second start
# is left with Escape and opens no game window.
# Arguments: the game binary, the game's data tree. Exit 77 (skipped) only without Xvfb.
set -euo pipefail
game=$1
data=$2
source "$(dirname "$0")/../whole_program_run.sh"

start_private_x_server "$work/xvfb.log" || exit $?
require_tools xdotool
export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1

link_entries "$data" "$work/run" config.cfg
cd "$work/run"

# The window's controls sit at twice their dialog-unit rectangles; a click goes to the middle.
click_control() {  # x y width height, in dialog units
  xdotool mousemove --window "$options" $(($1 * 2 + $3)) $(($2 * 2 + $4))
  sleep 0.15
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
  sleep 0.4
}
type_into() {  # x y width height text
  click_control "$1" "$2" "$3" "$4"
  xdotool key ctrl+a
  xdotool type --delay 50 "$5"
  sleep 0.2
}
wait_for_end() { wait_for_game_end || fail "the game did not end"; }

# First start: the window appears with the defaults already written.
start_game -optwin
await_window '^Options$' "the Options window"
options=$shown
grep -q '^Width=640' config.cfg && grep -q '^\[Sound\]' config.cfg || fail "config.cfg does not hold the defaults"

type_into 13 41 57 15 800   # width
type_into 76 41 58 15 600   # height
click_control 13 61 57 15   # Fullscreen off
click_control 149 47 57 14  # Save settings
saved() { grep -qx Width=800 config.cfg && grep -qx Height=600 config.cfg && grep -qx Fullscreen=0 config.cfg; }
if ! wait_until saved; then
  cat config.cfg
  for key in Width=800 Height=600 Fullscreen=0; do
    grep -qx "$key" config.cfg || fail "config.cfg does not say $key after Save settings"
  done
fi

click_control 149 86 57 15  # Check settings
await_log_line 'Settings OK\.'
# The box has no title: it is the dialog the options window shows.
await_window_of_type DIALOG "the Settings OK. box"
focus "$shown"
xdotool key Return          # closes the box
await_no_window_of_type DIALOG "the Settings OK. box"

click_control 149 6 57 15   # Run game
wait_for_game_window
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
echo "game window: $geometry"
[ "$geometry" = 801x601 ] || fail "the game window is $geometry, not 801x601 for the saved 800 x 600"
focus_game_window
xdotool mousemove --window "$window" 400 475
sleep 0.15
xdotool mousedown 1
sleep 0.1
xdotool mouseup 1         # Quit
wait_for_end
[ "$status" -eq 0 ] || fail "the game ended with status $status"

# Second start: Escape leaves before any game window exists.
start_game -optwin
await_window '^Options$' "the Options window of the second start"
focus "$shown"
xdotool key Escape
# Watched until the program ends: no game window may open meanwhile.
seen=""
watch_for_game_window() {
  if xdotool search --name '^(Renderer starting|\^_\^)$' >/dev/null 2>&1; then seen=yes; fi
  ! game_running
}
wait_until watch_for_game_window || fail "the program did not end after Escape"
wait_for_end
[ "$status" -eq 0 ] || fail "Escape ended the program with status $status"
[ -z "$seen" ] || fail "a game window opened after Escape"
echo "passed"
