#!/usr/bin/env bash
# Kill safety, measured: plays the scripts of scripts/killtest/ headless with fixed seeds, kills the program
# with SIGKILL at a seeded random moment of each run after its first save, starts it again on the same data folder and checks what
# the kill left:
#   - the profile parses (the restart's dump reads it, the store was not set aside as damaged, the profile
#     was not repaired; a store of no bytes set aside, left by a kill while the store was first made, is
#     counted apart: nothing was in it);
#   - coins, levels, results, stars and boosters are those of the last completed save of the killed run (its
#     last "Profile saved:" log line, written once the store's write has returned), or of a newer save whose
#     line the kill cut off; never older ones;
#   - the editor's map file is one whole save of its script (three cards in a row; never a mix, never empty),
#     and a companion file left beside it is no file the game reads;
#   - every account file of the local cloud parses.
# Moments, in turn: win, booster, purchase, save, editor, cloud.
#
#   scripts/killtest.sh N [-j JOBS] [--seed S]
#
# N is the number of runs, each killed unless it ends first (counted). Prints the counts and exits non-zero
# on any failure. LARKSPIRE names the program (default build/release/larkspire, built with scripts/setup.sh
# when missing); KILLTEST_DIR the work folder (default a new temporary one, removed at the end unless something
# failed).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
kills=""
jobs=4
seed=1
while [ $# -gt 0 ]; do
    case "$1" in
        -j) jobs="$2"; shift 2 ;;
        -j*) jobs="${1#-j}"; shift ;;
        --seed) seed="$2"; shift 2 ;;
        --seed=*) seed="${1#--seed=}"; shift ;;
        -h|--help) sed -n '2,24p' "$0" | grep '^#' | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) kills="$1"; shift ;;
    esac
done
case "$kills" in ''|*[!0-9]*) echo "usage: scripts/killtest.sh N [-j JOBS] [--seed S]" >&2; exit 2 ;; esac
case "$jobs" in ''|*[!0-9]*|0) echo "killtest: -j wants a number of jobs" >&2; exit 2 ;; esac
case "$seed" in ''|*[!0-9]*) echo "killtest: --seed wants a number" >&2; exit 2 ;; esac

bin=${LARKSPIRE:-$root/build/release/larkspire}
if [ ! -x "$bin" ]; then
    "$root/scripts/setup.sh" release larkspire
fi
command -v python3 >/dev/null || { echo "killtest: python3 is needed" >&2; exit 2; }

work=${KILLTEST_DIR:-$(mktemp -d /tmp/larkspire-killtest.XXXXXX)}
mkdir -p "$work"
# A copy of the program, so that a build relinking it meanwhile does not pull it from under the runs.
cp "$bin" "$work/larkspire"
bin="$work/larkspire"
scripts="$root/scripts/killtest"
moments=(win booster purchase save editor cloud)

# The checker: what one restart found, one line of counters for the summary.
cat > "$work/check.py" <<'PY'
import json, os, re, sys

moment, data, log_from, before_file, dump_file, result_file, rc = sys.argv[1:8]
out = {"moment": moment, "damaged": 0, "backwards": 0, "inflight": 0, "mapsMixed": 0, "cloudDamaged": 0,
       "companions": 0, "emptySetAside": 0, "missed": 0, "why": []}
SAVED = re.compile(r"Profile saved: coins (-?\d+), level (\d+), results (\d+), stars (\d+), "
                   r"hints (-?\d+), undos (-?\d+), shuffles (-?\d+)")

def summary(p):
    stars = sum(int(r.get("star", 0)) for r in p.get("listResult", []))
    return [p["coint"], p["MaxLevelUnlockted"], len(p["listResult"]), stars, p["hintCount"], p["undoCount"],
            p["shufflecount"]]

def fail(kind, why):
    out[kind] += 1
    out["why"].append(why)

if int(rc) == 0:
    out["missed"] = 1  # the run ended before the kill came
# The killed run's completed saves, from its part of the log.
last = None
with open(os.path.join(data, "larkspire.log"), "rb") as f:
    f.seek(int(log_from))
    for line in f.read().decode("utf-8", "replace").splitlines():
        m = SAVED.search(line)
        if m:
            last = [int(x) for x in m.groups()]
# Before the run's first logged save: the state the last check found (a new profile on a new folder). A
# purchase run starts from the rich profile of its command line, written before start-up; a kill before that
# write is over leaves the state before it.
candidates = []
if last is None:
    if os.path.exists(before_file):
        with open(before_file) as f:
            candidates.append(json.load(f))
    else:
        with open(os.environ["KILLTEST_FRESH"]) as f:
            candidates.append(summary(json.load(f)["profile"]))
    if moment == "purchase":
        with open(os.environ["KILLTEST_RICH"]) as f:
            candidates.append(summary(json.load(f)))

