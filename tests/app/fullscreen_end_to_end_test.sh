#!/usr/bin/env bash
# The real program started full screen on X servers that cannot change their video mode and have
# no window manager: once with a screen of the picture's shape (4:3) and once with a wide one
# (16:9, bars left and right). Each time the window must cover the screen, the whole 640 x 480
# picture must show scaled to fit with its shape kept (the top of the menu's first button in
# place, bars black), and one pointer motion to where the picture shows "Quit", then a click,
# must end the game.
# Arguments: the game binary, the game's data tree. Exit 77 (skipped) only without Xvfb.
set -euo pipefail
game=$1
data=$2
source "$(dirname "$0")/../whole_program_run.sh"
require_tools xdotool convert

link_entries "$data" "$work/run"
cd "$work/run"

fail() { echo "$screen: $1"; cat "$work/game.log"; exit 1; }
# The brightness 0..255 of one screen pixel of the screenshot.
brightness() { convert "$work/shot.png" -format "%[fx:int(255*p{$1,$2}.intensity+0.5)]" info:; }

run_on_screen() {
  screen=$1
  local width=${screen%x*} height=${screen#*x}
  start_private_x_server "$work/xvfb.log" "$screen" || exit $?
  write_config 1
  start_game
  wait_for_game_window

  local geometry=""
  covers_screen() {
    geometry=$(xwininfo -id "$window" | awk -F: '/Absolute upper-left X/ {x=$2} /Absolute upper-left Y/ {y=$2}
                 /Width/ {w=$2} /Height/ {h=$2} END {printf "%d,%d %dx%d", x, y, w, h}')
    [ "$geometry" = "0,0 $screen" ]
  }
  wait_until covers_screen || fail "the window is at $geometry, not over the whole screen"

  # Where the picture shows: as large as fits, centred.
  local pw=$width ph=$height
  if [ $((width * 480)) -gt $((height * 640)) ]; then pw=$((height * 640 / 480)); else ph=$((width * 480 / 640)); fi
  local left=$(((width - pw) / 2)) top=$(((height - ph) / 2))
  # A point of the 640 x 480 picture on the screen.
  to_screen() { echo $((left + $1 * pw / 640)) $((top + $2 * ph / 480)); }

  # The menu may take a while to draw its first frame on a loaded machine: look again until the
  # picture is in place.
  picture_in_place() {
    import -window root "$work/shot.png"
    local x y
    # The first button's top rows are light; the panel between the first two buttons is dark.
    read -r x y < <(to_screen 320 158)
    [ "$(brightness "$x" "$y")" -gt 150 ] || { why="the top of the first menu button is not where the picture puts it"; return 1; }
    read -r x y < <(to_screen 320 225)
    [ "$(brightness "$x" "$y")" -lt 80 ] || { why="the gap between the menu buttons is not where the picture puts it"; return 1; }
    if [ "$left" -gt 0 ]; then
      [ "$(brightness $((left / 2)) $((height / 2)))" -eq 0 ] || { why="the bar left of the picture is not black"; return 1; }
      [ "$(brightness $((width - 1 - left / 2)) $((height / 2)))" -eq 0 ] || { why="the bar right of the picture is not black"; return 1; }
    fi
  }
  local why=""
  picture_in_place_or_game_ended() { picture_in_place || ! game_running; }
  wait_until picture_in_place_or_game_ended || fail "$why"
  game_running || fail "the game ended while its menu was being looked at"
  local x y

  # One motion to "Quit" (centre 320, 380 of the picture), then a click.
  read -r x y < <(to_screen 320 380)
  xdotool mousemove "$x" "$y"
  sleep 0.2
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
  wait_for_game_end || fail "the game did not end after a click on Quit at ($x, $y)"
  [ "$status" -eq 0 ] || fail "the game ended with status $status"
  echo "$screen: window over the screen, picture at $left,$top size ${pw}x$ph, Quit clicked"
  stop_game_and_x_server
}

run_on_screen 1024x768
run_on_screen 1280x720
