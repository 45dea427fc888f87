#!/usr/bin/env bash
# The displays and wine servers that the Windows tests of one ctest run share (the CTest
# fixture "wine"): one session a slot, so that tests in different slots run side by side
# without a probe pressing another test's box.
#
#   tests/windows/wine_session.sh start SESSION WINE PROBE [SLOTS]   for each slot N (default
#       1) a virtual X display, a copy of the new Wine prefix for WINE
#       (tests/windows/wine_prefix_template.sh), its server and its desktop, kept until stop;
#       SESSION/N/env names them for tests/windows/wine_test.sh
#   tests/windows/wine_session.sh stop SESSION WINE          every slot's server and display ended
#   tests/windows/wine_session.sh prefix WINE                the new Wine prefix made now, on a
#       display of its own, where there is none yet: the test command makes it beside the builds
#
# start fails when Wine does not run the program's code page (932): nothing else could run.
# Under 32-bit Wine it runs itself through the emulator (scripts/i386-emulator.sh) unless it
# is there already.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
usage="usage: $0 start SESSION WINE PROBE [SLOTS] | stop SESSION WINE | prefix WINE"
command=${1:?$usage}
if [ "$command" = prefix ] && [ $# -eq 2 ]; then
  set -- "$command" "" "${2:?$usage}"
fi
session=${2?session folder}
wine=${3:?Wine loader}
if [ "$(basename "$wine")" = wine ] && [ -z "${KAVO_I386_EMULATOR:-}" ]; then
  exec "$root/scripts/i386-emulator.sh" run "$0" "$@"
fi
export WINEDEBUG=-all LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
unset LANGUAGE

# stop_slot FOLDER: ends the server and the display of one slot and removes its folder.
stop_slot() {
  local slot=$1
  if [ -f "$slot/env" ]; then
    # shellcheck source=/dev/null
    (source "$slot/env" && export WINEPREFIX && /usr/lib/wine/wineserver -k) >/dev/null 2>&1 || true
    # shellcheck source=/dev/null
    (source "$slot/env" && export WINEPREFIX && /usr/lib/wine/wineserver -w) >/dev/null 2>&1 || true
  fi
  if [ -f "$slot/xvfb.pid" ]; then
    kill "$(cat "$slot/xvfb.pid")" 2>/dev/null || true
  fi
  rm -rf "$slot"
}

stop() {
  local slot
  [ -f "$session/env" ] && stop_slot "$session"  # a session of one slot, as runs before had
  for slot in "$session"/*/; do
    [ -d "$slot" ] && stop_slot "${slot%/}"
  done
  rm -rf "$session"
}

# start_display FOLDER: a virtual X display started in FOLDER, DISPLAY set to it; false (with
# the reason in FOLDER/failure) when it does not start.
start_display() {
  local slot=$1
  # Started on its own, with no pipe of ctest's: ctest would wait for what outlives a test.
  # Wide enough for the whole of an error box that names a path of over 260 bytes on one line.
  setsid Xvfb -displayfd 3 -screen 0 2560x1024x24 -nolisten tcp 3>"$slot/display" \
    </dev/null >"$slot/xvfb.log" 2>&1 &
  echo $! >"$slot/xvfb.pid"
  # Xvfb writes its display's number once it serves it.
  for _ in $(seq 100); do [ -s "$slot/display" ] && break; sleep 0.1; done
  if [ ! -s "$slot/display" ]; then
    { echo "Xvfb did not start:"; cat "$slot/xvfb.log"; } >"$slot/failure"
    return 1
  fi
  DISPLAY=:$(cat "$slot/display")
  export DISPLAY
}

# start_slot FOLDER PROBE: a display, a prefix and a server in FOLDER; false (with the reason
# in FOLDER/failure) when Wine cannot run the program there.
start_slot() {
  local slot=$1 probe=$2
  mkdir -p "$slot"
  start_display "$slot" || return 1
  local template
  template=$("$here/wine_prefix_template.sh" "$wine" </dev/null 2>>"$slot/wine.log")
  export WINEPREFIX=$slot/prefix
  cp -a "$template" "$WINEPREFIX"
  printf 'DISPLAY=%s\nWINEPREFIX=%s\n' "$DISPLAY" "$WINEPREFIX" >"$slot/env"
  # One server for every test of the slot, and Wine's own services, started here with their
  # output in a file: they stay after this script ends.
  /usr/lib/wine/wineserver -p >>"$slot/wine.log" 2>&1
  local acp
  acp=$("$wine" "$probe" acp </dev/null 2>>"$slot/wine.log" | tr -d '\r') || true
  echo "Wine prefix $WINEPREFIX on display $DISPLAY, ANSI code page $acp"
  if [ "$acp" != 932 ]; then
    echo "the ANSI code page is not 932 (does Wine run this processor's programs here?)" \
      >"$slot/failure"
    return 1
  fi
  # The desktop kept open for the slot's runs (kavo_probe desktop), ended with the server.
  setsid "$wine" "$probe" desktop </dev/null >>"$slot/wine.log" 2>&1 &
}

case "$command" in
  start)
    probe=${4:?probe}
    slots=${5:-1}
    # What an earlier run that was cut short left.
    stop
    # The slots start side by side; the first to need the prefix makes it on its display, the
    # others wait for it (wine_prefix_template.sh makes one at a time).
    pids=()
    for ((n = 0; n < slots; n++)); do
      start_slot "$session/$n" "$probe" &
      pids+=($!)
    done
    status=0
    for n in "${!pids[@]}"; do
      if ! wait "${pids[$n]}"; then
        echo "slot $n: $(cat "$session/$n/failure" 2>/dev/null)"
        status=1
      fi
    done
    exit $status
    ;;
  stop)
    stop
    ;;
  prefix)
    folder=$(mktemp -d)
    status=0
    if start_display "$folder"; then
      "$here/wine_prefix_template.sh" "$wine" </dev/null >/dev/null || status=1
    else
      cat "$folder/failure"
      status=1
    fi
    stop_slot "$folder"
    exit $status
    ;;
  *)
    echo "$usage" >&2
    exit 2
    ;;
esac
