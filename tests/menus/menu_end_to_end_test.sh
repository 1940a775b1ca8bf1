#!/usr/bin/env bash
# The real program in a real window: under a private X server the pointer clicks Options, Sound,
# drags the music slider, clicks Back (which saves "config.cfg"), then Quit.
# Arguments: the game binary, the game's data tree. Exit 77 (skipped) only without Xvfb.
set -euo pipefail
game=$1
data=$2
source "$(dirname "$0")/../whole_program_run.sh"

start_private_x_server "$work/xvfb.log" || exit $?
require_tools xdotool

# A working directory with the data tree linked in and a windowed configuration; the pointer
# moves one motion per point, as a tap or a warp arrives.
link_entries "$data" "$work/run"
cd "$work/run"
write_config 0
start_game
wait_for_game_window
focus_game_window

music_volume() { sed -n 's/^MusicVolume=//p' config.cfg | tr -d '\r'; }

before=$(music_volume)
click_at 320 280  # Options
click_at 100 130  # Sound
# The music knob starts at 408 + 100 x 0.8 = 488 on row 208; drag it left in small steps.
point_at 488 208
xdotool mousedown 1
sleep 0.1
for x in 480 470 460 450 440 430; do point_at "$x" 208; done
xdotool mouseup 1
sleep 0.2
click_at 100 410  # Back saves everything
after=""
dragged_volume_saved() {
  after=$(music_volume)
  awk -v v="$after" 'BEGIN { exit !(v > 0.1 && v < 0.35) }'
}
wait_until dragged_volume_saved || fail "config.cfg does not hold the dragged music volume (MusicVolume=$after)"
echo "MusicVolume before: $before, after: $after"

click_at 320 380  # Quit
wait_for_game_end || fail "the game did not end after Quit"
echo "exit status: $status"
[ "$status" -eq 0 ] || fail "the game ended with $status"
