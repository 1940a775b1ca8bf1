#!/usr/bin/env bash
# The real program in a real window: under a private X server the pointer clicks Options, Sound,
# drags the music slider, clicks Back (which saves "config.cfg"), then Quit.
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

# A working directory with the data tree linked in and a windowed configuration.
mkdir "$work/run"
for entry in "$data"/*; do ln -s "$entry" "$work/run/$(basename "$entry")"; done
printf '[Renderer]\nWidth=640\nHeight=480\nFullscreen=0\n' >"$work/run/config.cfg"

cd "$work/run"
# The child's leak report is not wanted here (the test binaries check leaks); OpenAL plays into its
# null device, as a machine without a sound card here would otherwise stop at the "no sound" box.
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

# Virtual-screen points to client pixels (the client area is 641 x 481).
to_client() { echo $((($1 * 641 + 639) / 640)) $((($2 * 481 + 479) / 480)); }
# One motion per point, as a tap or a warp arrives.
move_to() {
  local cx cy
  read -r cx cy < <(to_client "$1" "$2")
  xdotool mousemove --window "$window" "$cx" "$cy"
  sleep 0.15
}
click_at() {
  move_to "$1" "$2"
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
  sleep 0.15
}
music_volume() { sed -n 's/^MusicVolume=//p' config.cfg | tr -d '\r'; }

before=$(music_volume)
click_at 320 280  # Options
click_at 100 130  # Sound
# The music knob starts at 408 + 100 x 0.8 = 488 on row 208; drag it left in small steps.
move_to 488 208
xdotool mousedown 1
sleep 0.1
for x in 480 470 460 450 440 430; do move_to "$x" 208; done
xdotool mouseup 1
sleep 0.2
click_at 100 410  # Back saves everything
after=$(music_volume)
echo "MusicVolume before: $before, after: $after"
if ! awk -v v="$after" 'BEGIN { exit !(v > 0.1 && v < 0.35) }'; then
  echo "config.cfg does not hold the dragged music volume"
  exit 1
fi

click_at 320 380  # Quit
for _ in $(seq 1 100); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$game_pid" 2>/dev/null; then
  echo "the game did not end after Quit"
  exit 1
fi
status=0
wait "$game_pid" || status=$?
game_pid=""
echo "exit status: $status"
[ "$status" -eq 0 ] || { cat "$work/game.log"; exit 1; }
