# shellcheck shell=bash
# What the scripts share; sourced from the repository's root, never run by itself.

# The build presets name no job count: builds take every core of the machine they run on,
# unless CMAKE_BUILD_PARALLEL_LEVEL is set to something else (set empty, make's own count: one
# job, or the job server of a make that runs the script, as the test command does).
export CMAKE_BUILD_PARALLEL_LEVEL=${CMAKE_BUILD_PARALLEL_LEVEL-$(nproc)}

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

# missing_packages PACKAGE...: prints those of the Debian packages given that are not
# installed, one a line.
missing_packages() {
  local package
  for package in "$@"; do
    installed "$package" || echo "$package"
  done
}

# install_packages PACKAGE...: installs those of the Debian packages given that are missing,
# with apt-get, when run as root; run by anyone else, it fails naming them and how to get them.
install_packages() {
  local missing
  mapfile -t missing < <(missing_packages "$@")
  [ ${#missing[@]} -eq 0 ] && return
  if [ "$(id -u)" -ne 0 ]; then
    echo "missing packages: ${missing[*]}" >&2
    echo "install them as root (apt-get install ${missing[*]}), or run $0 as root:" \
         "it installs them itself" >&2
    exit 1
  fi
  echo "installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  # A package of another architecture (wine32:i386) needs that architecture enabled first.
  if printf '%s\n' "${missing[@]}" | grep -q ':i386$' &&
     ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
  fi
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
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
