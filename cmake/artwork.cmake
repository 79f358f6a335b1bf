# Build rules for seringue's artwork.
#
# The XPM files in assets/ are the only source of the images: the Qt shell
# includes them as C arrays, and the rules below derive the PNG theme icons,
# the Windows icon and the Win32 picture from them with tools/xpm_convert.py.
#
# Each seringue_* function adds custom commands and returns their outputs;
# the caller makes a target depend on them, in the same directory, e.g.
#
#   seringue_icon_pngs(icon_pngs)
#   add_custom_target(seringue_icons ALL DEPENDS ${icon_pngs})

include_guard(GLOBAL)

# Captured now: inside a function CMAKE_CURRENT_LIST_DIR is the caller's.
cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH _seringue_root)
set(SERINGUE_ARTWORK_DIR "${_seringue_root}/assets"
  CACHE INTERNAL "Directory of seringue's XPM artwork")
set(SERINGUE_XPM_CONVERT "${_seringue_root}/tools/xpm_convert.py"
  CACHE INTERNAL "Converter from XPM to PNG, ICO and BMP")
set(SERINGUE_TOOL_TESTS_DIR "${_seringue_root}/tests/tools"
  CACHE INTERNAL "Directory of the tests of the build tools")
unset(_seringue_root)

# Python3_EXECUTABLE is an ordinary variable, so it is looked up in the
# caller's scope: the functions work from any directory, whichever one
# included this module.  Repeated look-ups are answered from the cache.
macro(_seringue_find_python)
  find_package(Python3 COMPONENTS Interpreter REQUIRED)
endmacro()

# One conversion: OUTPUT from the XPM INPUTS with the converter's OPTION.
function(_seringue_convert option output)
  _seringue_find_python()
  set(inputs ${ARGN})
  cmake_path(GET output PARENT_PATH output_dir)
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${output_dir}"
    COMMAND "${Python3_EXECUTABLE}" -B "${SERINGUE_XPM_CONVERT}"
            "${option}" "${output}" ${inputs}
    DEPENDS "${SERINGUE_XPM_CONVERT}" ${inputs}
    COMMENT "Drawing ${output}"
    VERBATIM)
endfunction()

# The hicolor theme icons: icons/<size>/seringue.png for 16, 32 and 48 px,
# ready to install as share/icons/hicolor/<size>x<size>/apps/seringue.png.
function(seringue_icon_pngs out_var)
  set(outputs "")
  foreach(size IN ITEMS 16 32 48)
    set(png "${CMAKE_CURRENT_BINARY_DIR}/icons/${size}/seringue.png")
    _seringue_convert(--png "${png}" "${SERINGUE_ARTWORK_DIR}/seringue-${size}.xpm")
    list(APPEND outputs "${png}")
  endforeach()
  set(${out_var} "${outputs}" PARENT_SCOPE)
endfunction()

# The Windows icon, holding the 48, 32 and 16 px images.
function(seringue_icon_ico out_var)
  set(ico "${CMAKE_CURRENT_BINARY_DIR}/seringue.ico")
  _seringue_convert(--ico "${ico}"
    "${SERINGUE_ARTWORK_DIR}/seringue-48.xpm"
    "${SERINGUE_ARTWORK_DIR}/seringue-32.xpm"
    "${SERINGUE_ARTWORK_DIR}/seringue-16.xpm")
  set(${out_var} "${ico}" PARENT_SCOPE)
endfunction()

# The decorative picture as a 24-bit BMP for the Win32 resource script.
function(seringue_picture_bmp out_var)
  set(bmp "${CMAKE_CURRENT_BINARY_DIR}/seringue-picture.bmp")
  _seringue_convert(--bmp "${bmp}" "${SERINGUE_ARTWORK_DIR}/seringue-picture.xpm")
  set(${out_var} "${bmp}" PARENT_SCOPE)
endfunction()

# The converter's and the artwork's tests, run by ctest.  -B keeps Python
# from writing __pycache__ into the source tree.
function(seringue_add_tool_tests)
  _seringue_find_python()
  add_test(NAME xpm_convert_test
    COMMAND "${Python3_EXECUTABLE}" -B -m unittest -v xpm_convert_test
    WORKING_DIRECTORY "${SERINGUE_TOOL_TESTS_DIR}")
endfunction()
