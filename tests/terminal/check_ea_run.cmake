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
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUT}/${file}" "${EXPECTED}/${file}" RESULT_VARIABLE differs)
  if(differs)
    message(FATAL_ERROR "the Expert Advisor's ${file} differs from the replay's: ${OUT}/${file} and ${EXPECTED}/${file}")
  endif()
endforeach()
