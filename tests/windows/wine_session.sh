#!/usr/bin/env bash
# The display and the wine server that every Windows test of one ctest run shares (the CTest
# fixture "wine"):
#
#   tests/windows/wine_session.sh start SESSION WINE PROBE   a virtual X display, a copy of the
#       new Wine prefix for WINE (tests/windows/wine_prefix_template.sh) and its server, kept
#       until stop; SESSION/env names them for tests/windows/wine_test.sh
#   tests/windows/wine_session.sh stop SESSION WINE          the server and the display ended
#
# start fails when Wine does not run the program's code page (932): nothing else could run.
# Under 32-bit Wine it runs itself through the emulator (scripts/i386-emulator.sh) unless it
# is there already.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
command=${1:?usage: $0 start SESSION WINE PROBE | stop SESSION WINE}
session=${2:?session folder}
wine=${3:?Wine loader}
if [ "$(basename "$wine")" = wine ] && [ -z "${KAVO_I386_EMULATOR:-}" ]; then
  exec "$root/scripts/i386-emulator.sh" run "$0" "$@"
fi
export WINEDEBUG=-all LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
unset LANGUAGE

stop() {
  if [ -f "$session/env" ]; then
    # shellcheck source=/dev/null
    source "$session/env"
    export WINEPREFIX
    /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
    /usr/lib/wine/wineserver -w >/dev/null 2>&1 || true
  fi
  if [ -f "$session/xvfb.pid" ]; then
    kill "$(cat "$session/xvfb.pid")" 2>/dev/null || true
  fi
  rm -rf "$session"
}

case "$command" in
  start)
    probe=${4:?probe}
    # What an earlier run that was cut short left.
    stop
    mkdir -p "$session"
    # Started on its own, with no pipe of ctest's: ctest would wait for what outlives a test.
    # Wide enough for the whole of an error box that names a path of over 260 bytes on one line.
    setsid Xvfb -displayfd 3 -screen 0 2560x1024x24 -nolisten tcp 3>"$session/display" \
      </dev/null >"$session/xvfb.log" 2>&1 &
    echo $! >"$session/xvfb.pid"
    for _ in $(seq 100); do [ -s "$session/display" ] && break; sleep 0.1; done
    [ -s "$session/display" ] || { echo "Xvfb did not start:"; cat "$session/xvfb.log"; exit 1; }
    export DISPLAY=:$(cat "$session/display")
    template=$("$here/wine_prefix_template.sh" "$wine" </dev/null 2>>"$session/wine.log")
    export WINEPREFIX=$session/prefix
    cp -a "$template" "$WINEPREFIX"
    printf 'DISPLAY=%s\nWINEPREFIX=%s\n' "$DISPLAY" "$WINEPREFIX" >"$session/env"
    # One server for every test, and Wine's own services, started here with their output in a
    # file: they stay after this script ends.
    /usr/lib/wine/wineserver -p >>"$session/wine.log" 2>&1
    acp=$("$wine" "$probe" acp </dev/null 2>>"$session/wine.log" | tr -d '\r') || true
    echo "Wine prefix $WINEPREFIX on display $DISPLAY, ANSI code page $acp"
    if [ "$acp" != 932 ]; then
      echo "the ANSI code page is not 932 (does Wine run this processor's programs here?)"
      exit 1
    fi
    ;;
  stop)
    stop
    ;;
  *)
    echo "usage: $0 start SESSION WINE PROBE | stop SESSION WINE" >&2
    exit 2
    ;;
esac
