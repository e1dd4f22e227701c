#!/usr/bin/env bash
# Runs the game in a window; without a display, falls back to a short headless run.
set -u
exe="$1"; shift
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$exe" "$@"
fi
echo "No display found (DISPLAY is not set): running 600 headless frames instead of opening a window."
exec "$exe" --headless --frames 600 "$@"
