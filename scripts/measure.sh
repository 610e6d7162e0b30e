#!/usr/bin/env bash
# Builds the release game and prints the drawing figures of docs/performance.md ("Drawing"): the frames and
# board builds of level 600 (bench_board), and whole runs of the program, timed and weighed with
# /usr/bin/time -v: start-up to the first frame shown in a 540 x 960 window, its peak memory and the CPU it
# takes on a still board and on the home page, and sixty seconds of game time headless. Without a display
# the window opens on a virtual X server (Xvfb :99).
#
#   scripts/measure.sh                      # the release preset (build/release), packages installed first
#   BUILD=build/mine scripts/measure.sh     # another build folder, configured here as a release build
#
# The program chooses its renderer as it does for a player (LARKSPIRE_RENDERER overrides it, see README).
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
targets=(larkspire bench_board)
if [ -z "${BUILD:-}" ]; then
  BUILD=build/release
  scripts/setup.sh release "${targets[@]}" >/dev/null
else
  [ -f "$BUILD/build.ninja" ] || cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$BUILD" -j "$(nproc)" --target "${targets[@]}" >/dev/null
fi
game="$BUILD/larkspire"

work="$(mktemp -d)"
xvfb=""
cleanup() {
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  Xvfb :99 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  export DISPLAY=:99
  for _ in $(seq 50); do [ -e /tmp/.X11-unix/X99 ] && break; sleep 0.1; done
fi

common=(--seed 1 --clock 2024-01-01T09:00:00 --size 540x960)

# CPU seconds (user + system) a process has used so far.
cpu_seconds() {
  awk -v hz="$(getconf CLK_TCK)" '{ print ($14 + $15) / hz }' "/proc/$1/stat"
}

# A window run: prints "first-frame-ms cpu-percent", and leaves /usr/bin/time's report in $work/$1.time.
# The CPU is measured over ten seconds, from $2 seconds after the first frame.
window_run() {
  local name=$1 settle=$2
  shift 2
  rm -rf "$work/data-$name" "$work/$name.first"
  local t0=$EPOCHREALTIME
  /usr/bin/time -v -o "$work/$name.time" "$game" "${common[@]}" --data-dir "$work/data-$name" "$@" \
    2> >(while IFS= read -r line; do
           [[ $line == *"first frame shown"* ]] && echo "$EPOCHREALTIME" >"$work/$name.first"
         done) &
  local timer=$!
  for _ in $(seq 300); do [ -s "$work/$name.first" ] && break; sleep 0.05; done
  local pid
  pid="$(pgrep -P "$timer" -x larkspire)"
  sleep "$settle"
  local c0 c1
  c0="$(cpu_seconds "$pid")"
  sleep 10
  c1="$(cpu_seconds "$pid")"
  kill -TERM "$pid"
  wait "$timer" || true
  local first
  first="$(cat "$work/$name.first" 2>/dev/null || echo "$t0")"
  awk -v t0="$t0" -v t1="$first" -v c0="$c0" -v c1="$c1" \
    'BEGIN { printf "%.0f %.1f\n", (t1 - t0) * 1000, (c1 - c0) * 10 }'
}

peak_mb() {
  awk -F': ' '/Maximum resident set size/ { printf "%.0f", $2 / 1024 }' "$1"
}
elapsed_s() {
  awk -F': ' '/Elapsed \(wall clock\)/ { n = split($2, p, ":"); s = 0; for (i = 1; i <= n; ++i) s = s * 60 + p[i]; printf "%.2f", s }' "$1"
}

read -r first_ms board_cpu < <(window_run board 9 --level 600)
board_peak="$(peak_mb "$work/board.time")"
read -r _ home_cpu < <(window_run home 3)

printf 'wait 60\nkill\n' >"$work/sixty.script"
best=""
for _ in 1 2 3; do
  rm -rf "$work/data-sixty"
  /usr/bin/time -v -o "$work/sixty.time" "$game" --headless --script "$work/sixty.script" "${common[@]}" \
    --data-dir "$work/data-sixty" --level 600 2>/dev/null
  s="$(elapsed_s "$work/sixty.time")"
  if [ -z "$best" ] || awk -v a="$s" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$s; fi
done

"$BUILD/bench/bench_board" --benchmark_out="$work/board.json" --benchmark_out_format=json >/dev/null 2>&1

python3 - "$work/board.json" "$first_ms" "$board_cpu" "$home_cpu" "$board_peak" "$best" <<'EOF'
import json, sys
runs = {b["name"]: b for b in json.load(open(sys.argv[1]))["benchmarks"]}
def ms(name):
    b = runs[name]
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1, "s": 1e3}[b["time_unit"]]
    return b["real_time"] * scale
first, board_cpu, home_cpu, peak, sixty = sys.argv[2:]
rows = [
    ("frame of level 600 (180 cards), every card moving, update and draw",
     "%.2f ms" % ms("BM_FrameEveryCardMoving")),
    ("frame with nothing moving", "%.3f ms" % ms("BM_FrameNothingMoving")),
    ("CPU of a window on a still board / on the home page", "%s %% / %s %%" % (board_cpu, home_cpu)),
    ("start of the process to the first frame shown (540 x 960 window)", "%s ms" % first),
    ("peak resident memory of a window playing level 600", "%s MB" % peak),
    ("board build of level 600, tile set loaded / not loaded / not loaded on a new texture store",
     "%.2f ms / %.2f ms / %.2f ms" % (ms("BM_BuildLargestBoard"), ms("BM_BuildLargestBoardTileSetNotLoaded/0"),
                                       ms("BM_BuildLargestBoardTileSetNotLoaded/1"))),
    ("headless, 60 s of game time on level 600, whole process", "%s s" % sixty),
]
print("| figure | measured |")
print("|---|---|")
for name, value in rows:
    print("| %s | %s |" % (name, value))
EOF
