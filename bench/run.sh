#!/usr/bin/env bash
# Generates the benchmark drawings and times kavom against a plain dd copy on each, and the
# dimension-heavy ones against the work floor too: the copy plus what each dimension's numbers
# cost at the best speeds measured on that drawing's own numbers, between the rounds of this
# run (bench/floor.py says how).
#
#   bench/run.sh                 all sizes: 10MB 200MB 1GB, 5 runs each after a warm-up
#   SIZES="10MB 200MB" RUNS=9 bench/run.sh
#   KAVOM=/path/to/kavom bench/run.sh   time another build of kavom
#
# The drawings go to $BENCH_DIR, never into the repository; they are made again only when
# missing or made otherwise (kind, size, seed or digits). By default that is
# /dev/shm/kavo-bench, in memory, where the machine has /dev/shm: on a disk the copy's time is
# the disk's, and its write-back of earlier runs' pages can make one run several times slower
# than the next. The drawings take three times the sum of the sizes, and the outputs of the
# drawing being timed, kavom's and the copy's, about twice its size more. The table is printed
# on standard output.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

SIZES=${SIZES:-"10MB 200MB 1GB"}
RUNS=${RUNS:-5}
STARTUP_RUNS=${STARTUP_RUNS:-200}
if [ -z "${BENCH_DIR:-}" ]; then
  BENCH_DIR=/tmp/kavo-bench
  [ -d /dev/shm ] && [ -w /dev/shm ] && BENCH_DIR=/dev/shm/kavo-bench
fi
SEED=${SEED:-20261215}

scripts/require-packages.sh cmake g++ libgtest-dev libbenchmark-dev python3 coreutils time
cmake --preset bench >/dev/null
cmake --build --preset bench --target kavom generate_drawing kavo_micro_bench >/dev/null
KAVOM=${KAVOM:-build/bench/kavom}
generate=build/bench/bench/generate_drawing

bytes_of() {
  case "$1" in
    *GB) echo $(( ${1%GB} * 1000000000 )) ;;
    *MB) echo $(( ${1%MB} * 1000000 )) ;;
    *) echo "unknown size $1" >&2; exit 2 ;;
  esac
}

mkdir -p "$BENCH_DIR"
filesystem=$(stat -f -c %T "$BENCH_DIR")
case "$filesystem" in
  tmpfs|ramfs) echo "drawings in $BENCH_DIR ($filesystem, in memory)" ;;
  *) echo "drawings in $BENCH_DIR ($filesystem: the times include the disk's)" ;;
esac

# Each drawing: its name, the generator's kind and the significant digits of its coordinates
# (15 as the CAD program writes them; 17, every digit a double may need).
drawings=()
for drawing in ordinary:ordinary:15 dimensions:dimensions:15 dimensions17:dimensions:17; do
  IFS=: read -r name kind digits <<<"$drawing"
  for size in $SIZES; do
    folder="$BENCH_DIR/$name-$size"
    mkdir -p "$folder"
    stamp="$kind $(bytes_of "$size") $SEED $digits"
    if [ ! -f "$folder/temp.txt" ] || [ "$(cat "$folder/stamp" 2>/dev/null)" != "$stamp" ]; then
      echo "generating $folder/temp.txt" >&2
      "$generate" "$kind" "$(bytes_of "$size")" "$SEED" "$folder/temp.txt" "$digits"
      echo "$stamp" >"$folder/stamp"
    fi
    drawings+=("$name-$size=$folder")
  done
done
mkdir -p "$BENCH_DIR/startup"
head -n 10 examples/temp.txt >"$BENCH_DIR/startup/temp.txt"

echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ //'), load $(cut -d' ' -f1-3 /proc/loadavg)"
python3 bench/measure.py --kavom "$KAVOM" --runs "$RUNS" --startup-runs "$STARTUP_RUNS" \
  --micro-bench build/bench/bench/kavo_micro_bench \
  startup="$BENCH_DIR/startup" "${drawings[@]}"
