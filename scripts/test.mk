# The test command's steps and what each waits for, run by scripts/test.sh after the set-up as
#   make -f scripts/test.mk -j JOBS --keep-going
# Every build shares make's job server ("+" below), so the compilers of all the steps together
# keep the cores busy and no busier: with a lane of builds each, many more compilers than cores
# ran at once and the same work cost more CPU. A step of tests takes one job, ctest running a few at a time
# inside it. A step that fails stops only what waits for it.
#
# The longest chain, the 32-bit Windows build and its tests under Wine (which compare with the
# release kavom), comes first: everything else waits for the chain's two builds (FIRST: make
# would otherwise give a freed job to a later step rather than to the chain's tests), so that
# the Wine tests, which keep about one core busy, run beside the other steps from the start and
# the run does not end with them alone. (Run below the Wine tests, with nice, the other steps
# took more CPU, and the whole run longer.) The 64-bit Windows chain comes next, beside them
# too: its tests, when last, kept one core busy while the other had nothing left.
# Make starts the steps in the order of "all".
STEP := scripts/test-step.sh
FIRST := windows-build kavom

all: windows wine-prefixes asan windows64 linux32 release bench fuzz

# The Windows program, cross-built with MinGW-w64, and its zip, tested under Wine: the 32-bit
# program as shipped under 32-bit Wine, the tests in one namespace of the emulator; beside it
# the x86_64 build of the same sources under 64-bit Wine.
windows-build:
	@+$(STEP) windows-build bash -c 'cmake --preset windows && cmake --build --preset windows'
kavom:
	@+$(STEP) kavom bash -c 'cmake --preset release && cmake --build --preset release --target kavom'
windows: windows-build kavom
	@+$(STEP) windows scripts/i386-emulator.sh run ctest --preset windows
# The new Wine prefixes that the Windows tests copy, made beside the builds where the machine
# has none yet (where it has them, this ends at once): the tests would otherwise make them
# only once their build is done, on the longest chain.
wine-prefixes:
	@+$(STEP) wine-prefixes bash -c 'tests/windows/wine_session.sh prefix /usr/lib/wine/wine && tests/windows/wine_session.sh prefix /usr/lib/wine/wine64'
# One step, build and tests: make starts a step whose prerequisite has just ended only after
# every later one in "all" (as two steps, its tests ran last, alone).
windows64: | $(FIRST)
	@+$(STEP) windows64 cmake --workflow --preset windows64

# AddressSanitizer and UndefinedBehaviorSanitizer.
asan: | $(FIRST)
	@+$(STEP) asan cmake --workflow --preset asan
# The core and the POSIX program as 32-bit x86 Linux with the Windows build's doubles, its
# unit tests and end-to-end cases run through qemu-i386 (this machine's kernel runs no 32-bit
# code).
linux32: | $(FIRST)
	@+$(STEP) linux32 scripts/i386-emulator.sh run cmake --workflow --preset linux32
# The rest of the release build, and its tests.
release: kavom | $(FIRST)
	@+$(STEP) release cmake --workflow --preset release
# The benchmarks' own build (Google Benchmark): only that the micro-benchmarks and the
# generator run.
bench: | $(FIRST)
	@+$(STEP) bench cmake --workflow --preset bench
# The fuzz targets, each for a short fixed number of runs under the sanitizers.
fuzz: | $(FIRST)
	@+$(STEP) fuzz scripts/fuzz.sh --smoke

.PHONY: all kavom release asan linux32 bench fuzz windows-build wine-prefixes windows windows64
