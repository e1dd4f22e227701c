#!/usr/bin/env bash
# Runs the game in a window; when no display can be used, falls back to a
# short headless run and says so.
set -u
exe="$1"; shift
no_display=3
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  "$exe" "$@"
  code=$?
  [ "$code" -ne "$no_display" ] && exit "$code"
fi
echo "No usable display: running 600 frames headless instead of opening a window."
exec "$exe" --headless --frames 600 "$@"
