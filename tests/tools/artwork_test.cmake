# Tests of an image the build made, run by ctest as cmake/artwork.cmake
# adds them:
#
#   cmake -DCHECK=theme_icon -DIMAGE=<build>/src/icons/48x48/seringue.png
#         -DIMAGEMAGICK=/usr/bin/convert -DWORK=<scratch directory>
#         -P artwork_test.cmake
#
# CHECK is one of:
#   theme_icon     a PNG of the hicolor theme, in a folder named <size>x<size>
#                  as the theme's are: that size, an alpha channel, a jar on
#                  clear corners (needs IMAGEMAGICK)
#   scalable_icon  the SVG of the theme's scalable folder: a square viewBox,
#                  and drawn by librsvg at a size the build makes none of, a
#                  theme icon of that size (needs RSVG_CONVERT and IMAGEMAGICK)
#   windows_icon   the ICO: the sizes Windows is given, the largest with
#                  alpha (needs ICOTOOL)
#   picture_bmp    the Win32 picture: 95 x 40 px, 24-bit, with the 40-byte
#                  header every Windows reads

foreach(variable IN ITEMS CHECK IMAGE WORK)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "artwork_test.cmake: -D${variable}=... is missing")
  endif()
endforeach()
if(NOT EXISTS "${IMAGE}")
  message(FATAL_ERROR "${IMAGE} is missing: build first")
endif()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

include(${CMAKE_CURRENT_LIST_DIR}/check.cmake)

# The COUNT bytes at OFFSET of FILE as an unsigned number, stored little
# endian (LITTLE) or big endian (BIG).
function(read_number file offset count order out_var)
  file(READ "${file}" hex OFFSET ${offset} LIMIT ${count} HEX)
  if(order STREQUAL "LITTLE")
    string(REGEX MATCHALL ".." bytes "${hex}")
    list(REVERSE bytes)
    list(JOIN bytes "" hex)
  endif()
  math(EXPR number "0x0${hex}")
  set(${out_var} ${number} PARENT_SCOPE)
endfunction()

# What TOOL prints when it runs with the arguments after OUTPUT_VAR; a tool
# that fails ends the test.
function(run_tool output_var tool)
  execute_process(COMMAND "${tool}" ${ARGN}
    RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE errors)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${tool} ${ARGN} failed (${result}): ${errors}")
  endif()
  set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

function(check_theme_icon png)
  cmake_path(GET png PARENT_PATH folder)
  cmake_path(GET folder FILENAME folder)
  if(NOT folder MATCHES "^([0-9]+)x([0-9]+)$")
    message(FATAL_ERROR "${png}: its folder ${folder} names no icon size")
  endif()
  set(size_named "${CMAKE_MATCH_1} x ${CMAKE_MATCH_2}")

  file(READ "${png}" signature LIMIT 16 HEX)
  check("${folder}: a PNG file" signature STREQUAL "89504e470d0a1a0a0000000d49484452")
  read_number("${png}" 16 4 BIG width)
  read_number("${png}" 20 4 BIG height)
  check("${folder}: ${width} x ${height} px, the size of its folder"
        "${width} x ${height}" STREQUAL size_named)
  # Colour types 4 (grey and alpha) and 6 (RGB and alpha) carry alpha.
  read_number("${png}" 25 1 BIG colour_type)
  check("${folder}: colour type ${colour_type}, with an alpha channel"
        colour_type EQUAL 4 OR colour_type EQUAL 6)

  # The jar stands in the middle, on a clear background: a picture flattened
  # onto a colour, or one drawn blank, fails.
  run_tool(alphas "${IMAGEMAGICK}" "${png}" -format
    "%[fx:p{0,0}.a] %[fx:p{w-1,0}.a] %[fx:p{0,h-1}.a] %[fx:p{w-1,h-1}.a] %[fx:p{w/2,h/2}.a]"
    info:)
  check("${folder}: the corners clear, the middle opaque (alphas ${alphas})"
        alphas STREQUAL "0 0 0 0 1")
endfunction()

