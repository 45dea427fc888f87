#!/usr/bin/env bash
# The Windows program's groups under Wine on a virtual X display, for one build of it:
# the shared end-to-end cases (error boxes checked and pressed by the probe helper), the batch
# flow through cmd, the registry's recent-file list, and the frame test with its screenshots.
#
#   tests/windows/wine_groups.sh build/windows     the 32-bit program, under 32-bit Wine
#   tests/windows/wine_groups.sh build/windows64   the x86_64 build of the same sources
#
# The 32-bit one needs a machine that runs 32-bit x86 code: scripts/test-windows.sh runs it
# through scripts/i386-emulator.sh. One wine server serves every run of a group.
# Prints "ok   [PROCESSOR] ..." or "FAIL [PROCESSOR] ..." for each check; exits 1 on any failure.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/common.sh
root=$PWD
build=${1:?usage: $0 BUILD_DIR}

headers=$(objdump -p "$build/src/ui/kavom.exe" 2>/dev/null || i686-w64-mingw32-objdump -p "$build/src/ui/kavom.exe")
if grep -q 'file format pei-i386' <<<"$headers"; then
  processor=i686
  wine=/usr/lib/wine/wine
else
  processor=x86_64
  wine=/usr/lib/wine/wine64
fi
CHECK_TAG=$processor

kavom=$root/$build/src/ui/kavom.exe
probe=$root/$build/tests/windows/kavo_probe.exe
frame_test=$root/$build/tests/windows/kavo_frame_test.exe

# A display and a fresh Wine prefix for this run, both ended on the way out.
work=$(mktemp -d)
export WINEPREFIX=$root/$build/wine-prefix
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

template=$(tests/windows/wine_prefix_template.sh "$wine")
rm -rf "$WINEPREFIX"
cp -a "$template" "$WINEPREFIX"
echo "Wine prefix $WINEPREFIX on display $DISPLAY"
# One server for every run of the groups.
/usr/lib/wine/wineserver -p

acp=$("$wine" "$probe" acp | tr -d '\r') || true
if [ "$acp" = 932 ]; then
  pass "the ANSI code page is 932"
else
  # Nothing else can run: end here rather than wait for each case to time out.
  fail "the ANSI code page is 932 (got $acp; does Wine run $processor programs here?)"
  check_summary "windows [$processor]"
  exit 1
fi

# The shared end-to-end cases, byte for byte, through kavom.exe.
if python3 tests/e2e/run_cases.py --wine "$wine" --probe "$probe" --kavom "$kavom" tests/e2e/cases/*; then
  pass "end-to-end cases under Wine"
else
  fail "end-to-end cases under Wine"
fi

# A file that another program holds for a moment (a virus scanner) does not fail the run.
if python3 tests/windows/held_files.py --wine "$wine" --kavom "$kavom" --probe "$probe" \
     --holder "$root/$build/tests/windows/kavo_holder.exe" --native build/release/kavom \
     --drawing examples/temp.txt; then
  pass "files held for a moment by another program"
else
  fail "files held for a moment by another program"
fi

# The batch flow: the CAD program runs moto.bat with the user's new length; the rewritten
# saki.bat then carries it as the stored setting of the next run.
flow=$work/flow
mkdir -p "$flow"
cp tests/windows/batch/moto.bat "$kavom" "$flow/"
cp tests/e2e/drawings/two-dimensions.txt "$flow/temp.txt"
over=tests/e2e/cases/two-dimensions-m4-over-limit/expected/jwc_temp.txt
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

# A refused entry through the shipped moto.bat, as a user meets it: they typed /L80 and the CAD
# program put its own /L in front. The box (checked and pressed by the probe) says what to type;
# nothing changes: jwc_temp.txt is the selection as the CAD program wrote it, moto.bat keeps
# its length and no saki.bat is left.
refused=$work/refused
mkdir -p "$refused"
cp dist/moto.bat "$kavom" "$refused/"
selection=tests/e2e/drawings/cad-floor-plan.txt
cp "$selection" "$refused/jwc_temp.txt"
words=$(python3 -c 'import sys; line = open(sys.argv[1], encoding="utf-8").read().rstrip("\n")
print(line[len("kavom: "):].encode("cp932").hex())' tests/e2e/cases/batch-entry-no-number/stderr)
(cd "$refused" && timeout 120 "$wine" cmd /c moto.bat /L/L80 >/dev/null 2>&1) &
batch=$!
box=ok
"$wine" "$probe" box "$words" 60 | tr -d '\r' || box="no box as expected"
wait "$batch" || true
if [ "$box" = ok ] && cmp -s "$refused/jwc_temp.txt" "$selection" &&
   cmp -s "$refused/moto.bat" dist/moto.bat && [ ! -e "$refused/saki.bat" ]; then
  pass "moto.bat /L/L80 shows the box that says what to type and changes nothing"
else
  fail "moto.bat /L/L80 shows the box that says what to type and changes nothing ($box)"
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

check_summary "windows [$processor]"
