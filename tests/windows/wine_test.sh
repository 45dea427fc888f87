#!/usr/bin/env bash
# Runs one Windows test on a display and wine server of the ctest run (the fixture "wine",
# tests/windows/wine_session.sh): WINEPREFIX, DISPLAY and the Japanese locale set, then
#
#   tests/windows/wine_test.sh SESSION WINE COMMAND ARG...
#   tests/windows/wine_test.sh --each-slot SESSION WINE COMMAND ARG...   once in every slot
#
# The slot is the one that ctest gave the test (its resource "wine", CTEST_RESOURCE_GROUP_0_WINE
# = "id:N,slots:1"), or slot 0 when ctest gave none (a run without the preset's resource file).
# Under 32-bit Wine it runs itself through the emulator unless it is there already.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
if [ "${1:-}" = --each-slot ]; then
  shift
  status=0
  for env in "${1:?session folder}"/*/env; do
    slot=$(basename "$(dirname "$env")")
    CTEST_RESOURCE_GROUP_0_WINE=id:$slot,slots:1 "$0" "$@" || status=1
  done
  exit $status
fi
session=${1:?usage: $0 SESSION WINE COMMAND ARG...}
wine=${2:?Wine loader}
shift 2
if [ "$(basename "$wine")" = wine ] && [ -z "${KAVO_I386_EMULATOR:-}" ]; then
  exec "$root/scripts/i386-emulator.sh" run "$0" "$session" "$wine" "$@"
fi
slot=0
if [[ ${CTEST_RESOURCE_GROUP_0_WINE:-} =~ (^|,)id:([0-9]+) ]]; then
  slot=${BASH_REMATCH[2]}
fi
if [ ! -f "$session/$slot/env" ]; then
  echo "no Wine session in $session/$slot (the fixture test windows.wine-start starts it)" >&2
  exit 1
fi
# shellcheck source=/dev/null
source "$session/$slot/env"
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
