# The part of the MinGW-w64 toolchain files that does not depend on the processor.
set(CMAKE_C_COMPILER ${KAVO_MINGW_PREFIX}-gcc)
set(CMAKE_CXX_COMPILER ${KAVO_MINGW_PREFIX}-g++)
set(CMAKE_RC_COMPILER ${KAVO_MINGW_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${KAVO_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)

# SSE2 doubles: every operation of the placement is one IEEE double operation, as in the native
# build (the x87 unit's extended precision would change last digits).
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")
# No run-time DLL beside the program: the C++ and GCC libraries go into the executable.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
