#!/usr/bin/env bash
# Builds kavom, runs it on the example drawing and shows the records it changed.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

build_native kavom

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp examples/temp.txt "$work/"
for mode in /M1 /M2 /M3 /M4; do
  (cd "$work" && "$OLDPWD/build/release/kavom" "$mode" /L100)
  echo "== kavom $mode /L100: records changed (- before, + after; Shift-JIS shown as UTF-8)"
  diff <(iconv -f CP932 -t UTF-8 "$work/temp.txt" | tr -d '\r') \
       <(iconv -f CP932 -t UTF-8 "$work/jwc_temp.txt" | tr -d '\r') | grep '^[<>]' | sed 's/^</-/; s/^>/+/' || true
done
