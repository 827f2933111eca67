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
#   cmake -DTOOL=<program> [-DWINE=<wine>] -DARGS=<a|b|...> [-DOUT=<folder>] -DSAYS=<text> -P check_replay.cmake
#       The run must succeed, and what it prints (its output and its errors)
#       must contain SAYS.
#   cmake -DTOOL=<program> [-DWINE=<wine>] -DARGS=<a|b|...> -DOUT=<folder> -DBLOCKED=<file> -P check_replay.cmake
#       A first run fills OUT; a folder then takes the place of BLOCKED, and a
#       second run with other settings must fail naming that file and leave
#       every other output of the first run as it was, with no temporary file
#       behind.
cmake_minimum_required(VERSION 3.25)

if(DEFINED BLOCKED)
  string(REPLACE "|" ";" arguments "${ARGS}")
  file(REMOVE_RECURSE "${OUT}" "${OUT}-before")
  execute_process(COMMAND ${WINE} "${TOOL}" ${arguments} --out "${OUT}" RESULT_VARIABLE status OUTPUT_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the first replay failed with status '${status}'")
  endif()
  file(COPY "${OUT}/" DESTINATION "${OUT}-before")
  # A folder in the place of BLOCKED, with a file in it: BLOCKED cannot be written.
  file(REMOVE "${OUT}/${BLOCKED}")
  file(WRITE "${OUT}/${BLOCKED}/in-the-way" "")
  file(REMOVE "${OUT}-before/${BLOCKED}")
  file(WRITE "${OUT}-before/${BLOCKED}/in-the-way" "")
  execute_process(COMMAND ${WINE} "${TOOL}" ${arguments} --set spread=25 --out "${OUT}"
                  RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
  if(NOT status EQUAL 1)
    message(FATAL_ERROR "expected exit status 1, got '${status}'\n${errors}")
  endif()
  string(FIND "${errors}" "${BLOCKED}" named)
  string(FIND "${errors}" "the previous outputs are kept" found)
  if(named EQUAL -1)
    set(found -1)
  endif()
  if(found EQUAL -1)
    message(FATAL_ERROR "expected an error naming ${BLOCKED}, got\n  ${errors}")
  endif()
  file(GLOB before RELATIVE "${OUT}-before" "${OUT}-before/*" "${OUT}-before/.*")
  file(GLOB after RELATIVE "${OUT}" "${OUT}/*" "${OUT}/.*")
  list(SORT before)
  list(SORT after)
  if(NOT before STREQUAL after)
    message(FATAL_ERROR "the output folder holds '${after}' instead of '${before}'")
  endif()
  list(REMOVE_ITEM before "${BLOCKED}")
  foreach(name IN LISTS before)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${OUT}/${name}" "${OUT}-before/${name}"
                    RESULT_VARIABLE different)
    if(different)
      message(FATAL_ERROR "${OUT}/${name} was replaced by the failed run")
    endif()
  endforeach()
  return()
endif()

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
if(DEFINED SAYS)
  string(FIND "${output}${errors}" "${SAYS}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "expected the replay to print\n  ${SAYS}\ngot\nstdout:\n${output}\nstderr:\n${errors}")
  endif()
  return()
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
