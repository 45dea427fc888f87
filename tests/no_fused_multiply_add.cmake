# Fails when the objects OBJECTS (a list), disassembled by OBJDUMP, hold a fused multiply-add
# or multiply-subtract instruction, or when there is nothing to look at. Run as
#   cmake -DOBJDUMP=<objdump> -DOBJECTS=<object>[;<object>...] -P tests/no_fused_multiply_add.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${OBJDUMP} -d ${OBJECTS} RESULT_VARIABLE status OUTPUT_VARIABLE listing
                ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT listing MATCHES "\tv?mul")
  message(FATAL_ERROR "${OBJDUMP} -d ${OBJECTS} ended with ${status} and no multiplication:\n${errors}")
endif()
string(REGEX MATCHALL "[^\n]*\tvfn?m(add|sub)[^\n]*" fused "${listing}")
if(fused)
  list(JOIN fused "\n" fused)
  message(FATAL_ERROR "fused multiply-add in ${OBJECTS}:\n${fused}")
endif()
