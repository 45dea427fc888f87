# Fails when a function of a fuzz target (fuzz/*_fuzz.cpp) other than LLVMFuzzerTestOneInput
# lacks KAVO_FUZZ_CHECKER: its coverage would steer the fuzzer by the checks, not by our code.
# A function is found as clang-format leaves it: its definition starts at the line's start.
# Run as
#   cmake -P fuzz/check_checkers.cmake
cmake_minimum_required(VERSION 3.25)
file(GLOB targets "${CMAKE_CURRENT_LIST_DIR}/*_fuzz.cpp")
set(faults "")
foreach(target IN LISTS targets)
  cmake_path(GET target FILENAME name)
  file(STRINGS "${target}" lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "^[A-Za-z_][^=(]*\\("
       AND NOT line MATCHES "^(KAVO_FUZZ_CHECKER |namespace|using|struct|class|enum|union|template|static_assert)"
       AND NOT line MATCHES "^extern \"C\" int LLVMFuzzerTestOneInput\\(")
      string(APPEND faults "\n  ${name}:${number}: ${line}")
    endif()
  endforeach()
endforeach()
if(NOT targets)
  message(FATAL_ERROR "no fuzz target in ${CMAKE_CURRENT_LIST_DIR}")
endif()
if(faults)
  message(FATAL_ERROR "functions of the fuzz targets without KAVO_FUZZ_CHECKER:${faults}")
endif()
