# Build rules for seringue's artwork.
#
# The XPM files in assets/ are the only source of the images: the rules below
# derive from them the Qt shell's pixel headers (with ImageMagick and
# cmake/xpm_pixels.cmake), and the PNG theme icons, the Windows icon and the
# Win32 picture (with tools/xpm_convert.py).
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
set(SERINGUE_XPM_PIXELS "${_seringue_root}/cmake/xpm_pixels.cmake"
  CACHE INTERNAL "Writer of a drawing's pixels as a C++ header")
set(SERINGUE_TOOL_TESTS_DIR "${_seringue_root}/tests/tools"
  CACHE INTERNAL "Directory of the tests of the build tools")
unset(_seringue_root)

# Python3_EXECUTABLE is an ordinary variable, so it is looked up in the
# caller's scope: the functions work from any directory, whichever one
# included this module.  Repeated look-ups are answered from the cache.
macro(_seringue_find_python)
  find_package(Python3 COMPONENTS Interpreter REQUIRED)
endmacro()

# ImageMagick, looked up at the first need and then kept in the cache.
function(_seringue_find_imagemagick)
  find_program(SERINGUE_IMAGEMAGICK NAMES magick convert REQUIRED
    DOC "ImageMagick, which draws the XPM artwork as raw pixels")
endfunction()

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

# The drawings as the Qt shell shows them: for each XPM NAME given, the
# header <NAME>_pixels.h (dashes become underscores) holding the struct
# seringue::artwork::<NAME>_pixels, added to TARGET with its directory.  The
# program then starts without reading an image format.
function(seringue_pixel_headers target)
  _seringue_find_imagemagick()
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/artwork")
  foreach(name IN LISTS ARGN)
    string(REPLACE "-" "_" struct "${name}_pixels")
    set(xpm "${SERINGUE_ARTWORK_DIR}/${name}.xpm")
    set(size "${dir}/${name}.size")
    set(rgba "${dir}/${name}.rgba")
    set(header "${dir}/${struct}.h")
    add_custom_command(
      OUTPUT "${header}"
      BYPRODUCTS "${size}" "${rgba}"
      COMMAND "${CMAKE_COMMAND}" -E make_directory "${dir}"
      COMMAND "${SERINGUE_IMAGEMAGICK}" "${xpm}" -format "%w %h"
              -write "info:${size}" -depth 8 "rgba:${rgba}"
      COMMAND "${CMAKE_COMMAND}" -DNAME=${struct} -DSOURCE=${name}.xpm
              "-DSIZE=${size}" "-DRGBA=${rgba}" "-DHEADER=${header}"
              -P "${SERINGUE_XPM_PIXELS}"
      DEPENDS "${xpm}" "${SERINGUE_XPM_PIXELS}"
      COMMENT "Drawing the pixels of ${name}.xpm"
      VERBATIM)
    target_sources(${target} PRIVATE "${header}")
  endforeach()
  target_include_directories(${target} PRIVATE "${dir}")
endfunction()

# The converters' and the artwork's tests, run by ctest.  -B keeps Python
# from writing __pycache__ into the source tree; the pixel headers' test
# needs ImageMagick, as only the Qt shell's build does.
function(seringue_add_tool_tests)
  _seringue_find_python()
  add_test(NAME xpm_convert_test
    COMMAND "${Python3_EXECUTABLE}" -B -m unittest -v xpm_convert_test
    WORKING_DIRECTORY "${SERINGUE_TOOL_TESTS_DIR}")
  if(SERINGUE_BUILD_QT_SHELL)
    _seringue_find_imagemagick()
    add_test(NAME xpm_pixels_test
      COMMAND "${CMAKE_COMMAND}" "-DIMAGEMAGICK=${SERINGUE_IMAGEMAGICK}"
              "-DSCRIPT=${SERINGUE_XPM_PIXELS}"
              "-DWORK=${CMAKE_CURRENT_BINARY_DIR}/xpm_pixels_test"
              -P "${SERINGUE_TOOL_TESTS_DIR}/xpm_pixels_test.cmake")
  endif()
endfunction()
