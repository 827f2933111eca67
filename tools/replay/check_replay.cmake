# Runs tradelib-replay as a test and checks what it leaves behind.
#
#   cmake -DTOOL=<program> [-DWINE=<wine>] -DARGS=<a|b|...> -DOUT=<folder>
#         -DEXPECTED=<folder> -DFILES=<f|g|...> -P check_replay.cmake
#       The run must succeed and leave each of FILES in OUT byte for byte
#       equal to the file of that name in EXPECTED, and a chart.svg. With
#       -DUPDATE=ON the files are copied to EXPECTED instead (to refresh the
#       expected outputs after an intended change).
#   cmake -DTOOL=<program> [-DWINE=<wine>] -DARGS=<a|b|...> -DREFUSAL=<text> -P check_replay.cmake
#       The run must fail with exit status 1 and an error that contains REFUSAL.
cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" arguments "${ARGS}")
if(DEFINED OUT)
  file(REMOVE_RECURSE "${OUT}")
  list(APPEND arguments --out "${OUT}")
endif()
execute_process(COMMAND ${WINE} "${TOOL}" ${arguments}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)

if(DEFINED REFUSAL)
  if(NOT status EQUAL 1)
    message(FATAL_ERROR "expected exit status 1, got '${status}'\nstdout:\n${output}\nstderr:\n${errors}")
  endif()
  string(FIND "${errors}" "${REFUSAL}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "expected an error containing\n  ${REFUSAL}\ngot\n  ${errors}")
  endif()
  return()
endif()

if(NOT status EQUAL 0)
  message(FATAL_ERROR "the replay failed with status '${status}'\nstdout:\n${output}\nstderr:\n${errors}")
endif()
string(FIND "${output}" "outputs in " named)
if(named EQUAL -1)
  message(FATAL_ERROR "the replay did not name its output folder:\n${output}")
endif()
if(NOT EXISTS "${OUT}/chart.svg")
  message(FATAL_ERROR "no chart.svg in ${OUT}")
endif()
string(REPLACE "|" ";" files "${FILES}")
if(UPDATE)
  foreach(name IN LISTS files)
    file(COPY_FILE "${OUT}/${name}" "${EXPECTED}/${name}")
  endforeach()
  message(STATUS "refreshed ${files} in ${EXPECTED}")
  return()
endif()
set(differences "")
foreach(name IN LISTS files)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUT}/${name}" "${EXPECTED}/${name}" RESULT_VARIABLE different)
  if(different)
    string(APPEND differences "  ${OUT}/${name} differs from ${EXPECTED}/${name}\n")
  endif()
endforeach()
if(differences)
  message(FATAL_ERROR "outputs differ from the expected ones:\n${differences}")
endif()