try:
    with open(dump_file) as f:
        dump = json.load(f)
    profile = dump["profile"]
    now = summary(profile)
except Exception as e:  # no dump, or a dump without a profile: the restart could not read it
    fail("damaged", "restart: no profile in the dump (%s)" % e)
    now = None
if now is not None:
    logs = "\n".join(dump.get("log", []))
    if "DataPlayer cannot be read" in logs or "DataPlayerBackup" in logs:
        fail("damaged", "restart: the stored profile was unreadable or repaired")
    # Stores set aside by this restart: one of no bytes is what a kill leaves of a store being made for the
    # first time (nothing was in it yet); anything else is damage.
    seen_file = os.path.join(data, "damaged-seen.json")
    seen = json.load(open(seen_file)) if os.path.exists(seen_file) else []
    for name in sorted(os.listdir(data)):
        if not name.startswith("prefs.sqlite.damaged") or name in seen:
            continue
        seen.append(name)
        if re.fullmatch(r"prefs\.sqlite\.damaged-[0-9-]+", name):
            if os.path.getsize(os.path.join(data, name)) == 0:
                out["emptySetAside"] += 1
            else:
                fail("damaged", "restart: the preference store was set aside as damaged (%s)" % name)
    with open(seen_file, "w") as f:
        json.dump(seen, f)
    if candidates and now not in candidates:
        if all(now[1] < c[1] or now[2] < c[2] or now[3] < c[3] for c in candidates):
            fail("backwards", "went back from %s to %s" % (candidates, now))
        else:
            out["inflight"] += 1
    if last is not None and now != last:
        # Not the last completed save: only a newer one may stand there (its log line cut by the kill).
        if now[1] < last[1] or now[2] < last[2] or now[3] < last[3]:
            fail("backwards", "went back from %s to %s" % (last, now))
        else:
            out["inflight"] += 1
    with open(before_file, "w") as f:
        json.dump(now, f)

if moment == "editor":
    # Each save of the script writes three cards in a row on layer 0 (where the taps land depends on the view
    # the editor fitted, so the row may lie anywhere): the file is one whole save, or there is none yet.
    folder = os.path.join(data, "mapdata")
    if os.path.isdir(folder):
        for name in os.listdir(folder):
            path = os.path.join(folder, name)
            if name == "map_7.json":
                try:
                    with open(path) as f:
                        saved = json.load(f)
                    positions = [(p["x"], p["y"], p["z"]) for p in saved["Positions"]]
                    whole = saved.get("MapId") == 7 and len(positions) == 3 and \
                        len({y for _, y, _ in positions}) == 1 and all(z == 0 for _, _, z in positions)
                    if not whole:
                        fail("mapsMixed", "map_7.json is no whole save: %s" % positions)
                except Exception as e:
                    fail("mapsMixed", "map_7.json cannot be read: %s" % e)
            elif name.endswith(".json") or name.endswith(".txt"):
                fail("mapsMixed", "a file the game reads beside the map: %s" % name)
            else:
                out["companions"] += 1
if moment == "cloud":
    folder = os.path.join(data, "cloud")
    if os.path.isdir(folder):
        for name in os.listdir(folder):
            if not name.endswith(".json"):
                continue
            try:
                with open(os.path.join(folder, name)) as f:
                    json.load(f)["data"]
            except Exception as e:
                fail("cloudDamaged", "cloud account %s: %s" % (name, e))

with open(result_file, "a") as f:
    f.write(json.dumps(out) + "\n")
PY


# The rich profile of level 2 the purchase runs start from.
echo "dump $work/fresh.json" > "$work/fresh.script"
"$bin" --headless --seed 1 --script "$work/fresh.script" --data-dir "$work/fresh" >/dev/null 2>&1
python3 - "$work/fresh.json" "$work/rich.json" <<'PY'
import json, sys
p = json.load(open(sys.argv[1]))["profile"]
p.update(coint=100000, MaxLevelUnlockted=2, IsFinishTutorial=True)
json.dump(p, open(sys.argv[2], "w"))
PY
export KILLTEST_RICH="$work/rich.json" KILLTEST_FRESH="$work/fresh.json"
mkdir -p "$work/assets"
cp -r "$root/assets/." "$work/assets/"

