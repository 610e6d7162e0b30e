#!/usr/bin/env bash
# Sets everything up, builds the tests, and runs the whole test suite.
set -euo pipefail
root="$(cd "$(dirname "$0")" && pwd)"
preset="${1:-release}"
# Only what the suite runs is built: the test programs and the programs they start.
"$root/scripts/setup.sh" "$preset" tests
cd "$root"
ctest --preset "$preset" -j "$(nproc 2>/dev/null || echo 2)"
