# write_if_changed(PATH CONTENT): writes a file made at configure time only when its content
# differs, so that what is built from it is not rebuilt by every configure.
function(write_if_changed path content)
  if(EXISTS "${path}")
    file(READ "${path}" old)
    if("${old}" STREQUAL "${content}")
      return()
    endif()
  endif()
  file(WRITE "${path}" "${content}")
endfunction()
