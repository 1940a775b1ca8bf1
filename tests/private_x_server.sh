# Sourced by the whole-program tests. start_private_x_server LOG [WIDTHxHEIGHT] starts an X server
# of its own, with a 1024x768 screen unless told otherwise, on a display the server picks itself
# (Xvfb -displayfd: no number is guessed, so parallel test runs and other users of the machine
# never collide), exports DISPLAY and sets xvfb_pid for the caller's cleanup. Returns 77 (the
# tests' "skipped") when Xvfb is not installed, 1 when it fails.
# -noreset: an X server resets itself whenever its last client leaves, and a client that connects
# during the reset is refused. A test's xdotool calls come and go while the program starts, so
# without it the program's own connection failed now and then on a loaded machine (SDL then
# went on without the X server and no window ever showed).
start_private_x_server() {
  local log=$1 screen=${2:-1024x768} display=""
  if ! command -v Xvfb >/dev/null; then
    echo "Xvfb is not installed (scripts/install-deps installs it): skipped"
    return 77
  fi
  exec 3<> <(:)
  Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset >"$log" 2>&1 &
  xvfb_pid=$!
  read -r -t 60 display <&3 || true
  exec 3>&-
  if [ -z "$display" ]; then
    echo "Xvfb did not start"
    cat "$log"
    return 1
  fi
  export DISPLAY=":$display"
}
