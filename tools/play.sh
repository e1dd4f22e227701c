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
# 600 frames unless the player's options set a limit of their own.
limit=(--frames 600)
for a in "$@"; do
  case "$a" in --frames|--seconds) limit=() ;; esac
done
echo "No usable display: running headless instead of opening a window${limit:+ (600 frames)}."
exec "$exe" --headless "${limit[@]}" "$@"
