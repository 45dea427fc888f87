#!/usr/bin/env bash
# Counts the instructions of kavom /M4 /L2000 on the 10 MB drawings of bench/run.sh, and the
# branches that callgrind's simple predictor misses, and prints them as a table: a line of the
# ordinary drawing, a dimension of the others. Instructions do not move with the machine's load,
# so two builds can be set side by side at any moment.
#
#   bench/instructions.sh                 the bench preset's kavom, the drawings of bench/run.sh
#   KAVOM=/path/to/kavom bench/instructions.sh
#
# The drawings are made by `SIZES=10MB bench/run.sh` (in $BENCH_DIR, as there). They are the
# small ones, as valgrind runs a program many times slower than the processor does.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ -z "${BENCH_DIR:-}" ]; then
  BENCH_DIR=/tmp/kavo-bench
  [ -d /dev/shm ] && [ -w /dev/shm ] && BENCH_DIR=/dev/shm/kavo-bench
fi
KAVOM=$(realpath "${KAVOM:-build/bench/kavom}")
scripts/require-packages.sh valgrind

echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), $(valgrind --version), kavom /M4 /L2000"
echo
echo "| drawing | instructions | branch misses |"
echo "|---|---:|---:|"
for name in ordinary dimensions dimensions17; do
  folder=$BENCH_DIR/$name-10MB
  [ -f "$folder/temp.txt" ] || { echo "no $folder/temp.txt: run SIZES=10MB bench/run.sh" >&2; exit 1; }
  out=$(mktemp)
  (cd "$folder" && valgrind --tool=callgrind --branch-sim=yes --callgrind-out-file="$out" \
    "$KAVOM" /M4 /L2000 2>/dev/null)
  rm -f "$folder/jwc_temp.txt"
  # The profile's totals, named by its events line (Ir, Bc, Bcm, Bi, Bim).
  read -r ir misses < <(awk '/^events:/ { for (i = 2; i <= NF; ++i) event[i - 1] = $i }
    /^summary:/ { for (i = 2; i <= NF; ++i) total[event[i - 1]] = $i }
    END { print total["Ir"], total["Bcm"] + total["Bim"] }' "$out")
  rm -f "$out"
  if [ "$name" = ordinary ]; then
    count=$(tr -cd '\n' <"$folder/temp.txt" | wc -c)
    unit="line"
  else
    count=$(grep -c $'^msg\r$' "$folder/temp.txt")
    unit="dimension"
  fi
  awk -v name="$name-10MB" -v ir="$ir" -v m="$misses" -v n="$count" -v unit="$unit" \
    'BEGIN { printf "| %s (%d %ss) | %.1f a %s | %.1f a %s |\n", name, n, unit, ir / n, unit, m / n, unit }'
done