function(check_scalable_icon svg)
  file(READ "${svg}" text)
  string(REGEX MATCH "<svg[^>]*>" root "${text}")
  set(number "-?[0-9.]+")
  string(REGEX MATCH "viewBox=\"(${number}[ ,]+${number}[ ,]+(${number})[ ,]+(${number}))\""
         matched "${root}")
  set(view_box "${CMAKE_MATCH_1}")
  set(view_width "${CMAKE_MATCH_2}")
  set(view_height "${CMAKE_MATCH_3}")
  check("the SVG has a square viewBox (it has \"${view_box}\")"
        matched AND view_width STREQUAL view_height)

  # At 96 px, a size the build makes no PNG of, a desktop draws the SVG.
  set(png "${WORK}/96x96/seringue.png")
  file(MAKE_DIRECTORY "${WORK}/96x96")
  run_tool(ignored "${RSVG_CONVERT}" --width 96 --height 96 --output "${png}" "${svg}")
  check_theme_icon("${png}")
endfunction()

function(check_windows_icon ico)
  run_tool(listing "${ICOTOOL}" --list "${ico}")
  string(REGEX MATCHALL "--width=[0-9]+ --height=[0-9]+ --bit-depth=[0-9]+"
         entries "${listing}")
  set(sizes "")
  foreach(entry IN LISTS entries)
    string(REGEX REPLACE "--width=([0-9]+) --height=([0-9]+).*" "\\1x\\2" size "${entry}")
    list(APPEND sizes ${size})
    if(size STREQUAL "256x256")
      string(REGEX REPLACE ".*--bit-depth=" "" large_depth "${entry}")
    endif()
  endforeach()
  list(SORT sizes COMPARE NATURAL)
  list(JOIN sizes " " sizes)
  check("the icon holds 16, 32, 48 and 256 px, once each (it holds ${sizes})"
        sizes STREQUAL "16x16 32x32 48x48 256x256")
  check("its 256 px image has 32 bits a pixel, alpha included"
        large_depth STREQUAL "32")
endfunction()

function(check_picture_bmp bmp)
  file(READ "${bmp}" magic LIMIT 2)
  check("a BMP file" magic STREQUAL "BM")
  file(SIZE "${bmp}" file_size)
  read_number("${bmp}" 2 4 LITTLE size_stored)
  check("the size it states, ${size_stored} bytes, is its own, ${file_size}"
        size_stored EQUAL file_size)
  read_number("${bmp}" 10 4 LITTLE pixels_at)
  read_number("${bmp}" 14 4 LITTLE header_size)
  check("a 40-byte header (it has ${header_size}), the pixels right after it"
        header_size EQUAL 40 AND pixels_at EQUAL 54)
  read_number("${bmp}" 18 4 LITTLE width)
  read_number("${bmp}" 22 4 LITTLE height)
  check("95 x 40 px, bottom row first (it is ${width} x ${height})"
        width EQUAL 95 AND height EQUAL 40)
  read_number("${bmp}" 26 2 LITTLE planes)
  read_number("${bmp}" 28 2 LITTLE bits)
  read_number("${bmp}" 30 4 LITTLE compression)
  check("24 bits a pixel, uncompressed (it has ${bits}, compression ${compression})"
        planes EQUAL 1 AND bits EQUAL 24 AND compression EQUAL 0)
  # Rows of 95 x 3 bytes padded to 288.
  check("the file holds the header and 40 rows of 288 bytes"
        file_size EQUAL 11574)
endfunction()

if(CHECK STREQUAL "theme_icon")
  check_theme_icon("${IMAGE}")
elseif(CHECK STREQUAL "scalable_icon")
  check_scalable_icon("${IMAGE}")
elseif(CHECK STREQUAL "windows_icon")
  check_windows_icon("${IMAGE}")
elseif(CHECK STREQUAL "picture_bmp")
  check_picture_bmp("${IMAGE}")
else()
  message(FATAL_ERROR "artwork_test.cmake: no check named ${CHECK}")
endif()
