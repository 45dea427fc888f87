# Fails when a file of a layer includes a header of a layer it does not use (the link checks in
# CMakeLists.txt see calls, not headers with inline code). The layers and what each uses are
# those of layers.cmake. Run as
#   cmake -DSRC=<repo>/src -P cmake/check_includes.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/layers.cmake)

set(faults "")
foreach(layer IN LISTS kavo_layer_names ITEMS framework)
  kavo_layers_below(${layer} allowed)
  file(GLOB_RECURSE files "${SRC}/${layer}/*.h" "${SRC}/${layer}/*.cpp")
  foreach(file IN LISTS files)
    file(STRINGS "${file}" includes REGEX "^#include \"[a-z_]+/")
    foreach(line IN LISTS includes)
      string(REGEX MATCH "\"([a-z_]+)/" _ "${line}")
      set(folder "${CMAKE_MATCH_1}")
      if(NOT folder STREQUAL layer AND NOT folder IN_LIST allowed)
        file(RELATIVE_PATH name "${SRC}" "${file}")
        string(APPEND faults "\n  ${name}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(faults)
  message(FATAL_ERROR "a layer includes a layer it does not use:${faults}")
endif()
