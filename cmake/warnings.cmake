# The project's warnings, applied target by target so that third-party code
# (GoogleTest, Qt's generated sources) keeps its own.
function(seringue_warnings target)
  target_compile_options(${target} PRIVATE
    -Wall -Wextra -Wpedantic -Wconversion -Wshadow)
  if(SERINGUE_WARNINGS_AS_ERRORS)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()
