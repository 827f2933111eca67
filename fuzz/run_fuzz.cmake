# Runs one fuzz target for RUNS inputs, starting from its committed corpus;
# the inputs it finds go to SCRATCH, never into the repository.
# Usage: cmake -DTARGET=<fuzzer> -DCORPUS=<dir> -DSCRATCH=<dir> -DRUNS=<n> -P run_fuzz.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
if(NOT IS_DIRECTORY ${CORPUS})
  message(FATAL_ERROR "${CORPUS}: no seed corpus for ${TARGET}")
endif()
execute_process(COMMAND ${TARGET} -runs=${RUNS} -seed=1 -max_total_time=300 -print_final_stats=1 ${SCRATCH} ${CORPUS}
                RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${TARGET} failed (${result}): the crashing input is saved in the working directory")
endif()
