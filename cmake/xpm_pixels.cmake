# Writes one drawing's pixels as a C++ header, from what ImageMagick made of
# its XPM source: the raw "rgba:" bytes and the "%w %h" size.
#
#   cmake -DNAME=seringue_48_pixels -DSOURCE=seringue-48.xpm
#         -DSIZE=seringue-48.size -DRGBA=seringue-48.rgba
#         -DHEADER=seringue_48_pixels.h -P xpm_pixels.cmake
#
# The header holds a struct NAME with the width, the height, whether every
# pixel is opaque, and the pixels row by row from the top as premultiplied
# 0xAARRGGBB words: the layout of QImage::Format_ARGB32_Premultiplied, and of
# Format_RGB32 for an opaque drawing, so that the program shows them as they
# lie in its read-only data.  The words are numbers, not bytes: they read the
# same on either byte order.

foreach(variable IN ITEMS NAME SOURCE SIZE RGBA HEADER)
  if(NOT DEFINED ${variable})
    message(FATAL_ERROR "xpm_pixels.cmake: -D${variable}=... is missing")
  endif()
endforeach()

file(READ "${SIZE}" size)
if(NOT size MATCHES "^([0-9]+) ([0-9]+)$")
  message(FATAL_ERROR "${SIZE}: \"${size}\" is not \"width height\"")
endif()
set(width ${CMAKE_MATCH_1})
set(height ${CMAKE_MATCH_2})

file(READ "${RGBA}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR expected "${width} * ${height} * 8")
if(NOT digits EQUAL expected)
  math(EXPR bytes "${digits} / 2")
  message(FATAL_ERROR
    "${RGBA}: ${bytes} bytes, not the 4 of each of ${width} x ${height} pixels")
endif()

# R, G, B, A bytes become one 0xAARRGGBB word.
string(REGEX REPLACE "(..)(..)(..)(..)" "0x\\4\\1\\2\\3u, " words "${hex}")

# An XPM pixel is a colour or "None": whole or no alpha.  Premultiplying then
# only clears the colour of the transparent ones; a partly transparent pixel
# would need more, and means the input was not an XPM drawing.
if(words MATCHES "0x(0[1-9a-f]|[1-9a-e][0-9a-f]|f[0-9a-e])[0-9a-f]+u")
  message(FATAL_ERROR
    "${SOURCE}: partly transparent pixel ${CMAKE_MATCH_0}; an XPM drawing has none")
endif()
string(REGEX REPLACE "0x00[0-9a-f]+u" "0x00000000u" words "${words}")
if(words MATCHES "0x00")
  set(opaque false)
else()
  set(opaque true)
endif()

# One line per row of the drawing.
string(REPEAT "0x[0-9a-f]+u, " ${width} row)
string(REGEX REPLACE "(${row})" "\n    \\1" rows "${words}")
string(REGEX REPLACE " \n" "\n" rows "${rows}")
string(REGEX REPLACE ", $" "" rows "${rows}")

file(WRITE "${HEADER}" "\
// Made at build time from ${SOURCE} by ImageMagick and cmake/xpm_pixels.cmake.
#pragma once

#include <cstdint>

namespace seringue::artwork {

struct ${NAME} {
  static constexpr int width = ${width};
  static constexpr int height = ${height};
  static constexpr bool opaque = ${opaque};
  // Premultiplied 0xAARRGGBB, row by row from the top.
  static constexpr std::uint32_t pixels[${width} * ${height}] = {${rows}};
};

}  // namespace seringue::artwork
")
