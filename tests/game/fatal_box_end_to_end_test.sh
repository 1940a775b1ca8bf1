#!/usr/bin/env bash
# The real program in a real window: with the menu up (the pointer confined to the game window),
# a level whose manifest is missing ends the game with the fatal box. The box must be reachable:
# a click on its button closes it, and the game ends with the fatal status after writing the
# box's caption and text to stderr.
# Arguments: the game binary, the game's data tree. Exit 77 (skipped) only without Xvfb.
set -euo pipefail
game=$1
data=$2
source "$(dirname "$0")/../private_x_server.sh"

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  # SIGKILL: SDL turns SIGTERM into a quit event, which a process inside a modal box never reads.
  if [ -n "$game_pid" ]; then kill -KILL "$game_pid" 2>/dev/null || true; wait "$game_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

start_private_x_server "$work/xvfb.log" || exit $?
command -v xdotool >/dev/null || { echo "xdotool is missing (scripts/install-deps installs it)"; exit 1; }

# The data tree linked in, except the prolog level that "Start game" loads.
mkdir -p "$work/run/level"
for entry in "$data"/*; do
  [ "$(basename "$entry")" = level ] || ln -s "$entry" "$work/run/$(basename "$entry")"
done
for entry in "$data"/level/*; do
  [ "$(basename "$entry")" = prolog ] || ln -s "$entry" "$work/run/level/$(basename "$entry")"
done
printf '[Renderer]\nWidth=640\nHeight=480\nFullscreen=0\n' >"$work/run/config.cfg"

cd "$work/run"
ASAN_OPTIONS=detect_leaks=0 ALSOFT_DRIVERS=null "$game" >"$work/game.log" 2>&1 &
game_pid=$!

find_window() {
  local name=$1 found=""
  for _ in $(seq 1 200); do
    found=$(xdotool search --name "$name" 2>/dev/null | head -1 || true)
    [ -n "$found" ] && break
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "$found"
}
window=$(find_window '^\^_\^$')
[ -n "$window" ] || { echo "the game window never reached its final title"; cat "$work/game.log"; exit 1; }
xdotool windowfocus --sync "$window"
sleep 0.3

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
click_at 320 180  # Game
click_at 100 115  # Start game: the manifest is missing

# The box is found by its title in the window tree (xdotool's name search skips it without a
# window manager); its one button sits centred near its bottom.
box=""
for _ in $(seq 1 100); do
  box=$(xwininfo -root -tree | grep -m1 '"CRITICAL GAME ERROR"' || true)
  [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || { echo "no fatal box appeared"; cat "$work/game.log"; exit 1; }
read -r w h x y < <(echo "$box" | sed -E 's/.* ([0-9]+)x([0-9]+)\+(-?[0-9]+)\+(-?[0-9]+) .*/\1 \2 \3 \4/')
sleep 0.3
xdotool mousemove $((x + w / 2)) $((y + h - 27))
sleep 0.15
xdotool mousedown 1
sleep 0.1
xdotool mouseup 1

for _ in $(seq 1 50); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$game_pid" 2>/dev/null; then
  echo "the click did not close the fatal box"
  exit 1
fi
status=0
wait "$game_pid" || status=$?
game_pid=""
echo "exit status: $status"
[ "$status" -eq 84 ] || { echo "expected the fatal status 84"; cat "$work/game.log"; exit 1; }
grep -q 'CRITICAL GAME ERROR' "$work/game.log" || { echo "stderr lacks the box's caption"; cat "$work/game.log"; exit 1; }
grep -q 'level/prolog/prolog.lev' "$work/game.log" || { echo "stderr does not name the missing manifest"; cat "$work/game.log"; exit 1; }
