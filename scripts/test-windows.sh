#!/usr/bin/env bash
# Builds the Windows program with MinGW-w64 and tests it under Wine on a virtual X display:
# the shared end-to-end cases (error boxes checked and pressed by the probe helper), the batch
# flow through cmd, the registry's recent-file list, and the frame test with its screenshots.
# Prints "windows: N passed, N failed" at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD

scripts/ensure-packages.sh cmake python3 g++-mingw-w64-i686 g++-mingw-w64-x86-64 \
  wine wine64 wine32:i386 xvfb locales fonts-ipafont-gothic imagemagick icoutils binutils-mingw-w64-i686

# Wine takes the ANSI code page from the locale: Japanese gives 932.
if ! locale -a | grep -qix 'ja_JP.utf8'; then
  sed -i 's/^# *\(ja_JP.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen || echo 'ja_JP.UTF-8 UTF-8' >>/etc/locale.gen
  locale-gen >/dev/null
fi

passed=0
failed=0
pass() { passed=$((passed + 1)); echo "ok   $1"; }
fail() { failed=$((failed + 1)); echo "FAIL $1"; }

# The program as shipped: 32-bit, GUI subsystem, only system DLLs, Japanese resources.
cmake --workflow --preset windows
exe=build/windows/src/ui/kavom.exe
headers=$(i686-w64-mingw32-objdump -p "$exe")
if grep -q 'file format pei-i386' <<<"$headers" && grep -q '(Windows GUI)' <<<"$headers"; then
  pass "kavom.exe is a 32-bit GUI program"
else
  fail "kavom.exe is a 32-bit GUI program"
fi
dlls=$(grep 'DLL Name:' <<<"$headers" | awk '{print toupper($3)}' | sort | tr '\n' ' ')
if [ "$dlls" = "ADVAPI32.DLL COMDLG32.DLL KERNEL32.DLL MSVCRT.DLL USER32.DLL " ]; then
  pass "kavom.exe needs only system DLLs"
else
  fail "kavom.exe needs only system DLLs (it imports $dlls)"
fi
resources=$(wrestool -l "$exe")
missing_resources=""
for wanted in "type=4 --name=128" "type=9 --name=128" "type=5 --name=100" "type=5 --name=101" \
              "type=14 --name=128" "type=14 --name=129" "type=16 --name=1" "type=6 --name=9"; do
  grep -q -- "--$wanted --language=1041" <<<"$resources" || missing_resources+=" [$wanted]"
done
if [ -z "$missing_resources" ]; then
  pass "kavom.exe carries its Japanese resources"
else
  fail "kavom.exe carries its Japanese resources (missing:$missing_resources)"
fi

# Where the machine runs no 32-bit code (some virtual machines refuse 32-bit code segments),
# Wine cannot run the 32-bit program; the same sources built for x86_64 are tested instead.
if /usr/lib/wine/wine --version >/dev/null 2>&1; then
  build=build/windows
  wine=/usr/lib/wine/wine
  export WINEARCH=win32
else
  echo "note: this machine runs no 32-bit code; testing the x86_64 build of the same sources"
  cmake --workflow --preset windows64
  build=build/windows64
  wine=/usr/lib/wine/wine64
  export WINEARCH=win64
fi
kavom=$root/$build/src/ui/kavom.exe
probe=$root/$build/tests/windows/kavo_probe.exe
frame_test=$root/$build/tests/windows/kavo_frame_test.exe

