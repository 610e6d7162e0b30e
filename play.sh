#!/usr/bin/env bash
# Sets everything up, builds, and starts the game. Without a display it runs the headless demonstration.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
"$root/scripts/setup.sh" release
bin="$root/build/release/larkspire"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$bin" --size 540x960 "$@"
fi
out="$root/build/demo"
mkdir -p "$out"
echo "No display found (DISPLAY is not set): running the headless demonstration instead."
"$bin" --headless --data-dir "$out/data" --script "$root/scripts/demo.script" "$@"
echo "Demonstration screenshot written to $out/demo.png"
