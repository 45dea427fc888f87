#!/usr/bin/env bash
# Builds and runs every test of the project, after setting up the machine (scripts/setup.sh:
# packages, the Japanese locale, the 32-bit emulator); nothing after that installs anything.
#
# The steps after the set-up, and what each waits for, are in scripts/test.mk; GNU make runs
# them side by side, as many jobs at once as the machine has cores: more cost more CPU for the
# same work (with a lane of builds each, ten compilers at once cost a fifth more). Each step's
# output goes to build/test-logs/STEP.log and is printed whole when the step ends, with one
# line "step NAME: N s (CPU M s)" (scripts/test-step.sh); the run ends with the table of the
# steps.
set -euo pipefail
cd "$(dirname "$0")/.."

logs=build/test-logs
rm -rf "$logs"
mkdir -p "$logs"
export KAVO_TEST_START
KAVO_TEST_START=$(date +%s)

scripts/test-step.sh setup scripts/setup.sh

# Empty: every build takes its jobs from make's job server, not a count of its own.
export CMAKE_BUILD_PARALLEL_LEVEL=
status=0
make --no-print-directory -f scripts/test.mk -j "$(nproc)" --keep-going || status=1

echo "steps (seconds: started and ended after the run's start, wall and CPU):"
printf '  %-13s %5s %5s %7s %7s\n' step start end wall CPU
sed 's/^/  /' "$logs/steps"
printf '  %-13s %5s %5d\n' "whole run" 0 "$SECONDS"
exit $status