# A display and a fresh Wine prefix for this run, both ended on the way out.
work=$(mktemp -d)
export WINEPREFIX=$root/$build/wine-prefix
rm -rf "$WINEPREFIX"
export WINEDEBUG=-all LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
unset LANGUAGE
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb_pid=$!
cleanup() {
  /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
  kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")
echo "Wine prefix $WINEPREFIX on display $DISPLAY"
# One server for the whole run, started before the prefix is made.
mkdir -p "$WINEPREFIX"
/usr/lib/wine/wineserver -p
"$wine" wineboot -i >/dev/null 2>&1
# Without a window manager, the X11 driver must not wait for one.
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
"$wine" wineboot -s >/dev/null 2>&1 || true

acp=$("$wine" "$probe" acp | tr -d '\r')
[ "$acp" = 932 ] && pass "the ANSI code page is 932" || fail "the ANSI code page is 932 (got $acp)"

# The shared end-to-end cases, byte for byte, through kavom.exe.
if python3 tests/e2e/run_cases.py --wine "$wine" --probe "$probe" --kavom "$kavom" tests/e2e/cases/*; then
  pass "end-to-end cases under Wine"
else
  fail "end-to-end cases under Wine"
fi

# The batch flow: the CAD program runs moto.bat with the user's new length; the rewritten
# saki.bat then carries it as the stored setting of the next run.
flow=$work/flow
mkdir -p "$flow"
cp tests/windows/batch/moto.bat "$kavom" "$flow/"
cp tests/e2e/cases/worked-example-m4-over-limit/in/temp.txt "$flow/"
over=tests/e2e/cases/worked-example-m4-over-limit/expected/jwc_temp.txt
(cd "$flow" && timeout 120 "$wine" cmd /c moto.bat /L80 >/dev/null 2>&1) || true
if cmp -s "$flow/jwc_temp.txt" "$over" && grep -q 'kavom.exe /M4 /L80 %1' "$flow/saki.bat" &&
   grep -q ' /L80) --> ' "$flow/saki.bat"; then
  pass "moto.bat /L80 filters with the new length and writes saki.bat carrying it"
else
  fail "moto.bat /L80 filters with the new length and writes saki.bat carrying it"
fi
rm -f "$flow/jwc_temp.txt"
(cd "$flow" && timeout 120 "$wine" cmd /c saki.bat >/dev/null 2>&1) || true
if cmp -s "$flow/jwc_temp.txt" "$over"; then
  pass "saki.bat without an entry runs with the carried length"
else
  fail "saki.bat without an entry runs with the carried length"
fi

# The registry's recent-file list.
registry=$work/registry
mkdir -p "$registry"
cp examples/temp.txt "$registry/"
: >"$registry/drawing.jww"
"$wine" "$probe" set-recent
(cd "$registry" && timeout 120 "$wine" "$kavom" drawing.jww) || true
recent=$("$wine" "$probe" recent | tr -d '\r')
if grep -qi '^File1=.*\\drawing.jww$' <<<"$recent" && [ "$(wc -l <<<"$recent")" = 1 ]; then
  pass "opening a document puts it first in the recent-file list"
else
  fail "opening a document puts it first in the recent-file list (got: $recent)"
fi
"$wine" "$probe" set-recent 'C:\drawings\one.jww' 'C:\drawings\two.jww'
(cd "$registry" && timeout 120 "$wine" "$kavom" /M3 /L100) || true
recent=$("$wine" "$probe" recent | tr -d '\r')
if [ "$recent" = $'File1=C:\\drawings\\one.jww\nFile2=C:\\drawings\\two.jww' ]; then
  pass "a normal run leaves the recent-file list as it was"
else
  fail "a normal run leaves the recent-file list as it was (got: $recent)"
fi

# The frame and the version dialog, from the program's own code, pictured.
shots=$root/$build/screenshots
rm -rf "$shots"
mkdir -p "$shots"
"$wine" "$probe" set-recent
cp examples/temp.txt "$shots/"
if (cd "$shots" && timeout 300 "$wine" "$frame_test" | tr -d '\r'); then
  pass "the frame test"
else
  fail "the frame test"
fi
for picture in frame version_dialog; do
  if [ -s "$shots/$picture.bmp" ] && convert "$shots/$picture.bmp" "$shots/$picture.png"; then
    rm -f "$shots/$picture.bmp"
    echo "screenshot: $shots/$picture.png"
  else
    fail "screenshot $picture"
  fi
done
rm -f "$shots/temp.txt" "$shots/jwc_temp.txt"

if "$wine" "$probe" no-frame; then
  pass "no window of the program is left"
else
  fail "no window of the program is left"
fi

echo "windows: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
