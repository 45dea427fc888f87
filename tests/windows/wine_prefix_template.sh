#!/usr/bin/env bash
# Prints the path of a new Wine prefix for the given loader (/usr/lib/wine/wine: win32,
# /usr/lib/wine/wine64: win64), made once per Wine version and version of this script and kept
# for the machine in KAVO_CACHE_DIR (default ~/.cache/kavo): under the emulator a prefix takes
# half a minute to make, and every checkout and every run of the tests wants the same one.
# Copy it for each run (cp -a), so that every run starts from the same new prefix. Needs
# DISPLAY.
set -euo pipefail
wine=${1:?usage: $0 WINE_LOADER}
case "$(basename "$wine")" in
  wine) export WINEARCH=win32 ;;
  wine64) export WINEARCH=win64 ;;
  *) echo "$0: not a Wine loader: $wine" >&2; exit 2 ;;
esac
export WINEDEBUG=-all
cache=${KAVO_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/kavo}
# Named for what made it: a new Wine or a change here makes another, never overwrites one in use.
made_by="$("$wine" --version), made by $(sha256sum <"$0" | cut -c1-16)"
template=$cache/wine-prefix-$WINEARCH-$(printf '%s' "$made_by" | sha256sum | cut -c1-16)
mkdir -p "$cache"
# One making at a time: two test runs that start together wait for the one prefix.
exec 9>"$template.lock"
flock 9
if [ ! -f "$template/kavo-prefix-stamp" ]; then
  echo "making a $WINEARCH prefix for $made_by in $template" >&2
  export WINEPREFIX=$template.new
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
  # The calls that the tests read in Wine's relay trace (WINEDEBUG=+relay), and no other: the
  # error boxes (tests/e2e/run_cases.py) and the waits for a held file (held_files.py).
  "$wine" reg add 'HKCU\Software\Wine\Debug' /v RelayInclude /t REG_SZ \
    /d 'user32.MessageBoxA;kernel32.Sleep;kernelbase.Sleep' /f >/dev/null 2>&1
  "$wine" wineboot -s >/dev/null 2>&1 || true
  /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
  /usr/lib/wine/wineserver -w
  echo "$made_by" >"$WINEPREFIX/kavo-prefix-stamp"
  # In place only once whole: a making that was cut short is done again.
  rm -rf "$template"
  mv "$WINEPREFIX" "$template"
fi
echo "$template"
