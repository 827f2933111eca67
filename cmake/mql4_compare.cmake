# Fails when a committed file differs from the copy the build generated,
# naming the first line that differs and how to bring the copy up to date.
#
# Usage: cmake -DCOMMITTED=<file> -DGENERATED=<file> [-DHINT=<text>] -P mql4_compare.cmake
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/mql4_common.cmake)

if(NOT EXISTS "${GENERATED}")
  message(FATAL_ERROR "${GENERATED}: not generated (build first)")
endif()
if(NOT EXISTS "${COMMITTED}")
  message(FATAL_ERROR "${COMMITTED}: missing; it must be a copy of ${GENERATED}. ${HINT}")
endif()
file(READ "${COMMITTED}" committed_text)
file(READ "${GENERATED}" generated_text)
if(committed_text STREQUAL generated_text)
  message(STATUS "${COMMITTED} agrees with ${GENERATED}")
  return()
endif()

tl_read_lines("${COMMITTED}" committed)
tl_read_lines("${GENERATED}" generated)
list(LENGTH committed committed_count)
list(LENGTH generated generated_count)
set(line 0)
while(line LESS committed_count AND line LESS generated_count)
  list(GET committed ${line} old)
  list(GET generated ${line} new)
  if(NOT old STREQUAL new)
    break()
  endif()
  math(EXPR line "${line} + 1")
endwhile()

# shown(<var> <lines> <count> <index>): line <index> quoted, carriage returns visible.
function(shown var lines count index)
  if(index LESS count)
    list(GET lines ${index} text)
    string(REPLACE "\r" "<CR>" text "${text}")
    tl_restore(text)
    set(${var} "'${text}'" PARENT_SCOPE)
  else()
    set(${var} "(end of file)" PARENT_SCOPE)
  endif()
endfunction()

math(EXPR line_number "${line} + 1")
shown(old "${committed}" ${committed_count} ${line})
shown(new "${generated}" ${generated_count} ${line})
message(NOTICE "${COMMITTED}:${line_number}: error: differs from the generated ${GENERATED}\n"
               "  committed: ${old}\n"
               "  generated: ${new}\n"
               "${HINT}")
message(FATAL_ERROR "${COMMITTED} is out of date")
