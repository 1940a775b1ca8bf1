# Sourced by the whole-program tests after they set `game` (the binary) and `data` (its data
# tree). Makes `work`, a temporary folder removed on exit, and the pieces each test is built of:
# the private X server, a working directory over the data tree, the game started in it with its
# output in "$work/game.log", its windows found, the pointer moved and clicked, and its end awaited.
#
# Every wait polls what it waits for (a window shown or gone, a line in the log, the process
# gone) up to a generous deadline and ends as soon as that is there: on a loaded machine a start
# or a dialog can take many seconds, and a wait that is too short fails a test that is right.
source "$(dirname "${BASH_SOURCE[0]}")/private_x_server.sh"

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
# How long a wait lasts before the test fails, in seconds.
patience=60
# Ends the game, when running.
stop_game() {
  # SIGKILL: SDL turns SIGTERM into a quit event, which a process inside a modal box never reads.
  if [ -n "$game_pid" ]; then kill -KILL "$game_pid" 2>/dev/null || true; wait "$game_pid" 2>/dev/null || true; fi
  game_pid=""
}
# Ends the game and the X server, when running.
stop_game_and_x_server() {
  stop_game
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  xvfb_pid=""
}
end_run() {
  stop_game_and_x_server
  rm -rf "$work"
}
trap end_run EXIT

# The windows on the screen, each with its name and place, for a failure's message.
describe_windows() {
  [ -n "${DISPLAY:-}" ] || return 0
  echo "windows on the screen:"
  xwininfo -root -tree 2>/dev/null | grep -E '^ +0x[0-9a-f]+ "' | sed 's/^ */  /' || true
}

# The test's failure, with the windows and the game's output. A test may define its own after
# sourcing this.
fail() {
  echo "$1"
  describe_windows
  cat "$work/game.log"
  exit 1
}

require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/install-deps installs it)"; exit 1; }
  done
}

