#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer, UndefinedBehaviorSanitizer) and runs them.
#   scripts/fuzz.sh --smoke            each target for a short fixed number of runs from its seeds
#   scripts/fuzz.sh --runs N [TARGET]  each (or one) target for N runs, growing build/fuzz-corpus/
#   scripts/fuzz.sh --merge [TARGET]   keeps in fuzz/corpus/ the inputs of build/fuzz-corpus/
#                                      that reach what the kept ones do not (-merge=1)
# A finding stops the target with its report and leaves the input as build/fuzz-artifacts/*.
# A campaign goes on across runs and machines: --runs starts from fuzz/corpus/ and whatever
# build/fuzz-corpus/ holds, and --merge carries what it found into the repository.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/common.sh

targets=(fields number format filter batch)
mode=${1:---smoke}
runs=
case "$mode" in
  --smoke) ;;
  --runs) runs=${2:?number of runs}; [ $# -ge 3 ] && targets=("$3") ;;
  --merge) [ $# -ge 2 ] && targets=("$2") ;;
  *) echo "usage: $0 --smoke | --runs N [TARGET] | --merge [TARGET]" >&2; exit 2 ;;
esac

# The fuzz preset builds with whatever clang++ is; libFuzzer and the sanitizers' run-time come
# with that clang's own version of the run-time package.
scripts/require-packages.sh cmake clang
scripts/require-packages.sh "libclang-rt-$(clang++ -dumpversion | cut -d. -f1)-dev"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz >/dev/null

mkdir -p build/fuzz-artifacts
if [ "$mode" = --merge ]; then
  for target in "${targets[@]}"; do
    [ -d build/fuzz-corpus/"$target" ] || continue
    before=$(ls fuzz/corpus/"$target" | wc -l)
    build/fuzz/fuzz/"$target"_fuzz -merge=1 fuzz/corpus/"$target" build/fuzz-corpus/"$target" \
      >build/fuzz-artifacts/"$target"-merge.log 2>&1
    echo "fuzz corpus $target: $before -> $(ls fuzz/corpus/"$target" | wc -l) files"
  done
  exit 0
fi
for target in "${targets[@]}"; do
  if [ "$mode" = --smoke ]; then
    # The whole-pass targets cost a pass per input; the others are cheap.
    case "$target" in filter | batch) runs=3000 ;; *) runs=50000 ;; esac
  fi
  options=(-seed=1 -runs="$runs" -artifact_prefix=build/fuzz-artifacts/"$target"-)
  [ -f fuzz/"$target".dict ] && options+=(-dict=fuzz/"$target".dict)
  if [ "$mode" = --smoke ]; then
    # New inputs go to a throw-away folder; the seeds in the repo stay as they are.
    corpus=$(mktemp -d)
    trap 'rm -rf "$corpus"' EXIT
  else
    corpus=build/fuzz-corpus/$target
    mkdir -p "$corpus"
  fi
  log=build/fuzz-artifacts/$target.log
  if ! build/fuzz/fuzz/"$target"_fuzz "${options[@]}" "$corpus" fuzz/corpus/"$target" >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "fuzz target $target: FINDING (log: $log)" >&2
    exit 1
  fi
  [ "$mode" = --smoke ] && rm -rf "$corpus"
  echo "fuzz target $target: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$log")"
done