# Runs every kill i with i % jobs == worker: each moment on its own data folder of that worker.
worker() {
    local w=$1 i m data extra marker last delay from pid rc dump t
    for ((i = w; i < kills; i += jobs)); do
        m=${moments[$((i % ${#moments[@]}))]}
        data="$work/w$w-$m"
        mkdir -p "$data"
        extra=()
        # The kill comes at a seeded moment up to `last` seconds after the run's first save (its log line),
        # within what the script plays after it.
        marker="Profile saved"
        case $m in
            win) extra=(--dev); last=0.5 ;;
            booster) extra=(--dev); last=0.05 ;;
            purchase)
                # Each purchase run starts again from the rich profile, so there is always a tile set to buy;
                # the restart after the kill is given nothing.
                extra=(--set-pref-file "DataPlayer=$work/rich.json" --clock 2024-01-01T09:00:00
                       --set-pref LastReceiveReward=1)
                last=0.05 ;;
            save) last=0.8 ;;
            editor) extra=(--editor --assets "$work/assets" --size 270x480); marker="Save map sussess"; last=0.3 ;;
            cloud) extra=(--services "$scripts/cloud.json"); last=0.4 ;;
        esac
        delay=$(python3 -c "import random; r = random.Random($seed * 1000003 + $i); print('%.4f' % r.uniform(0, $last))")
        from=$( [ -f "$data/larkspire.log" ] && stat -c %s "$data/larkspire.log" || echo 0)
        "$bin" --headless --seed "$((seed + i))" "${extra[@]}" --script "$scripts/$m.script" --data-dir "$data" \
            >/dev/null 2>&1 &
        pid=$!
        for ((t = 0; t < 1000; ++t)); do
            tail -c +"$((from + 1))" "$data/larkspire.log" 2>/dev/null | grep -q "$marker" && break
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.005
        done
        sleep "$delay"
        kill -KILL "$pid" 2>/dev/null || true
        rc=0
        wait "$pid" 2>/dev/null || rc=$?
        dump="$data/check.json"
        rm -f "$dump"
        echo "dump $dump" > "$work/check-$w.script"
        "$bin" --headless --seed 1 --script "$work/check-$w.script" --data-dir "$data" >/dev/null 2>&1 || true
        python3 "$work/check.py" "$m" "$data" "$from" "$data/before.json" "$dump" "$work/results-$w.jsonl" "$rc"
    done
}

rm -f "$work"/results-*.jsonl
pids=()
for ((w = 0; w < jobs; ++w)); do
    worker "$w" &
    pids+=($!)
done
for p in "${pids[@]}"; do wait "$p"; done

status=0
python3 - "$work" "$kills" <<'PY' || status=$?
import glob, json, sys
work, kills = sys.argv[1], int(sys.argv[2])
rows = [json.loads(l) for f in sorted(glob.glob(work + "/results-*.jsonl")) for l in open(f)]
moments = ["win", "booster", "purchase", "save", "editor", "cloud"]
total = {k: sum(r[k] for r in rows) for k in ["damaged", "backwards", "inflight", "mapsMixed", "cloudDamaged",
                                              "companions", "emptySetAside", "missed"]}
print("runs: %d (checked %d), killed: %d (the others ended before their kill came; their restart is checked too)"
      % (kills, len(rows), len(rows) - total["missed"]))
for m in moments:
    mine = [r for r in rows if r["moment"] == m]
    print("  %-9s %4d kills, %3d ended before the kill" % (m, len(mine) - sum(r["missed"] for r in mine),
                                                         sum(r["missed"] for r in mine)))
print("profiles damaged: %d" % total["damaged"])
print("stores of no bytes set aside at the restart (killed as the store was first made): %d"
      % total["emptySetAside"])
print("values gone backwards: %d" % total["backwards"])
print("restarts on a save newer than the last logged one (its line cut by the kill): %d" % total["inflight"])
print("maps mixed or unreadable: %d (companion files left: %d)" % (total["mapsMixed"], total["companions"]))
print("cloud copies damaged: %d" % total["cloudDamaged"])
for r in rows:
    for why in r["why"]:
        print("FAIL %s: %s" % (r["moment"], why))
bad = total["damaged"] + total["backwards"] + total["mapsMixed"] + total["cloudDamaged"]
if len(rows) != kills:
    print("FAIL: %d kills were not checked" % (kills - len(rows)))
    bad += 1
sys.exit(1 if bad else 0)
PY
if [ $status -eq 0 ] && [ -z "${KILLTEST_DIR:-}" ]; then rm -rf "$work"; else echo "work folder: $work"; fi
exit $status
