# The portable core and the POSIX program as a 32-bit x86 Linux program, with the doubles of
# the 32-bit Windows build: pointers and size_t of 32 bits, 64-bit integers in 32-bit registers.
# Debian's i686 cross compiler; the programs run through qemu-i386 (scripts/i386-emulator.sh).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(CMAKE_C_COMPILER i686-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER i686-linux-gnu-g++)
set(CMAKE_FIND_ROOT_PATH /usr/i686-linux-gnu)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# As in the Windows build (mingw-common.cmake): SSE2 doubles, not the x87 unit's.
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")

# ctest and GoogleTest's test discovery run the test programs through the emulator.
if(DEFINED ENV{KAVO_I386_EMULATOR})
  set(CMAKE_CROSSCOMPILING_EMULATOR $ENV{KAVO_I386_EMULATOR})
else()
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../build/i386/qemu/usr/bin/qemu-i386)
endif()
