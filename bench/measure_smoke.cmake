# Runs measure.py, floor and all, once on a small drawing of dimensions: the whole pipeline of
# bench/run.sh, from the lists of numbers to the table, in a second. Times are not looked at.
set(folder ${DIR}/dimensions)
file(REMOVE_RECURSE ${DIR})
file(MAKE_DIRECTORY ${folder})
execute_process(COMMAND ${GENERATE} dimensions 20000 7 ${folder}/temp.txt RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "generate_drawing failed: ${status}")
endif()
execute_process(COMMAND ${PYTHON} ${SOURCE}/measure.py --kavom ${KAVOM} --runs 1 --startup-runs 1
                        --micro-bench ${MICRO_BENCH} --floor-min-time 0.0001 dimensions=${folder}
                RESULT_VARIABLE status OUTPUT_VARIABLE out)
message("${out}")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "measure.py failed: ${status}")
endif()
if(NOT out MATCHES "work floor of dimensions: [0-9]+ numbers read in")
  message(FATAL_ERROR "no work floor")
endif()
# The drawing's row: size, the times, the floor and every ratio, the RSS: twelve decimals.
string(REGEX MATCH "\n\\| dimensions \\|[^\n]*" row "${out}")
string(REGEX MATCHALL " [0-9]+\\.[0-9]+ " cells "${row}")
list(LENGTH cells count)
if(NOT count EQUAL 12)
  message(FATAL_ERROR "the row of the drawing lacks figures:${row}")
endif()
