#!/usr/bin/env bash
# The program without its GTK module under a private X server: a copy of the game in a folder
# where the module is missing, and one beside a file of the module's name that is no library.
# Each start asks for the options window; the loader's line names the module's path and why it did
# not load, the options window goes as on a machine without a display, and the game runs.
# Arguments: the game binary, the game's data tree, the module's file name. Exit 77 (skipped)
# only without Xvfb.
set -euo pipefail
real_game=$(realpath "$1")
data=$(realpath "$2")
module_name=$3
source "$(dirname "$0")/../whole_program_run.sh"

start_private_x_server "$work/xvfb.log" || exit $?
link_entries "$data" "$work/run" config.cfg
cd "$work/run"

# run_without_module CASE REASON: the game copied into a folder of its own (the module beside it
# as CASE leaves it), started with -optwin; REASON is what the loader's line must say.
run_without_module() {
  local case=$1 reason=$2 bin="$work/$1"
  mkdir -p "$bin"
  ln "$real_game" "$bin/game" 2>/dev/null || cp "$real_game" "$bin/game"
  if [ "$case" = not-a-library ]; then : >"$bin/$module_name"; fi
  game="$bin/game"
  rm -f config.cfg
  GAME_AUTOQUIT_FRAMES=5 start_game -optwin
  wait_for_game_end || fail "$case: the game did not end"
  [ "$status" -eq 0 ] || fail "$case: the game ended with status $status"
  grep -qF "GTK module $bin/$module_name: " "$work/game.log" || fail "$case: no line names the module's path"
  grep "GTK module " "$work/game.log" | grep -qF "$reason" || fail "$case: the line does not say '$reason'"
  [ "$(grep -c "GTK module " "$work/game.log")" -eq 1 ] || fail "$case: more than one loader line"
  grep -q '^Options: no display or toolkit' "$work/game.log" || fail "$case: the options window path did not fall back"
  grep -qF 'window title: ^_^' "$work/game.log" || fail "$case: the game did not reach its menu"
  grep "GTK module " "$work/game.log"
  echo "ok: $case"
}

run_without_module missing "No such file"
run_without_module not-a-library "too short"
echo "passed"
