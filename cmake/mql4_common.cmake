# Helpers shared by the MQL4 scripts (include() them from a -P script).
#
# CMake lists are split at ';' and not inside '[' ... ']', so texts read here
# hold those three characters as tokens while they are handled as lists of
# lines; tl_restore() turns the tokens back into the characters.

set(TL_TOKEN_SEMICOLON "<tl:semicolon>")
set(TL_TOKEN_OPEN "<tl:open>")
set(TL_TOKEN_CLOSE "<tl:close>")

# tl_read_lines(<path> <out-var>): the file's lines, tokens in place of ';', '[', ']'.
function(tl_read_lines path out)
  if(NOT EXISTS "${path}")
    message(FATAL_ERROR "${path}: file not found")
  endif()
  file(READ "${path}" content)
  string(REPLACE ";" "${TL_TOKEN_SEMICOLON}" content "${content}")
  string(REPLACE "[" "${TL_TOKEN_OPEN}" content "${content}")
  string(REPLACE "]" "${TL_TOKEN_CLOSE}" content "${content}")
  string(REPLACE "\n" ";" content "${content}")
  set(${out} "${content}" PARENT_SCOPE)
endfunction()

# tl_restore(<var>): the characters back in place of the tokens.
function(tl_restore var)
  set(text "${${var}}")
  string(REPLACE "${TL_TOKEN_SEMICOLON}" ";" text "${text}")
  string(REPLACE "${TL_TOKEN_OPEN}" "[" text "${text}")
  string(REPLACE "${TL_TOKEN_CLOSE}" "]" text "${text}")
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

# tl_track_condition(<line> <conditions-var>): follows the #if nesting of a
# header line in the list <conditions-var>, one entry per open #if: "cxx"
# inside the C++ branch of an #ifdef __cplusplus, "other" otherwise.
function(tl_track_condition line var)
  set(conditions "${${var}}")
  if(line MATCHES "^#[ \t]*ifdef[ \t]+__cplusplus")
    list(APPEND conditions "cxx")
  elseif(line MATCHES "^#[ \t]*if")
    list(APPEND conditions "other")
  elseif(line MATCHES "^#[ \t]*(else|elif)" AND conditions)
    list(POP_BACK conditions)
    list(APPEND conditions "other")
  elseif(line MATCHES "^#[ \t]*endif" AND conditions)
    list(POP_BACK conditions)
  endif()
  set(${var} "${conditions}" PARENT_SCOPE)
endfunction()

# tl_export_declarations(<header> <prefix>): reads the export declarations of
# tradelib.h. Sets, in the caller's scope:
#   <prefix>_NAMES       the functions an Expert Advisor can import, in header order
#   <prefix>_CXX_NAMES   the functions declared for C++ callers only
#   <prefix>_ARGC_<name> the number of arguments of every function
function(tl_export_declarations header prefix)
  tl_read_lines("${header}" lines)
  set(names "")
  set(cxx_names "")
  set(conditions "")
  foreach(line IN LISTS lines)
    tl_track_condition("${line}" conditions)
    if(line MATCHES "^TL_API ")
      if(NOT line MATCHES "^TL_API (TL_ALSO_DECORATED )?[^()]+[ *]TL_CALL ([A-Za-z_][A-Za-z0-9_]*)\\((.*)\\)${TL_TOKEN_SEMICOLON}$")
        message(FATAL_ERROR "${header}: export declaration not understood: ${line}")
      endif()
      set(name "${CMAKE_MATCH_2}")
      set(arguments "${CMAKE_MATCH_3}")
      string(STRIP "${arguments}" arguments)
      if(arguments STREQUAL "void" OR arguments STREQUAL "")
        set(count 0)
      else()
        string(REPLACE "," ";" argument_list "${arguments}")
        list(LENGTH argument_list count)
      endif()
      set(${prefix}_ARGC_${name} ${count} PARENT_SCOPE)
      if("cxx" IN_LIST conditions)
        list(APPEND cxx_names "${name}")
      else()
        list(APPEND names "${name}")
      endif()
    endif()
  endforeach()
  set(${prefix}_NAMES "${names}" PARENT_SCOPE)
  set(${prefix}_CXX_NAMES "${cxx_names}" PARENT_SCOPE)
endfunction()
