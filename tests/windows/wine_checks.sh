#!/usr/bin/env bash
# The Windows program's checks under Wine beyond the end-to-end cases, one group per call:
#
#   tests/windows/wine_checks.sh GROUP WINE BUILD_DIR
#
#   batch-flow      moto.bat /L80 through cmd, then the saki.bat it wrote
#   refused-entry   a refused entry through the shipped moto.bat: its box, nothing changed
#   recent-files    the registry's recent-file list
#   frame           the frame test and its screenshots (BUILD_DIR/screenshots)
#   no-frame        no window of the program is left
#
# Runs in the Wine prefix and on the display that the environment names (tests/windows/
# wine_test.sh). Prints "ok   ..." or "FAIL ..." for each check; exits 1 on any failure.
set -euo pipefail
cd "$(dirname "$0")/../.."
source scripts/common.sh
group=${1:?usage: $0 GROUP WINE BUILD_DIR}
wine=${2:?Wine loader}
build=$(realpath "${3:?build folder}")
kavom=$build/src/ui/kavom.exe
probe=$build/tests/windows/kavo_probe.exe
frame_test=$build/tests/windows/kavo_frame_test.exe
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

case "$group" in
  batch-flow)
    # The CAD program runs moto.bat with the user's new length; the rewritten saki.bat then
    # carries it as the stored setting of the next run. The bare moto.bat of the test, not the
    # shipped one (which copies saki.bat over itself): saki.bat stays to be read and run.
    cp tests/windows/batch/moto.bat "$kavom" "$work/"
    cp tests/e2e/drawings/two-dimensions.txt "$work/temp.txt"
    over=tests/e2e/cases/two-dimensions-m4-over-limit/expected/jwc_temp.txt
    (cd "$work" && timeout 120 "$wine" cmd /c moto.bat /L80 >/dev/null 2>&1) || true
    if cmp -s "$work/jwc_temp.txt" "$over" && grep -q 'kavom.exe /M4 /L80 %1' "$work/saki.bat" &&
       grep -q ' /L80) --> ' "$work/saki.bat"; then
      pass "moto.bat /L80 filters with the new length and writes saki.bat carrying it"
    else
      fail "moto.bat /L80 filters with the new length and writes saki.bat carrying it"
    fi
    rm -f "$work/jwc_temp.txt"
    (cd "$work" && timeout 120 "$wine" cmd /c saki.bat >/dev/null 2>&1) || true
    if cmp -s "$work/jwc_temp.txt" "$over"; then
      pass "saki.bat without an entry runs with the carried length"
    else
      fail "saki.bat without an entry runs with the carried length"
    fi
    ;;
  refused-entry)
    # As a user meets it: they typed /L80 and the CAD program put its own /L in front. The box
    # (checked and pressed by the probe) says what to type; nothing changes: jwc_temp.txt is
    # the selection as the CAD program wrote it, moto.bat keeps its length, no saki.bat is left.
    cp dist/moto.bat "$kavom" "$work/"
    selection=tests/e2e/drawings/cad-floor-plan.txt
    cp "$selection" "$work/jwc_temp.txt"
    words=$(python3 -c 'import sys; line = open(sys.argv[1], encoding="utf-8").read().rstrip("\n")
print(line[len("kavom: "):].encode("cp932").hex())' tests/e2e/cases/batch-entry-no-number/stderr)
    (cd "$work" && timeout 120 "$wine" cmd /c moto.bat /L/L80 >/dev/null 2>&1) &
    batch=$!
    box=ok
    "$wine" "$probe" box "$words" 60 | tr -d '\r' || box="no box as expected"
    wait "$batch" || true
    if [ "$box" = ok ] && cmp -s "$work/jwc_temp.txt" "$selection" &&
       cmp -s "$work/moto.bat" dist/moto.bat && [ ! -e "$work/saki.bat" ]; then
      pass "moto.bat /L/L80 shows the box that says what to type and changes nothing"
    else
      fail "moto.bat /L/L80 shows the box that says what to type and changes nothing ($box)"
    fi
    ;;
  recent-files)
    cp examples/temp.txt "$work/"
    : >"$work/drawing.jww"
    "$wine" "$probe" set-recent
    (cd "$work" && timeout 120 "$wine" "$kavom" drawing.jww) || true
    recent=$("$wine" "$probe" recent | tr -d '\r')
    if grep -qi '^File1=.*\\drawing.jww$' <<<"$recent" && [ "$(wc -l <<<"$recent")" = 1 ]; then
      pass "opening a document puts it first in the recent-file list"
    else
      fail "opening a document puts it first in the recent-file list (got: $recent)"
    fi
    "$wine" "$probe" set-recent 'C:\drawings\one.jww' 'C:\drawings\two.jww'
    (cd "$work" && timeout 120 "$wine" "$kavom" /M3 /L100) || true
    recent=$("$wine" "$probe" recent | tr -d '\r')
    if [ "$recent" = $'File1=C:\\drawings\\one.jww\nFile2=C:\\drawings\\two.jww' ]; then
      pass "a normal run leaves the recent-file list as it was"
    else
      fail "a normal run leaves the recent-file list as it was (got: $recent)"
    fi
    "$wine" "$probe" set-recent
    ;;
  frame)
    # The frame and the version dialog, from the program's own code, pictured.
    shots=$build/screenshots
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
    ;;
  no-frame)
    if "$wine" "$probe" no-frame; then
      pass "no window of the program is left"
    else
      fail "no window of the program is left"
    fi
    ;;
  *)
    echo "unknown group: $group" >&2
    exit 2
    ;;
esac
check_summary "windows $group"
