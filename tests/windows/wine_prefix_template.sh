#!/usr/bin/env bash
# Prints the path of a new Wine prefix for the given loader (/usr/lib/wine/wine: win32,
# /usr/lib/wine/wine64: win64), made once per Wine version and version of this script under
# build/ and kept there: under the emulator a prefix takes half a minute to make. Copy it for
# each run (cp -a), so that every run starts from the same new prefix. Needs DISPLAY.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
wine=${1:?usage: $0 WINE_LOADER}
case "$(basename "$wine")" in
  wine) export WINEARCH=win32 ;;
  wine64) export WINEARCH=win64 ;;
  *) echo "$0: not a Wine loader: $wine" >&2; exit 2 ;;
esac
export WINEPREFIX=$root/build/wine-prefix-$WINEARCH WINEDEBUG=-all
stamp="$("$wine" --version), made by $(sha256sum <"$0" | cut -c1-16)"
if [ "$(cat "$WINEPREFIX/kavo-prefix-stamp" 2>/dev/null)" != "$stamp" ]; then
  echo "making a $WINEARCH prefix for $stamp in $WINEPREFIX" >&2
  rm -rf "$WINEPREFIX"
  mkdir -p "$WINEPREFIX"
  # One server for the making, started before the prefix is made.
  /usr/lib/wine/wineserver -p
  "$wine" wineboot -i >/dev/null 2>&1
  # Without a window manager, the X11 driver must not wait for one.
  "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
  # No crash debugger: a program that crashes ends at once with its exception's code, where
  # winedbg would show its dialog and wait until the test's time runs out. (With Auto 0 Wine
  # asks in a box instead; with no Debugger at all it starts winedbg all the same.)
  "$wine" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /d '' \
    /f >/dev/null 2>&1
  "$wine" wineboot -s >/dev/null 2>&1 || true
  /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
  /usr/lib/wine/wineserver -w
  # Written last: a making that was cut short is done again.
  echo "$stamp" >"$WINEPREFIX/kavo-prefix-stamp"
fi
echo "$WINEPREFIX"
