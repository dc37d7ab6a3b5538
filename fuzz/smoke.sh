#!/usr/bin/env bash
# The fuzz smoke run of the test command: every target for SECONDS (default 30), so a
# crash, leak or hang that an earlier run kept as a seed input fails the build at once.
#   fuzz/smoke.sh [SECONDS]
set -uo pipefail
exec "$(dirname "$0")/run.sh" "${1:-30}"
