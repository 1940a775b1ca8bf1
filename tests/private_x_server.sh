# Sourced by the whole-program tests. start_private_x_server LOG [WIDTHxHEIGHT] starts an X server
# of its own, with a 1024x768 screen unless told otherwise, on a display the server picks itself
# (Xvfb -displayfd: no number is guessed, so parallel test runs and other users of the machine
# never collide), exports DISPLAY and sets xvfb_pid for the caller's cleanup. Returns 77 (the
# tests' "skipped") when Xvfb is not installed, 1 when it fails.
start_private_x_server() {
  local log=$1 screen=${2:-1024x768} display=""
  if ! command -v Xvfb >/dev/null; then
    echo "Xvfb is not installed (scripts/install-deps installs it): skipped"
    return 77
  fi
  exec 3<> <(:)
  Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp >"$log" 2>&1 &
  xvfb_pid=$!
  read -r -t 20 display <&3 || true
  exec 3>&-
  if [ -z "$display" ]; then
    echo "Xvfb did not start"
    cat "$log"
    return 1
  fi
  export DISPLAY=":$display"
}
