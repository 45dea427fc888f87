# Fails when a file of a layer includes a header of a layer above it (the link checks in
# CMakeLists.txt see calls, not headers with inline code). Run as
#   cmake -DSRC=<repo>/src -P cmake/check_includes.cmake
cmake_minimum_required(VERSION 3.25)

# Each folder with the folders it may include, besides its own.
set(allowed_platform "")
set(allowed_text platform)
set(allowed_filter text platform)
set(allowed_batch text platform)
set(allowed_app filter batch text platform)
set(allowed_framework platform)

set(faults "")
foreach(layer platform text filter batch app framework)
  file(GLOB_RECURSE files "${SRC}/${layer}/*.h" "${SRC}/${layer}/*.cpp")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" includes REGEX "^#include \"[a-z_]+/")
    foreach(line IN LISTS includes)
      string(REGEX MATCH "\"([a-z_]+)/" _ "${line}")
      set(folder "${CMAKE_MATCH_1}")
      if(NOT folder STREQUAL layer AND NOT folder IN_LIST allowed_${layer})
        file(RELATIVE_PATH name "${SRC}" "${file}")
        string(APPEND faults "\n  ${name}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "a layer includes a layer above it:${faults}")
endif()
