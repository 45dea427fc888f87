#!/usr/bin/env bash
# Runs two builds of kavom on the same drawings in every mode and checks that their outputs
# are the same bytes: for a change meant to make the program faster and nothing else.
#
#   bench/compare_outputs.sh OLD_KAVOM NEW_KAVOM [DRAWING...]
#
# Without drawings it uses the example drawing, variants of it with other line ends, a Ctrl-Z
# and no last line end, and small generated drawings of both kinds.
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 OLD_KAVOM NEW_KAVOM [DRAWING...]" >&2; exit 2; }
old=$(realpath "$1")
new=$(realpath "$2")
shift 2
cd "$(dirname "$0")/.."
source scripts/common.sh

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
drawings=("$@")
if [ ${#drawings[@]} -eq 0 ]; then
  cmake --preset bench >/dev/null
  cmake --build --preset bench --target generate_drawing >/dev/null
  mkdir -p "$work/in"
  cp examples/temp.txt "$work/in/example.txt"
  tr -d '\r' <examples/temp.txt >"$work/in/lf.txt"                              # LF alone
  sed -n '1~2s/\r$//;p' examples/temp.txt >"$work/in/mixed.txt"                 # some of each
  { head -c 900 examples/temp.txt; printf 'x\rmsg\r\n\x1acs 1 2 3 4\r\n'; } >"$work/in/ctrlz.txt"
  { cat examples/temp.txt; printf 'msg\r\n 1 2 3 2\r\ncs 1 2 3 0 end'; } >"$work/in/noend.txt"
  build/bench/bench/generate_drawing ordinary 3000000 11 "$work/in/ordinary.txt"
  build/bench/bench/generate_drawing dimensions 3000000 12 "$work/in/dimensions.txt"
  drawings=("$work"/in/*.txt)
fi

# The modes of the batch files, and the empty argument, which names none.
mapfile -t modes < <(python3 tools/batch_files.py dist | cut -d' ' -f1)
modes+=("")

failed=0
for drawing in "${drawings[@]}"; do
  for mode in "${modes[@]}"; do
    for limit in /L100 /L2000; do
      for build in old new; do
        rm -rf "$work/$build" && mkdir "$work/$build"
        cp "$drawing" "$work/$build/temp.txt"
        (cd "$work/$build" && "${!build}" "$mode" "$limit")
      done
      if cmp -s "$work/old/jwc_temp.txt" "$work/new/jwc_temp.txt"; then
        echo "same: $(basename "$drawing") ${mode:-(no mode)} $limit"
      else
        echo "DIFFERENT: $(basename "$drawing") ${mode:-(no mode)} $limit"
        failed=1
      fi
    done
  done
done
exit $failed
