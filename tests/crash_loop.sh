#!/usr/bin/env bash
# Kills saves at random moments (a pack of the menu table, a configuration
# save, a contact save, a large copy) and checks that every file stays whole
# and the next start works; BX_CRASH_KILLS kills per save (default 10).
set -euo pipefail
build=${1:?usage: crash_loop.sh BUILD_DIR}
exec "$build/tests/bx_crash_loop" "${BX_CRASH_KILLS:-10}"
