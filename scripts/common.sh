# What the scripts share; sourced from the repository's root, never run by itself.

# The build presets name no job count: builds take every core of the machine they run on,
# unless CMAKE_BUILD_PARALLEL_LEVEL is set to something else.
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

# build_native TARGET...: builds the targets of the native release build (build/release/).
build_native() {
  scripts/require-packages.sh cmake g++ libgtest-dev python3
  cmake --preset release >/dev/null
  cmake --build --preset release --target "$@" >/dev/null
}

# The checks of a test script: pass and fail print one line each and count it, with the tag
# in brackets when CHECK_TAG is set ("ok   [i686] ..."); check_summary prints
# "TITLE: N passed, N failed" and is false when any check failed.
passed=0
failed=0
CHECK_TAG=${CHECK_TAG:-}
pass() {
  passed=$((passed + 1))
  echo "ok   ${CHECK_TAG:+[$CHECK_TAG] }$1"
}
fail() {
  failed=$((failed + 1))
  echo "FAIL ${CHECK_TAG:+[$CHECK_TAG] }$1"
}
check_summary() {
  echo "$1: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
