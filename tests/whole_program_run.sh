# Sourced by the whole-program tests after they set `game` (the binary) and `data` (its data
# tree). Makes `work`, a temporary folder removed on exit, and the pieces each test is built of:
# the private X server, a working directory over the data tree, the game started in it with its
# output in "$work/game.log", its window found, the pointer moved and clicked, and its end awaited.
source "$(dirname "${BASH_SOURCE[0]}")/private_x_server.sh"

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
# Ends the game and the X server, when running.
stop_game_and_x_server() {
  # SIGKILL: SDL turns SIGTERM into a quit event, which a process inside a modal box never reads.
  if [ -n "$game_pid" ]; then kill -KILL "$game_pid" 2>/dev/null || true; wait "$game_pid" 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  game_pid=""
  xvfb_pid=""
}
end_run() {
  stop_game_and_x_server
  rm -rf "$work"
}
trap end_run EXIT

# The test's failure, with the game's output. A test may define its own after sourcing this.
fail() {
  echo "$1"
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

# find_window TITLE prints the id of the first window whose name matches TITLE (a regular
# expression) within a minute, nothing when it never comes or the game ends first.
find_window() {
  local title=$1 found=""
  for _ in $(seq 1 600); do
    found=$(xdotool search --name "$title" 2>/dev/null | head -1 || true)
    [ -n "$found" ] && break
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "$found"
}

# Sets `window` to the game window once it has its final title; fails if the game ends first or
# the title never comes.
wait_for_game_window() {
  window=$(find_window '^\^_\^$')
  [ -z "$window" ] || return 0
  if kill -0 "$game_pid" 2>/dev/null; then fail "the game window never reached its final title"; fi
  fail "the game ended before its menu showed"
}

focus_game_window() {
  xdotool windowfocus --sync "$window"
  sleep 0.3
}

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

# wait_for_game_end [TENTHS] waits up to TENTHS tenths of a second (300) for the game to end and
# sets `status` to its exit status; returns 1 while it still runs.
wait_for_game_end() {
  for _ in $(seq 1 "${1:-300}"); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$game_pid" 2>/dev/null; then return 1; fi
  status=0
  wait "$game_pid" || status=$?
  game_pid=""
}
