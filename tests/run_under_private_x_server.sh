#!/usr/bin/env bash
# Runs a test binary (COMMAND ARGS...) with a private X server of its own as its display. Exit 77
# (skipped) only without Xvfb.
set -uo pipefail
source "$(dirname "$0")/private_x_server.sh"
work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
start_private_x_server "$work/xvfb.log" || exit $?
export GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1
"$@"
