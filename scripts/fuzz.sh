#!/usr/bin/env bash
# Runs the fuzz targets (fuzz/, built by the sanitizer build in build/asan) on their seed corpus and dictionary.
#
#   scripts/fuzz.sh KIND SECONDS [LIBFUZZER-OPTION]...   one target for that long (0: no time limit, as for
#                                                        -runs=N); new inputs are kept in build/fuzz/corpus/KIND
#   scripts/fuzz.sh all-short                            every target for a fixed, seeded number of runs
#                                                        from the seed corpus alone (CI)
#
# KIND is map, profile, cloudcopy, cloudreply, language, layout, services, script, editormap or catalogue. A
# crash, a leak or a sanitizer report stops the target; its input is written to build/fuzz/crashes/KIND/ and
# its path printed; the exit code is then non-zero. FUZZ_BUILD names another build folder of the asan preset.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
kinds=(map profile cloudcopy cloudreply language layout services script editormap catalogue)
build="${FUZZ_BUILD:-$root/build/asan}"
# What the runs keep: new inputs, failing inputs, the workers' logs.
work="$root/build/fuzz"

usage() {
  sed -n '2,11p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

# clang and its libFuzzer come with the distribution packages of scripts/setup.sh.
if ! command -v clang++ >/dev/null || ! compgen -G "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a" >/dev/null; then
  "$root/scripts/setup.sh"
fi

# The targets are part of the sanitizer build (LARKSPIRE_FUZZ, on in its preset) and left out of its `all`, so
# the game is compiled with clang once for the tests and the targets together.
build_targets() {
  if [ ! -f "$build/build.ninja" ]; then
    (cd "$root" && cmake --preset asan -B "$build" >/dev/null)
  elif ! grep -q '^LARKSPIRE_FUZZ:BOOL=ON$' "$build/CMakeCache.txt"; then
    cmake -B "$build" -DLARKSPIRE_FUZZ=ON >/dev/null  # configured before the preset turned the targets on
  fi
  local targets=()
  for k in "$@"; do targets+=("fuzz_$k"); done
  cmake --build "$build" -j "$(nproc 2>/dev/null || echo 2)" --target "${targets[@]}"
}

# run KIND CORPUS OPTION...: the target on CORPUS (new inputs) and the seed corpus; prints the crashes.
run() {
  local kind="$1" corpus="$2"
  shift 2
  local crashes="$work/crashes/$kind" logs="$work/logs/$kind"
  mkdir -p "$crashes" "$corpus" "$logs"
  local before
  before="$(mktemp)"
  ls -1 "$crashes" >"$before"
  local status=0
  # In the logs folder: with -jobs, each job writes its fuzz-N.log where it runs.
  (cd "$logs" && "$build/fuzz/fuzz_$kind" "$corpus" "$root/tests/fuzz/corpus/$kind" \
    -dict="$root/tests/fuzz/$kind.dict" -max_len=8192 -detect_leaks=1 -print_final_stats=1 \
    -artifact_prefix="$crashes/" "$@") || status=$?
  local found
  found="$(ls -1 "$crashes" | comm -13 "$before" - || true)"
  rm -f "$before"
  if [ -n "$found" ]; then
    echo "fuzz $kind: inputs that failed:"
    for f in $found; do echo "  $crashes/$f"; done
  fi
  return $status
}

case "${1:-}" in
  all-short)
    [ $# -eq 1 ] || usage
    build_targets "${kinds[@]}"
    failed=()
    for kind in "${kinds[@]}"; do
      corpus="$(mktemp -d)"
      echo "fuzz $kind: 20000 runs"
      if ! run "$kind" "$corpus" -runs=20000 -seed=1 >"$corpus.log" 2>&1; then
        failed+=("$kind")
        tail -n 60 "$corpus.log"
      else
        grep -E "^(stat::number_of_executed_units|Done)" "$corpus.log" || true
      fi
      rm -rf "$corpus" "$corpus.log"
    done
    if [ ${#failed[@]} -gt 0 ]; then
      echo "fuzz: failed: ${failed[*]}"
      exit 1
    fi
    echo "fuzz: ${#kinds[@]} targets, no crash"
    ;;
  *)
    [[ " ${kinds[*]} " == *" ${1:-none} "* ]] || usage
    [ $# -ge 2 ] && [[ "$2" =~ ^[0-9]+$ ]] || usage
    kind="$1" seconds="$2"
    shift 2
    build_targets "$kind"
    limit=()
    [ "$seconds" -gt 0 ] && limit=(-max_total_time="$seconds")
    run "$kind" "$work/corpus/$kind" "${limit[@]}" "$@"
    ;;
esac
