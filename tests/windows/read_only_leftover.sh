#!/usr/bin/env bash
# A read-only "jwc_temp.txt.new" left by a run that was killed must not stop later runs. Root
# writes read-only files anyway, so the program runs here as an ordinary user (nobody), under
# 64-bit Wine with a prefix and a server of that user's own, on the display that DISPLAY names.
#
#   tests/windows/read_only_leftover.sh KAVOM_EXE CASE_DIR
# (CASE_DIR: an e2e case with /M3 on the shared drawing two-dimensions.txt)
# Prints "ok   ..." or "FAIL ..." and its summary; exits 1 on a failure.
set -euo pipefail
kavom=$(realpath "$1")
case_dir=$(realpath "$2")
cd "$(dirname "$0")/../.."
source scripts/common.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/run"
cp "$kavom" "$work/run/"
cp tests/e2e/drawings/two-dimensions.txt "$work/run/temp.txt"
printf 'hq\r\n' >"$work/run/jwc_temp.txt"
printf 'left by a run that was killed\r\n' >"$work/run/jwc_temp.txt.new"
chmod 444 "$work/run/jwc_temp.txt.new"
# A copy of the tests' 64-bit prefix, made that user's own: a new prefix costs a wineboot.
# Without the file where Debian's Wine names the folder of its server, root's.
cp -a "$(tests/windows/wine_prefix_template.sh /usr/lib/wine/wine64 </dev/null)" "$work/prefix"
rm -f "$work/prefix/wineserver"
chown -R nobody:nogroup "$work"
(cd "$work/run" && timeout 300 setpriv --reuid=nobody --regid=nogroup --clear-groups \
  env HOME="$work" WINEPREFIX="$work/prefix" WINEDEBUG=-all LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 \
  DISPLAY="${DISPLAY:?a display}" /usr/lib/wine/wine64 kavom.exe /M3 /L100 >/dev/null 2>&1) || true
# That user's server, ended with the run.
setpriv --reuid=nobody --regid=nogroup --clear-groups env WINEPREFIX="$work/prefix" \
  /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
if cmp -s "$work/run/jwc_temp.txt" "$case_dir/expected/jwc_temp.txt" &&
   [ ! -e "$work/run/jwc_temp.txt.new" ]; then
  pass "a read-only jwc_temp.txt.new left behind does not stop the run"
else
  fail "a read-only jwc_temp.txt.new left behind does not stop the run"
fi
check_summary "read-only leftover"
