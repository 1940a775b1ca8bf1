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
source "$(dirname "$0")/../private_x_server.sh"

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  if [ -n "$game_pid" ]; then kill "$game_pid" 2>/dev/null || true; wait "$game_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

start_private_x_server "$work/xvfb.log" || exit $?
command -v xdotool >/dev/null || { echo "xdotool is missing (scripts/install-deps installs it)"; exit 1; }
export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1

mkdir "$work/run"
for entry in "$data"/*; do ln -s "$entry" "$work/run/$(basename "$entry")"; done
printf '[Renderer]\nWidth=640\nHeight=480\nFullscreen=0\n' >"$work/run/config.cfg"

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

cd "$work/run"
to_client() { echo $((($1 * 641 + 639) / 640)) $((($2 * 481 + 479) / 480)); }
click_at() {
  local cx cy
  read -r cx cy < <(to_client "$1" "$2")
  xdotool mousemove --window "$window" "$cx" "$cy"
  sleep 0.15
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
  sleep 0.3
}
start_game() {
  ASAN_OPTIONS=detect_leaks=0 ALSOFT_DRIVERS=null "$game" >"$work/game.log" 2>&1 &
  game_pid=$!
  window=""
  for _ in $(seq 1 200); do
    window=$(xdotool search --name '^\^_\^$' 2>/dev/null | head -1 || true)
    [ -n "$window" ] && break
    kill -0 "$game_pid" 2>/dev/null || { echo "the game ended before its menu showed"; cat "$work/game.log"; exit 1; }
    sleep 0.1
  done
  [ -n "$window" ] || { echo "the game window never reached its final title"; cat "$work/game.log"; exit 1; }
  xdotool windowfocus --sync "$window"
  sleep 0.3
}
# Waits for a window of this exact title and gives it the keyboard.
focus_dialog() {
  local id=""
  for _ in $(seq 1 100); do
    id=$(xdotool search --name "^$1\$" 2>/dev/null | head -1 || true)
    [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || { echo "no window titled '$1' appeared"; shot "missing-$1"; cat "$work/game.log"; exit 1; }
  sleep 0.3
  xdotool windowfocus --sync "$id"
  sleep 0.2
}
# Types the path into the chooser's location bar and waits for the chooser to close.
choose_file() {
  focus_dialog "$1"
  xdotool key ctrl+l
  sleep 0.3
  xdotool type --delay 40 "$2"
  sleep 0.3
  xdotool key Return
  for _ in $(seq 1 50); do
    xdotool search --name "^$1\$" >/dev/null 2>&1 || break
    sleep 0.1
  done
  if xdotool search --name "^$1\$" >/dev/null 2>&1; then echo "the '$1' chooser did not take '$2'"; shot "stuck-$1"; exit 1; fi
  sleep 0.5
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
  sleep 0.4
  for _ in $(seq 1 "$1"); do xdotool key Down; sleep 0.1; done
  xdotool key Return
  sleep 0.6
}
quit_game() {
  xdotool windowfocus --sync "$window"
  click_at 320 380  # Quit
  for _ in $(seq 1 100); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$game_pid" 2>/dev/null; then echo "the game did not end after Quit"; cat "$work/game.log"; exit 1; fi
  local status=0
  wait "$game_pid" || status=$?
  game_pid=""
  echo "exit status: $status"
  [ "$status" -eq 0 ] || { cat "$work/game.log"; exit 1; }
}

# First run: open, choose key 1, paste, save over the same file, quit the editor, quit.
start_game
click_at 320 280  # Options
click_at 100 290  # Animation editor
choose_file Open fixture.anm
game_key s
focus_dialog AnimKeyFrame
xdotool type --delay 20 1
xdotool key Return
sleep 0.5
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
start_game
click_at 320 280  # Options
click_at 100 290  # Animation editor
focus_dialog Open
xdotool key Escape
sleep 0.5
focus_dialog ERROR
xdotool key Return
sleep 0.5
grep -q '^\[ERROR\] OFN error$' "$work/game.log" || { echo "no OFN error line on stderr"; cat "$work/game.log"; exit 1; }
quit_game
echo "a cancelled chooser led back to the menu"
