# write_if_changed(<path> <text>): writes the file only when its content
# differs, so that nothing depending on it rebuilds for nothing.
function(write_if_changed path text)
  if(EXISTS "${path}")
    file(READ "${path}" old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE "${path}" "${text}")
endfunction()
