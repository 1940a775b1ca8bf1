#!/usr/bin/env bash
# The map editor in the real program under a private X server (no window manager): from the menu
# into the editor, a level opened through the Options menu and the GTK chooser, a block dragged
# 40 pixels with the middle button, a texture chosen, a block dragged out, the level saved; then
# opened and saved again, Left Shift + Escape back to the menu and Quit.
# Arguments: the game binary, the game's data tree. Exit 77 (skipped) only without Xvfb.
# With SHOTS=folder set, screenshots of the steps are left there.
set -euo pipefail
game=$1
data=$2
source "$(dirname "$0")/../whole_program_run.sh"
keep_log() { if [ -n "${KEEP_LOG:-}" ]; then cp "$work/game.log" "$KEEP_LOG"; fi; }
trap 'stop_game_and_x_server; keep_log; end_run' EXIT

start_private_x_server "$work/xvfb.log" || exit $?
require_tools xdotool xprop import convert
export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1

link_entries "$data" "$work/run"
cd "$work/run"
write_config 0
mkdir zlevel
printf 'zlevel/blocks.blk zlevel/entities.ent spmap\n' >zlevel/manifest.lev
cat >zlevel/blocks.blk <<'BLOCKS'
2
level/tex/bricks.png 4
1 #
100.000000 100.000000
200.000000 100.000000
200.000000 200.000000
100.000000 200.000000
0.000000 0.000000 1.000000 1.000000 0.000000
level/tex/concrete.png 4
1 #
0.000000 400.000000
540.000000 400.000000
540.000000 440.000000
0.000000 440.000000
0.000000 0.000000 1.000000 1.000000 0.000000
BLOCKS
printf '1\nplayer 300.000000 300.000000\n' >zlevel/entities.ent
cp "$data/level/tex/stone.png" zlevel/stone.png
cp zlevel/manifest.lev "$work/manifest.before"

start_game
wait_for_game_window
focus_game_window

shot() { if [ -n "${SHOTS:-}" ]; then import -window root "$SHOTS/$1.png"; fi; }
# choose TITLE PATH: types the path (relative to the game's folder, where the chooser opens) into
# the chooser of that title. Every name on the way has a first letter of its own in its folder:
# where several names fit what is typed, GTK's completion list takes the keys that follow.
choose() {
  await_window "^$1\$" "the '$1' chooser"
  focus "$shown"
  xdotool key ctrl+l
  sleep 0.2
  xdotool type --delay 60 "$2"
  sleep 0.3
  shot "chooser-$1"
  xdotool key Return
  await_window_gone "^$1\$" "the '$1' chooser"
  focus "$window"
}
# options N: the editor's Options menu, item N chosen with the keys.
options() {
  click_at 590 30
  await_popup_menu
  shot "options-menu"
  for _ in $(seq 0 "$1"); do xdotool key Down; sleep 0.1; done
  xdotool key Return
  await_popup_menu_gone
}

click_at 320 280  # Options
click_at 100 270  # Map editor
shot editor-empty
options 0
choose Open zlevel/manifest.lev
shot editor-opened

# Select the first block and drag it 40 pixels right with the middle button.
click_at 150 150
point_at 150 150
xdotool mousedown 2
sleep 0.1
for _ in 1 2 3 4; do xdotool mousemove_relative 10 0; sleep 0.1; done
xdotool mouseup 2
sleep 0.2

click_at 590 350  # texture button
choose Open zlevel/stone.png
click_at 590 195  # BlockAdd
point_at 300 250
xdotool mousedown 1
sleep 0.1
for x in 320 340 360 380 400; do point_at "$x" 320; done
xdotool mouseup 1
sleep 0.3
shot editor-edited
options 1
choose Save zlevel/manifest.lev

blk=zlevel/blocks.blk
first=$(sed -n '4,7p' "$blk" | tr '\n' ' ')
[ "$first" = "140.000000 100.000000 240.000000 100.000000 240.000000 200.000000 140.000000 200.000000 " ] ||
  fail "the dragged block is not 40 pixels to the right: $first"
[ "$(head -1 "$blk")" = 3 ] || fail "the saved level does not hold three blocks: $(head -1 "$blk")"
grep -qx 'zlevel/stone.png 4' "$blk" || fail "the new block lacks the relative texture path"
[ "$(tail -6 "$blk" | head -1)" = "1 #" ] || fail "the new block is not solid with no properties"
cmp -s zlevel/manifest.lev "$work/manifest.before" || fail "the manifest changed"
grep -qx 'player 300.000000 300.000000' zlevel/entities.ent || fail "the entity file lost its player"
cp "$blk" "$work/blk.first"
cp zlevel/entities.ent "$work/ent.first"

options 0
choose Open zlevel/manifest.lev
options 1
choose Save zlevel/manifest.lev
cmp -s "$blk" "$work/blk.first" || fail "opening and saving again changed the blocks file"
cmp -s zlevel/entities.ent "$work/ent.first" || fail "opening and saving again changed the entity file"

focus "$window"
xdotool keydown Shift_L
sleep 0.2
xdotool key Escape
sleep 0.1
xdotool keyup Shift_L
await_main_menu
shot back-in-menu
click_at 320 380  # Quit
wait_for_game_end || fail "the game did not end after Quit"
echo "exit status: $status"
[ "$status" -eq 0 ] || fail "the game ended with $status"
