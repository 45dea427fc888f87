# The include check run on a small tree (src/ beside this file) whose lines marked "// bad: WHY"
# are each a fault of a kind: an include up the layers written plainly, relatively, indented, in
# <>, from the framework, ui and the POSIX program; no such file; a file outside src/; a folder of
# no layer (a line of no include: its file); a system header outside the core's list; a header,
# of src/ or the system, kept to others. The check must fail and report exactly those lines,
# each for its reason. Run as
#   cmake -DCHECK=<repo>/cmake/check_includes.cmake -P tests/layers/check_includes_test.cmake
cmake_minimum_required(VERSION 3.25)
set(tree ${CMAKE_CURRENT_LIST_DIR}/src)

set(expected "")
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${tree}" "${tree}/*")
foreach(name IN LISTS files)
  file(STRINGS "${tree}/${name}" lines)
  set(number 0)
  foreach(line IN LISTS lines)
    math(EXPR number "${number} + 1")
    if(line MATCHES "// bad: (.*)$")
      set(why "${CMAKE_MATCH_1}")
      if(line MATCHES "include")
        list(APPEND expected "${name}:${number}: ${why}")
      else()
        list(APPEND expected "${name}: ${why}")
      endif()
    endif()
  endforeach()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -DSRC=${tree} -P ${CHECK}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
# A fault is reported as "  FILE:LINE: INCLUDE: WHY" or "  FILE: WHY".
string(REGEX MATCHALL "\n +[^ :\n]+(:[0-9]+)?: [^\n]*" reported "${output}")
list(TRANSFORM reported REPLACE "^\n +([^ :\n]+(:[0-9]+)?): (#[^\n]*[\">]: )?" "\\1: ")
list(SORT expected)
list(SORT reported)
if(status EQUAL 0 OR NOT reported STREQUAL expected)
  list(JOIN expected "\n  " expected)
  message(FATAL_ERROR "the check ended with ${status}; expected to fail with\n  ${expected}\n"
                      "It said:\n${output}")
endif()
