# Compares a built library's export table with the names the header declares
# and fails naming every missing and every stray export.
#
# Usage: cmake -DLIBRARY=<file> -DEXPECTED=<names.txt> -DTOOL=<objdump|nm>
#              -DKIND=<pe|elf> -P check_exports.cmake
cmake_minimum_required(VERSION 3.25)

if(KIND STREQUAL "pe")
  execute_process(COMMAND "${TOOL}" -p "${LIBRARY}" OUTPUT_VARIABLE dump RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${TOOL} -p ${LIBRARY} failed")
  endif()
  # The name pointer table lists one "[ n] name" row per exported name, up to
  # a blank line. Brackets would stop CMake from splitting the list.
  string(REPLACE "[" "<" dump "${dump}")
  string(REPLACE "]" ">" dump "${dump}")
  string(REPLACE ";" "," dump "${dump}")
  string(REPLACE "\n" ";" rows "${dump}")
  set(actual "")
  set(in_table FALSE)
  foreach(row IN LISTS rows)
    if(row MATCHES "<Ordinal/Name Pointer> Table")
      set(in_table TRUE)
    elseif(in_table AND row MATCHES "^[ \t]*<[ \t]*[0-9]+> ([^ \t]+)$")
      list(APPEND actual "${CMAKE_MATCH_1}")
    elseif(in_table)
      break()
    endif()
  endforeach()
else()
  execute_process(COMMAND "${TOOL}" -D --defined-only --format=posix "${LIBRARY}" OUTPUT_VARIABLE dump
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${TOOL} -D ${LIBRARY} failed")
  endif()
  string(REPLACE "\n" ";" rows "${dump}")
  set(actual "")
  foreach(row IN LISTS rows)
    # Functions (T) only; the version-script node (A) is not an export.
    if(row MATCHES "^([^ ]+) [TtWi] ")
      list(APPEND actual "${CMAKE_MATCH_1}")
    endif()
  endforeach()
endif()

file(STRINGS "${EXPECTED}" expected)
list(SORT actual)
list(SORT expected)

set(missing ${expected})
list(REMOVE_ITEM missing ${actual})
set(stray ${actual})
list(REMOVE_ITEM stray ${expected})

list(LENGTH expected expected_count)
list(LENGTH actual actual_count)
foreach(name IN LISTS missing)
  message(SEND_ERROR "missing export: ${name}")
endforeach()
foreach(name IN LISTS stray)
  message(SEND_ERROR "stray export: ${name}")
endforeach()
if(missing OR stray)
  message(FATAL_ERROR "export table of ${LIBRARY} differs from the header (${actual_count} exported, ${expected_count} declared)")
endif()
message(STATUS "${LIBRARY}: all ${expected_count} declared names exported, nothing else")
