#!/usr/bin/env bash
# The real program in a real window, played as a person plays it: Game, Start game; the prolog's
# opening scene shows the health bar and the first line of speech over the player's head; once
# the scene is over, holding D walks the player and scrolls the view to the yard's first hint,
# which a key closes; Escape shows the pause menu,
# "Quit game" the main menu, and Quit ends the program with status 0 and no message box.
# Arguments: the game binary, the game's data tree. Exit 77 (skipped) only without Xvfb.
set -euo pipefail
game=$1
data=$2
source "$(dirname "$0")/../whole_program_run.sh"
keep_screenshots() {
  if [ -n "${LEVEL_E2E_KEEP:-}" ]; then cp "$work"/*.png "$work/game.log" "$LEVEL_E2E_KEEP"/ 2>/dev/null || true; fi
}
trap 'stop_game_and_x_server; keep_screenshots; end_run' EXIT

start_private_x_server "$work/xvfb.log" || exit $?
require_tools xdotool import convert

link_entries "$data" "$work/run"
cd "$work/run"
write_config 0
# Every message box goes to stderr as "[caption] text": the run fails on any such line.
GAME_HEADLESS_DIALOGS=1 start_game
wait_for_game_window
focus_game_window

shot() { import -window "$window" "$work/$1.png"; }
# The colour of one pixel as "r,g,b".
pixel() { convert "$work/$1.png" -crop "1x1+$2+$3" txt:- | tail -1 | sed -E 's/^[^(]*\(([0-9]+),([0-9]+),([0-9]+).*/\1,\2,\3/'; }
# How many pixels of a box lie within a small distance of the speech colour (180, 210, 200).
speech_pixels() {
  convert "$work/$1.png" -crop "$2" txt:- | awk -F'[(),]' 'NR > 1 {
    d = ($2 > 180 ? $2 - 180 : 180 - $2) + ($3 > 210 ? $3 - 210 : 210 - $3) + ($4 > 200 ? $4 - 200 : 200 - $4)
    if (d < 40) n++ } END { print n + 0 }'
}

click_at 320 180  # Game
click_at 100 115  # Start game: the prolog
point_at 320 240  # the pointer at the centre keeps the player there
sleep 1.2
shot speech
bar=$(pixel speech 35 105)
[ "$bar" = "112,144,89" ] || { echo "the health bar at (35, 105) is $bar, not 112,144,89"; exit 1; }
above=$(speech_pixels speech 200x200+220+40)
[ "$above" -gt 30 ] || { echo "only $above speech-coloured pixels above the centre"; exit 1; }

sleep 5.5  # the opening scene is over
shot before
xdotool keydown d
sleep 1.5
xdotool keyup d
shot after
# The level scrolled: the rows under the horizon differ between the two views.
changed=$(convert "$work/before.png" "$work/after.png" -compose difference -composite -crop 640x200+0+260 \
  -threshold 8% -format '%[fx:mean*w*h]' info:)
[ "${changed%.*}" -gt 2000 ] || { echo "holding D did not scroll the view ($changed pixels changed)"; exit 1; }

# The walk ends in the yard's first hint; like a player, read it and close it with a key (the hint
# takes keys after a second), then pause.
sleep 1.2
xdotool keydown Return
sleep 0.15
xdotool keyup Return
sleep 0.3
xdotool keydown Escape
sleep 0.15
xdotool keyup Escape
sleep 0.5
shot paused
# The pause menu's translucent grey lies over the level.
[ "$(pixel paused 10 470)" != "$(pixel after 10 470)" ] || { echo "Escape did not show the pause menu"; exit 1; }
click_at 550 360  # Quit game
sleep 0.5
shot menu
click_at 320 380  # Quit
wait_for_game_end || { echo "the game did not end after Quit"; exit 1; }
[ "$status" -eq 0 ] || { echo "exit status $status"; cat "$work/game.log"; exit 1; }
if grep -E '^\[' "$work/game.log"; then echo "a message box was shown"; exit 1; fi
echo "played the prolog's opening, walked, paused and quit"
