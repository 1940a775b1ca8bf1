#!/usr/bin/env bash
# The animation editor in the real program, as a person uses it: under a private X server the
# pointer clicks Options and "Animation editor", the chooser opens a fixture ".anm" (3 keys, in
# the writer's form), S chooses key 1, P pastes the neutral pose, Escape and Save write it back
# over the same file, then Escape and Quit return to the menu and Quit ends the program. A second
# run cancels the first chooser: the "OFN error" box shows, Return closes it, the menu is back.
# Arguments: the game binary, the game's data tree. Exit 77 (skipped) only without Xvfb.
set -euo pipefail
game=$1
data=$2
source "$(dirname "$0")/../whole_program_run.sh"

start_private_x_server "$work/xvfb.log" || exit $?
require_tools xdotool xprop import convert
export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1

link_entries "$data" "$work/run"
cd "$work/run"
write_config 0

# The fixture in the writer's form: count and length, an empty line, then per key its time and
# the fourteen channels on lines of their own and an empty line.
fixture="$work/run/fixture.anm"
{
  printf '3 90\n\n'
  for key in 0 1 2; do
    printf '%s\n' $((key * 30))
    for channel in $(seq 1 14); do
      value="$key.${channel}5"
      [ "$channel" -eq 14 ] && printf '%s\n\n' "-$value" || printf '%s\n' "$value"
    done
  done
} >"$fixture"
cp "$fixture" "$work/original.anm"

# The game started and its menu window given the keyboard.
start_game_at_menu() {
  start_game
  wait_for_game_window
  focus_game_window
}
# Waits for a window of this exact title and gives it the keyboard.
focus_dialog() {
  await_window "^$1\$"
  focus "$shown"
}
# Types the path into the chooser's location bar and waits for the chooser to close.
choose_file() {
  focus_dialog "$1"
  xdotool key ctrl+l
  sleep 0.3
  xdotool type --delay 40 "$2"
  sleep 0.3
  xdotool key Return
  await_window_gone "^$1\$" "the '$1' chooser (given '$2')"
}
# A picture of the screen when ANIMATION_EDITOR_SHOTS names a folder (to look at a run).
shot() { if [ -n "${ANIMATION_EDITOR_SHOTS:-}" ]; then import -window root "$ANIMATION_EDITOR_SHOTS/$1.png"; fi; }
# A key to the game window, held long enough for a tick to see it down (the game samples the
# keyboard once per tick).
game_key() {
  xdotool windowfocus --sync "$window"
  sleep 0.2
  xdotool keydown "$1"
  sleep 0.15
  xdotool keyup "$1"
  sleep 0.4
}
# The popup menu grabs the keyboard as it opens.
menu_choice() {
  game_key Escape
  await_popup_menu
  for _ in $(seq 1 "$1"); do xdotool key Down; sleep 0.1; done
  xdotool key Return
  await_popup_menu_gone
}
quit_game() {
  focus "$window"
  await_main_menu
  click_at 320 380  # Quit
  wait_for_game_end || fail "the game did not end after Quit"
  echo "exit status: $status"
  [ "$status" -eq 0 ] || fail "the game ended with $status"
}

# First run: open, choose key 1, paste, save over the same file, quit the editor, quit.
start_game_at_menu
click_at 320 280  # Options
click_at 100 290  # Animation editor
choose_file Open fixture.anm
game_key s
focus_dialog AnimKeyFrame
xdotool type --delay 20 1
xdotool key Return
await_window_gone '^AnimKeyFrame$'
game_key p
shot 0-pasted
menu_choice 1     # Save
choose_file Save fixture.anm
shot 1-saved
menu_choice 2     # Quit
shot 2-menu
quit_game

# key k's lines: 15 numbers after the two header lines, an empty line after each key.
key_lines() { awk -v k="$2" 'NR > 2 { n = NR - 3; if (int(n / 16) == k && n % 16 < 15) print }' "$1"; }
fail=0
[ "$(head -1 "$fixture")" = "$(head -1 "$work/original.anm")" ] || { echo "the first line changed"; fail=1; }
for key in 0 2; do
  [ "$(key_lines "$fixture" $key)" = "$(key_lines "$work/original.anm" $key)" ] || { echo "key $key changed"; fail=1; }
done
expected_key1=$(printf '30\n'; for _ in $(seq 1 14); do printf '0\n'; done)
[ "$(key_lines "$fixture" 1)" = "$expected_key1" ] || { echo "key 1 is not the neutral pose at time 30:"; key_lines "$fixture" 1; fail=1; }
[ "$fail" -eq 0 ] || { echo "saved file:"; cat "$fixture"; exit 1; }
echo "the saved file holds the pasted key and the other keys as they were"

# Second run: the first chooser is cancelled.
start_game_at_menu
click_at 320 280  # Options
click_at 100 290  # Animation editor
focus_dialog Open
xdotool key Escape
focus_dialog ERROR
xdotool key Return
await_window_gone '^ERROR$'
grep -q '^\[ERROR\] OFN error$' "$work/game.log" || fail "no OFN error line on stderr"
quit_game
echo "a cancelled chooser led back to the menu"
