#!/usr/bin/env bash
# Sets everything up, builds, and starts the game. Without a display it runs the headless demonstration.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
# ./play.sh --web [--port PORT]: the browser version, built into build/web and served on this machine and
# the local network until Ctrl-C.
if [ "${1:-}" = "--web" ]; then
  shift
  "$root/scripts/build-web.sh"
  exec node "$root/scripts/web/serve.mjs" --dir "$root/build/web" "$@"
fi
# Only what playing needs: the game itself (the tests and benchmarks are built by test.sh).
"$root/scripts/setup.sh" release larkspire
bin="$root/build/release/larkspire"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  status=0
  "$bin" --size 540x960 "$@" || status=$?
  # Exit code 3: the display is there but no window could be opened on it.
  [ "$status" -eq 3 ] || exit "$status"
  echo "No window could be opened on this display: running the headless demonstration instead."
else
  echo "No display found (DISPLAY is not set): running the headless demonstration instead."
fi
out="$root/build/demo"
# A fresh profile each time, so the demonstration always starts from the first level.
rm -rf "$out/data"
mkdir -p "$out"
# The script's screenshot and dump paths are relative to the current folder.
cd "$out"
"$bin" --headless --seed 1 --data-dir "$out/data" --script "$root/scripts/demo.script" "$@"
echo "Demonstration screenshots written to $out: loading.png, home.png, demo.png, win.png, boosters.png, pause.png and login.png (state dumps: demo.json, boosters.json, end.json, cloud.json)"
