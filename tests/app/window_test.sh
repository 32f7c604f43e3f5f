#!/usr/bin/env bash
# The window host as a person starts it: under a virtual X server it opens, draws frames and
# closes cleanly; without any display, or headless without EGL, it says so in one line and
# exits 1.
#   window_test.sh path/to/solar
set -uo pipefail
solar="$1"
# The menu stores its game here, not in the user's configuration folder.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

out="$(env -u DISPLAY -u WAYLAND_DISPLAY "$solar" --frames 1 2>&1)"
code=$?
if [ "$code" -ne 1 ]; then
  echo "without a display the window host should exit 1, got $code: $out"
  exit 1
fi
if [ "$(printf '%s\n' "$out" | wc -l)" -ne 1 ] || ! grep -q -- "--headless" <<<"$out"; then
  echo "without a display expected one line that points to --headless, got: $out"
  exit 1
fi

# Headless without any EGL driver (the dispatch library finds no vendor): one line, exit 1.
out="$(__EGL_VENDOR_LIBRARY_FILENAMES=/nonexistent/egl_vendor.json "$solar" --headless --frames 1 2>&1)"
code=$?
if [ "$code" -ne 1 ] || [ "$(printf '%s\n' "$out" | wc -l)" -ne 1 ]; then
  echo "headless without EGL should exit 1 with one line, got $code: $out"
  exit 1
fi

if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "skipped: xvfb-run is missing (package xvfb)"
  exit 77
fi
out="$(xvfb-run -a -s "-screen 0 1280x720x24" "$solar" --frames 60 --prefs "$work/prefs.txt" 2>&1)"
code=$?
if [ "$code" -ne 0 ]; then
  echo "the window host under Xvfb exited $code: $out"
  exit 1
fi

# --stats in the window as headless: one line after the last frame, its frame count the run's.
out="$(xvfb-run -a -s "-screen 0 1280x720x24" "$solar" --scene Solar/Scenes/Main --frames 300 \
  --stats --mute --prefs "$work/prefs.txt" 2>/dev/null)"
code=$?
stats="$(grep '^stats: ' <<<"$out")"
if [ "$code" -ne 0 ] || [ "$(printf '%s\n' "$stats" | grep -c .)" -ne 1 ] ||
  ! grep -Eq '^stats: frames 300, frame time median [0-9.]+ ms, .*render submit median [0-9.]+ ms, .*render submit mean [0-9.]+ ms$' \
    <<<"$stats"; then
  echo "the window with --frames 300 --stats should print one stats line of 300 frames, got $code: $out"
  exit 1
fi
echo "window opened, drew 60 frames and closed; 300 frames with --stats printed: $stats"
