#!/usr/bin/env bash
# Builds kavom and kavom-preview and draws the example drawing after each mode into docs/.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

build_native kavom kavom-preview
python3 tools/preview/make_pictures.py --kavom build/release/kavom \
  --preview build/release/kavom-preview --example examples/temp.txt --dist dist --out docs
ls docs/example-*.svg
