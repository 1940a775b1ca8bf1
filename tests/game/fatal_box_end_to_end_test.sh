#!/usr/bin/env bash
# The real program in a real window: with the menu up (the pointer confined to the game window),
# a level whose manifest is missing ends the game with the fatal box. The box must be reachable:
# a click on its button closes it, and the game ends with the fatal status after writing the
# box's caption and text to stderr.
# Arguments: the game binary, the game's data tree. Exit 77 (skipped) only without Xvfb.
set -euo pipefail
game=$1
data=$2
source "$(dirname "$0")/../whole_program_run.sh"

start_private_x_server "$work/xvfb.log" || exit $?
require_tools xdotool

# The data tree linked in, except the prolog level that "Start game" loads.
link_entries "$data" "$work/run" level
link_entries "$data/level" "$work/run/level" prolog
cd "$work/run"
write_config 0
start_game
wait_for_game_window
focus_game_window

click_at 320 180  # Game
click_at 100 115  # Start game: the manifest is missing

# The box is found shown, by its title; its one button sits centred near its bottom.
await_window '^CRITICAL GAME ERROR$' "the fatal box"
read -r w h x y < <(xwininfo -id "$shown" | awk -F: '/Absolute upper-left X/ {x = $2} /Absolute upper-left Y/ {y = $2}
  /Width/ {w = $2} /Height/ {h = $2} END {print w, h, x, y}')
xdotool mousemove $((x + w / 2)) $((y + h - 27))
sleep 0.15
xdotool mousedown 1
sleep 0.1
xdotool mouseup 1

wait_for_game_end || fail "the click did not close the fatal box"
echo "exit status: $status"
[ "$status" -eq 84 ] || fail "expected the fatal status 84"
grep -q 'CRITICAL GAME ERROR' "$work/game.log" || fail "stderr lacks the box's caption"
grep -q 'level/prolog/prolog.lev' "$work/game.log" || fail "stderr does not name the missing manifest"
