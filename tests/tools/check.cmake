# The one assertion of the tool tests run with cmake -P: check(WHAT COND...)
# passes when COND, as if() reads it, holds, and reports WHAT either way.  A
# failure lets the script go on, so that one run lists every fault, and
# makes cmake exit non-zero at the end.
function(check what)
  if(${ARGN})
    message(STATUS "ok: ${what}")
  else()
    message(SEND_ERROR "FAILED: ${what}")
  endif()
endfunction()
