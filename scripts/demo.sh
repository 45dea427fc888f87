#!/usr/bin/env bash
# Builds kavom, runs it on the example drawing as each batch file of the zip does and shows
# the records it changed.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

build_native kavom

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp examples/temp.txt "$work/"
# Each batch file's command line, as the batch file runs it.
python3 tools/batch_files.py dist | while read -r -a args; do
  (cd "$work" && "$OLDPWD/build/release/kavom" "${args[@]}")
  echo "== kavom ${args[*]}: records changed (- before, + after; Shift-JIS shown as UTF-8)"
  diff <(iconv -f CP932 -t UTF-8 "$work/temp.txt" | tr -d '\r') \
       <(iconv -f CP932 -t UTF-8 "$work/jwc_temp.txt" | tr -d '\r') | grep '^[<>]' | sed 's/^</-/; s/^>/+/' || true
done
