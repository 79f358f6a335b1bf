# A check every tracked file of a kind keeps, run by ctest as
# tests/tools/CMakeLists.txt adds it:
#
#   cmake -DGIT=/usr/bin/git -DSOURCE_DIR=<checkout> -DWHAT="C++ files"
#         "-DPATTERNS=src/*.cpp;src/*.h" -DTOOL=/usr/bin/clang-format
#         "-DTOOL_ARGS=--dry-run;-Werror" -P source_check.cmake
#
# TOOL runs with TOOL_ARGS, in SOURCE_DIR, over the files git tracks there
# that match PATTERNS (git pathspecs: `*` reaches into subfolders). The list
# is git's at the time of the test, so that a file added to the project is
# checked from its first commit, and a scratch file left beside the sources
# is not.

foreach(variable IN ITEMS GIT SOURCE_DIR WHAT PATTERNS TOOL)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "source_check.cmake: -D${variable}=... is missing")
  endif()
endforeach()

include(${CMAKE_CURRENT_LIST_DIR}/check.cmake)

# Accented file names as they are, not quoted in octal.
execute_process(
  COMMAND "${GIT}" -c core.quotePath=false ls-files -- ${PATTERNS}
  WORKING_DIRECTORY "${SOURCE_DIR}"
  RESULT_VARIABLE listed OUTPUT_VARIABLE files ERROR_VARIABLE errors)
if(NOT listed EQUAL 0)
  message(FATAL_ERROR
    "git cannot list the tracked files of ${SOURCE_DIR}, which the check "
    "needs to be a git checkout: ${errors}")
endif()
string(STRIP "${files}" files)
string(REPLACE "\n" ";" files "${files}")
list(LENGTH files count)
check("git tracks ${count} ${WHAT} to check" count GREATER 0)

# The tool's own report, file and line of each fault, goes to the test's
# output.
execute_process(COMMAND "${TOOL}" ${TOOL_ARGS} ${files}
  WORKING_DIRECTORY "${SOURCE_DIR}" RESULT_VARIABLE result)
list(JOIN TOOL_ARGS " " shown_args)
check("${TOOL} ${shown_args} passes on the ${count} ${WHAT}" result EQUAL 0)