# link_entries FROM TO [EXCEPT...] links every entry of FROM into TO (made when missing) but the
# ones named.
link_entries() {
  local from=$1 to=$2 entry name except skip
  shift 2
  mkdir -p "$to"
  for entry in "$from"/*; do
    name=$(basename "$entry")
    skip=""
    for except in "$@"; do
      if [ "$name" = "$except" ]; then skip=1; fi
    done
    if [ -z "$skip" ]; then ln -s "$entry" "$to/$name"; fi
  done
}

# write_config FULLSCREEN writes a 640 x 480 "config.cfg" into the current directory.
write_config() { printf '[Renderer]\nWidth=640\nHeight=480\nFullscreen=%s\n' "$1" >config.cfg; }

# start_game [ARGS...] starts the game in the current directory with the arguments given.
# The child's leak report is not wanted here (the test binaries check leaks); OpenAL plays into its
# null device, as a machine without a sound card would otherwise stop at the "no sound" box.
start_game() {
  ASAN_OPTIONS=detect_leaks=0 ALSOFT_DRIVERS=null "$game" "$@" >"$work/game.log" 2>&1 &
  game_pid=$!
}

game_running() { [ -n "$game_pid" ] && kill -0 "$game_pid" 2>/dev/null; }

# wait_until COMMAND...: runs COMMAND every tenth of a second until it succeeds; returns 1 when
# `patience` seconds pass first.
wait_until() {
  local deadline=$((SECONDS + patience))
  until "$@"; do
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}

# shown_window TITLE prints the id of the first shown (mapped) window whose name matches TITLE, a
# regular expression; nothing when there is none. Only a shown window takes the keyboard focus.
shown_window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1 || true; }
window_shown() { [ -n "$(shown_window "$1")" ]; }
window_gone() { ! window_shown "$1"; }
# Whether the window is there or the game has ended, either of which ends a wait for it.
window_shown_or_game_ended() { window_shown "$1" || ! game_running; }

# find_window TITLE prints the id of the first shown window whose name matches TITLE once it
# shows, nothing when it never comes or the game ends first.
find_window() {
  wait_until window_shown_or_game_ended "$1" || true
  shown_window "$1"
}

# await_window TITLE [WHAT] sets `shown` to the first shown window whose name matches TITLE;
# fails, naming WHAT (by default the title), when the game ends first or it never comes.
await_window() {
  local what=${2:-}
  [ -n "$what" ] || what="the window titled '$1'"
  shown=$(find_window "$1")
  [ -z "$shown" ] || return 0
  if game_running; then fail "$what did not show within $patience s"; fi
  fail "the game ended before $what showed"
}

# await_window_gone TITLE [WHAT]: until no shown window's name matches TITLE.
await_window_gone() {
  local what=${2:-}
  [ -n "$what" ] || what="the window titled '$1'"
  wait_until window_gone "$1" || fail "$what stayed open for $patience s"
}

# Sets `window` to the game window once it has its final title; fails if the game ends first or
# the title never comes.
wait_for_game_window() {
  await_window '^\^_\^$' "the game window with its final title"
  window=$shown
}

# focus WINDOW gives the window the keyboard and waits until the X server says it has it.
focus() { xdotool windowfocus --sync "$1"; }
# SDL reports a window's new focus only some 200 ms after the X server's, and input before that
# report is dropped with the old focus.
focus_game_window() {
  focus "$window"
  sleep 0.3
}

# window_of_type TYPE prints the first shown window of the game's process whose window type is
# TYPE (POPUP_MENU, DIALOG, ...), nothing when there is none: the game's boxes without a title and
# its popup menus are found so. GTK takes the keyboard and the pointer for a popup menu before it
# maps the menu's window.
window_of_type() {
  local id
  for id in $(xdotool search --onlyvisible --pid "$game_pid" 2>/dev/null || true); do
    if xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null | grep -qw "_NET_WM_WINDOW_TYPE_$1"; then
      echo "$id"
      return 0
    fi
  done
}
window_of_type_shown() { [ -n "$(window_of_type "$1")" ]; }
no_window_of_type() { [ -z "$(window_of_type "$1")" ]; }
# await_window_of_type TYPE WHAT sets `shown` to such a window once it shows; fails naming WHAT.
await_window_of_type() {
  wait_until window_of_type_shown "$1" || fail "$2 did not show within $patience s"
  shown=$(window_of_type "$1")
}
await_no_window_of_type() { wait_until no_window_of_type "$1" || fail "$2 stayed open for $patience s"; }
await_popup_menu() { await_window_of_type POPUP_MENU "the popup menu"; }
await_popup_menu_gone() { await_no_window_of_type POPUP_MENU "the popup menu"; }

# The game's log holds a line matching PATTERN (grep's extended form).
log_says() { grep -qE "$1" "$work/game.log"; }
await_log_line() { wait_until log_says "$1" || fail "the game's output lacked a line matching '$1' for $patience s"; }

# Whether the windowed game shows its main menu, as a person sees it before clicking there: the
# top rows of the first and the last button light, the panel above each dark.
main_menu_shown() {
  import -window "$window" "$work/main-menu.png" 2>/dev/null || return 1
  local light
  light=$(convert "$work/main-menu.png" -format \
    '%[fx:p{321,158}.intensity>0.6] %[fx:p{321,358}.intensity>0.6] %[fx:p{321,226}.intensity<0.3] %[fx:p{321,330}.intensity<0.3]' info:)
  [ "$light" = "1 1 1 1" ]
}
await_main_menu() { wait_until main_menu_shown || fail "the main menu did not show within $patience s"; }

# Virtual-screen points to client pixels of the windowed game (the client area is 641 x 481).
to_client() { echo $((($1 * 641 + 639) / 640)) $((($2 * 481 + 479) / 480)); }
# One motion per point, as a tap or a warp arrives.
point_at() {
  local cx cy
  read -r cx cy < <(to_client "$1" "$2")
  xdotool mousemove --window "$window" "$cx" "$cy"
  sleep 0.15
}
click_at() {
  point_at "$1" "$2"
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
  sleep 0.3
}

game_ended() { ! game_running; }
# wait_for_game_end waits for the game to end and sets `status` to its exit status; returns 1
# while it still runs after `patience` seconds.
wait_for_game_end() {
  wait_until game_ended || return 1
  status=0
  wait "$game_pid" || status=$?
  game_pid=""
}
