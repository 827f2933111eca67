# Reads the export declarations of include/tradelib.h and writes what the
# build derives from them:
#   tradelib.def        module-definition file of the Windows DLL
#   tradelib.map        linker version script of the Linux library
#   exports_windows.txt names the DLL must export, sorted, one a line
#   exports_linux.txt   names the Linux library must export
#   export_names.inc    TL_EXPORT_NAME("name") for every Windows export
#
# Usage: cmake -DHEADER=<tradelib.h> -DOUT_DIR=<dir> -P export_list.cmake
cmake_minimum_required(VERSION 3.25)

file(READ "${HEADER}" content)
# Semicolons would split CMake lists; every declaration ends in one.
string(REPLACE ";" "" content "${content}")
string(REPLACE "\n" ";" lines "${content}")

set(def_lines "LIBRARY tradelib\nEXPORTS\n")
set(windows_names "")
set(linux_names "")

foreach(line IN LISTS lines)
  if(NOT line MATCHES "^TL_API ")
    continue()
  endif()
  if(NOT line MATCHES "^TL_API (TL_ALSO_DECORATED )?([^()]+[ *&])TL_CALL ([A-Za-z_][A-Za-z0-9_]*)\\((.*)\\)$")
    message(FATAL_ERROR "export declaration not understood: ${line}")
  endif()
  set(decorated "${CMAKE_MATCH_1}")
  set(name "${CMAKE_MATCH_3}")
  set(arguments "${CMAKE_MATCH_4}")

  # Bytes the arguments take on the 32-bit stack: the stdcall suffix.
  set(bytes 0)
  string(REPLACE "," ";" argument_list "${arguments}")
  foreach(argument IN LISTS argument_list)
    string(STRIP "${argument}" argument)
    if(argument STREQUAL "void" OR argument STREQUAL "")
      continue()
    elseif(argument MATCHES "[*&]")
      math(EXPR bytes "${bytes} + 4")
    elseif(argument MATCHES "^(const )?double ")
      math(EXPR bytes "${bytes} + 8")
    elseif(argument MATCHES "^(const )?u?int32_t ")
      math(EXPR bytes "${bytes} + 4")
    else()
      message(FATAL_ERROR "argument type of ${name} not understood: '${argument}'")
    endif()
  endforeach()

  if(name IN_LIST linux_names)
    message(FATAL_ERROR "${name} is declared twice")
  endif()
  list(APPEND linux_names "${name}")
  list(APPEND windows_names "${name}")
  string(APPEND def_lines "    ${name} = ${name}@${bytes}\n")
  if(decorated)
    list(APPEND windows_names "_${name}@${bytes}")
    string(APPEND def_lines "    _${name}@${bytes} = ${name}@${bytes}\n")
  endif()
endforeach()

list(SORT windows_names)
list(SORT linux_names)

set(map_lines "{\n  global:\n")
foreach(name IN LISTS linux_names)
  string(APPEND map_lines "    ${name};\n")
endforeach()
string(APPEND map_lines "  local: *;\n};\n")

set(inc_lines "")
foreach(name IN LISTS windows_names)
  string(APPEND inc_lines "TL_EXPORT_NAME(\"${name}\")\n")
endforeach()

string(REPLACE ";" "\n" windows_text "${windows_names}")
string(REPLACE ";" "\n" linux_text "${linux_names}")

include(${CMAKE_CURRENT_LIST_DIR}/write_if_changed.cmake)
write_if_changed("${OUT_DIR}/tradelib.def" "${def_lines}")
write_if_changed("${OUT_DIR}/tradelib.map" "${map_lines}")
write_if_changed("${OUT_DIR}/exports_windows.txt" "${windows_text}\n")
write_if_changed("${OUT_DIR}/exports_linux.txt" "${linux_text}\n")
write_if_changed("${OUT_DIR}/export_names.inc" "${inc_lines}")
