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

# installed PACKAGE: whether the Debian package (a name, or name:ARCH) is installed.
installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

# The checks of a test script: pass and fail print one line each and count it; check_summary
# prints "TITLE: N passed, N failed" and is false when any check failed.
passed=0
failed=0
pass() {
  passed=$((passed + 1))
  echo "ok   $1"
}
fail() {
  failed=$((failed + 1))
  echo "FAIL $1"
}
check_summary() {
  echo "$1: $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
