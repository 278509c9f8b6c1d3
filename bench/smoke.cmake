# Runs one benchmark executable once, briefly (cmake -DBENCH=path -P smoke.cmake), and fails when
# it does not exit 0 or when a benchmark reports an error (Google Benchmark prints
# "ERROR OCCURRED" for a SkipWithError and still exits 0). Times are not looked at.
execute_process(COMMAND ${BENCH} --benchmark_min_time=0 RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${BENCH} exited with ${rc}")
endif()
if(out MATCHES "ERROR OCCURRED" OR err MATCHES "ERROR OCCURRED")
  message(FATAL_ERROR "${BENCH}: a benchmark reported an error")
endif()
