# Runs tradelib_ea_run and compares its trade list and summary with the
# replay's expected outputs.
#   cmake -DTOOL=<program> [-DWINE=<wine>] -DLIBRARY=<library> -DHISTORY=<csv> -DLINES=<txt>
#         -DEXPECTED=<folder> -DOUT=<folder> -P check_ea_run.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${OUT}")
file(MAKE_DIRECTORY "${OUT}")
execute_process(COMMAND ${WINE} "${TOOL}" "${LIBRARY}" "${HISTORY}" "${LINES}" "${OUT}"
                RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "tradelib_ea_run failed with status '${status}'\n${errors}")
endif()
foreach(file trades.csv summary.txt)
  file(READ "${OUT}/${file}" written)
  file(READ "${EXPECTED}/${file}" expected)
  # The replay's summary ends with the record of its run (its files, options
  # and settings), which the Expert Advisor, run on the same, does not write.
  string(FIND "${expected}" "\nrun: " record)
  if(file STREQUAL "summary.txt" AND NOT record EQUAL -1)
    math(EXPR record "${record} + 1")
    string(SUBSTRING "${expected}" 0 ${record} expected)
  endif()
  if(NOT written STREQUAL expected)
    message(FATAL_ERROR "the Expert Advisor's ${file} differs from the replay's: ${OUT}/${file} and ${EXPECTED}/${file}")
  endif()
endforeach()
