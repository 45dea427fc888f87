#!/usr/bin/env bash
# Runs one Windows test on the display and wine server of the ctest run (the fixture "wine",
# tests/windows/wine_session.sh): WINEPREFIX, DISPLAY and the Japanese locale set, then
#
#   tests/windows/wine_test.sh SESSION WINE COMMAND ARG...
#
# Under 32-bit Wine it runs itself through the emulator unless it is there already.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
session=${1:?usage: $0 SESSION WINE COMMAND ARG...}
wine=${2:?Wine loader}
shift 2
if [ "$(basename "$wine")" = wine ] && [ -z "${KAVO_I386_EMULATOR:-}" ]; then
  exec "$root/scripts/i386-emulator.sh" run "$0" "$session" "$wine" "$@"
fi
if [ ! -f "$session/env" ]; then
  echo "no Wine session in $session (the fixture test windows.wine-start starts it)" >&2
  exit 1
fi
# shellcheck source=/dev/null
source "$session/env"
export DISPLAY WINEPREFIX WINEDEBUG=-all LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
unset LANGUAGE
# The output goes through a file: a Wine process that outlives the test would otherwise hold
# ctest's pipe, and ctest would wait for it.
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
"$@" </dev/null >"$log" 2>&1 || status=$?
cat "$log"
exit $status
