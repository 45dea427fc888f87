#!/usr/bin/env bash
# Builds and runs every test of the project, after setting up the machine (scripts/setup.sh:
# packages, the Japanese locale, the 32-bit emulator); nothing after that installs anything.
#
# The steps after the set-up, and what each waits for, are in scripts/test.mk; GNU make runs
# them side by side, as many jobs at once as the machine has cores (more only cost more CPU for
# the same work). Each step's output goes to build/test-logs/STEP.log and is printed whole when
# the step ends, with one line "step NAME: N s (CPU M s)" (scripts/test-step.sh); the run ends
# with the table of the steps, headed by its date and machine.
set -euo pipefail
cd "$(dirname "$0")/.."

logs=build/test-logs
rm -rf "$logs"
mkdir -p "$logs"
# The one clock of the run: every step's start and end, and the run's own end, are seconds
# after this, so no step can end after the run.
export KAVO_TEST_START
KAVO_TEST_START=$(date +%s)

scripts/test-step.sh setup scripts/setup.sh

# Empty: every build takes its jobs from make's job server, not a count of its own.
export CMAKE_BUILD_PARALLEL_LEVEL=
status=0
make --no-print-directory -f scripts/test.mk -j "$(nproc)" --keep-going || status=1
end=$(($(date +%s) - KAVO_TEST_START))

cpu_model=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
memory=$(awk '/^MemTotal:/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo)
echo "steps of the run of $(date -u -d "@$KAVO_TEST_START" '+%Y-%m-%d %H:%M UTC')" \
  "on $(nproc) cores (${cpu_model:-$(uname -m)}) with $memory:"
echo "seconds after the run's start; CPU is the step's own processes' user and system time"
printf '  %-13s %5s %5s %7s %7s\n' step start end wall CPU
sed 's/^/  /' "$logs/steps"
# The steps' CPU added up; "?" where a step's could not be measured.
cpu=$(awk '{ c = $5; sub(/,$/, "", c); if (c ~ /^[0-9]+$/) sum += c; else unknown = "?" }
           END { printf "%d%s", sum, unknown }' "$logs/steps")
printf '  %-13s %5d %5d %7d %7s\n' "whole run" 0 "$end" "$end" "$cpu"
exit $status
