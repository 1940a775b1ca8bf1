#!/usr/bin/env bash
# The real program in a real window, played as a person plays it: Game, Start game; the prolog's
# opening scene shows the health bar and the first line of speech over the player's head; once
# the scene is over, holding D walks the player and scrolls the view to the yard's first hint,
# which a key closes; Escape shows the pause menu,
# "Quit game" the main menu, and Quit ends the program with status 0 and no message box.
# Arguments: the game binary, the game's data tree. Exit 77 (skipped) only without Xvfb.
# On a loaded machine the game runs slower than the clock on the wall (a frame's time is capped),
# so each step waits until the window shows what it waits for.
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
# How many pixels of a box have the speech's tint: the small text blends the speech colour
# (180, 210, 200) into the scene, lighter and greener than the red wall and the grey stone.
speech_pixels() {
  convert "$work/$1.png" -crop "$2" txt:- | awk -F'[(),]' 'NR > 1 {
    r = $3; g = $4; b = $5; if (g >= 120 && g - r >= 8 && b >= r) n++ } END { print n + 0 }'
}
key_tap() {
  xdotool keydown "$1"
  sleep 0.15
  xdotool keyup "$1"
}
# The scene shows the health bar in its colour and speech in the box above the player's head (the
# level fades in meanwhile); the box ends above the crosshair at the centre.
bar="" above=""
speaking_with_bar() {
  shot speech
  bar=$(pixel speech 35 105)
  above=$(speech_pixels speech 200x180+220+40)
  [ "$bar" = "112,144,89" ] && [ "$above" -gt 30 ]
}
silent() { shot silence; [ "$(speech_pixels silence 200x180+220+40)" -le 30 ]; }
# Whether a pixel has the light colour of the hint window's panel.
light() { awk -v c="$(pixel "$1" "$2" "$3")" 'BEGIN { split(c, v, ","); exit !(v[1] > 200 && v[2] > 200 && v[3] > 190) }'; }
# The hint window's panel covers the middle of the view.
hint_shown() { shot after; light after 320 300 && light after 200 200 && light after 450 250; }
hint_gone() { shot closed; ! light closed 320 300; }
paused() { shot paused; [ "$(pixel paused 10 470)" != "$(pixel after 10 470)" ]; }

click_at 320 180  # Game
click_at 100 115  # Start game: the prolog
point_at 320 240  # the pointer at the centre keeps the player there
if ! wait_until speaking_with_bar; then
  [ "$bar" = "112,144,89" ] || fail "the health bar at (35, 105) is $bar, not 112,144,89"
  fail "only $above speech-coloured pixels above the centre"
fi

# The scene is over once its last line is gone; a short pause between two lines looks the same,
# and holding D then only starts the walk when the controls come back.
wait_until silent || fail "the speech never ended"
shot before
xdotool keydown d
wait_until hint_shown || { xdotool keyup d; fail "holding D did not walk the player to the yard's first hint"; }
xdotool keyup d
# The level scrolled: the rows under the horizon differ between the two views.
changed=$(convert "$work/before.png" "$work/after.png" -compose difference -composite -crop 640x200+0+260 \
  -threshold 8% -format '%[fx:mean*w*h]' info:)
[ "${changed%.*}" -gt 2000 ] || fail "holding D did not scroll the view ($changed pixels changed)"

# Like a player, read the hint and close it with a key: it takes keys only after a second of the
# game's time, so the key is pressed again while the hint stays. Then pause.
closing_hint() {
  key_tap Return
  local deadline=$((SECONDS + 2))
  while [ "$SECONDS" -lt "$deadline" ]; do hint_gone && return 0; sleep 0.2; done
  return 1
}
wait_until closing_hint || fail "Return did not close the hint"
key_tap Escape
# The pause menu's translucent grey lies over the level.
wait_until paused || fail "Escape did not show the pause menu"
click_at 550 360  # Quit game
await_main_menu
click_at 320 380  # Quit
wait_for_game_end || fail "the game did not end after Quit"
[ "$status" -eq 0 ] || fail "exit status $status"
if grep -E '^\[' "$work/game.log"; then echo "a message box was shown"; exit 1; fi
echo "played the prolog's opening, walked, paused and quit"
