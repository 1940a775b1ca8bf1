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
source "$(dirname "$0")/../private_x_server.sh"

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  if [ -n "$game_pid" ]; then kill -KILL "$game_pid" 2>/dev/null || true; wait "$game_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  [ -n "${KEEP_LOG:-}" ] && cp "$work/game.log" "$KEEP_LOG"
  rm -rf "$work"
}
trap cleanup EXIT

start_private_x_server "$work/xvfb.log" || exit $?
command -v xdotool >/dev/null || { echo "xdotool is missing (scripts/install-deps installs it)"; exit 1; }
export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1

mkdir "$work/run"
for entry in "$data"/*; do ln -s "$entry" "$work/run/$(basename "$entry")"; done
printf '[Renderer]\nWidth=640\nHeight=480\nFullscreen=0\n' >"$work/run/config.cfg"
mkdir "$work/run/zlevel"
printf 'zlevel/blocks.blk zlevel/entities.ent spmap\n' >"$work/run/zlevel/manifest.lev"
cat >"$work/run/zlevel/blocks.blk" <<'BLOCKS'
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
printf '1\nplayer 300.000000 300.000000\n' >"$work/run/zlevel/entities.ent"
cp "$data/level/tex/stone.png" "$work/run/zlevel/stone.png"
cp "$work/run/zlevel/manifest.lev" "$work/manifest.before"

cd "$work/run"
ASAN_OPTIONS=detect_leaks=0 ALSOFT_DRIVERS=null "$game" >"$work/game.log" 2>&1 &
game_pid=$!

fail() { echo "$*"; tail -20 "$work/game.log"; exit 1; }
window=""
for _ in $(seq 1 300); do
  window=$(xdotool search --name '^\^_\^$' 2>/dev/null | head -1 || true)
  [ -n "$window" ] && break
  kill -0 "$game_pid" 2>/dev/null || fail "the game ended before its menu showed"
  sleep 0.1
done
[ -n "$window" ] || fail "the game window never reached its final title"
xdotool windowfocus --sync "$window"
sleep 0.3

shot() { if [ -n "${SHOTS:-}" ]; then import -window root "$SHOTS/$1.png"; fi; }
to_client() { echo $((($1 * 641 + 639) / 640)) $((($2 * 481 + 479) / 480)); }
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
  sleep 0.2
}
# wait_window NAME: the first shown window of that exact name.
wait_window() {
  local found=""
  for _ in $(seq 1 100); do
    found=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1 || true)
    [ -n "$found" ] && break
    sleep 0.1
  done
  [ -n "$found" ] || fail "no window '$1' appeared"
  echo "$found"
}
# choose TITLE PATH: types the path (relative to the game's folder, where the chooser opens) into
# the chooser of that title. Every name on the way has a first letter of its own in its folder:
# where several names fit what is typed, GTK's completion list takes the keys that follow.
choose() {
  local chooser
  chooser=$(wait_window "$1") || fail "no window $1 appeared"
  sleep 0.5
  xdotool windowfocus "$chooser"
  xdotool key ctrl+l
  sleep 0.2
  xdotool type --delay 60 "$2"
  sleep 0.3
  shot "typed-$1"
  sleep 0.3
  shot "chooser-$1"
  xdotool key Return
  sleep 0.8
  xdotool windowfocus "$window" 2>/dev/null || true
  sleep 0.2
}
# options N: the editor's Options menu, item N chosen with the keys.
options() {
  click_at 590 30
  sleep 0.8
  shot "options-menu"
  for _ in $(seq 0 "$1"); do xdotool key Down; sleep 0.1; done
  xdotool key Return
  sleep 0.3
}

click_at 320 280  # Options
click_at 100 270  # Map editor
sleep 0.5
shot editor-empty
options 0
choose Open zlevel/manifest.lev
shot editor-opened

# Select the first block and drag it 40 pixels right with the middle button.
click_at 150 150
move_to 150 150
xdotool mousedown 2
sleep 0.1
for _ in 1 2 3 4; do xdotool mousemove_relative 10 0; sleep 0.1; done
xdotool mouseup 2
sleep 0.2

click_at 590 350  # texture button
choose Open zlevel/stone.png
click_at 590 195  # BlockAdd
move_to 300 250
xdotool mousedown 1
sleep 0.1
for x in 320 340 360 380 400; do move_to "$x" 320; done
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

xdotool windowfocus "$window" 2>/dev/null || true
xdotool keydown Shift_L
sleep 0.2
xdotool key Escape
sleep 0.1
xdotool keyup Shift_L
sleep 0.5
shot back-in-menu
click_at 320 380  # Quit
for _ in $(seq 1 100); do
  kill -0 "$game_pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$game_pid" 2>/dev/null && fail "the game did not end after Quit"
status=0
wait "$game_pid" || status=$?
game_pid=""
echo "exit status: $status"
[ "$status" -eq 0 ] || fail "the game ended with $status"
