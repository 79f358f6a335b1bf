# Tests of cmake/xpm_pixels.cmake, run as the build runs it: ImageMagick
# draws a fixture XPM as raw pixels, the script writes the header, and the
# header's words are compared with the fixture's colours written out by hand.
#
#   cmake -DIMAGEMAGICK=/usr/bin/convert -DSCRIPT=cmake/xpm_pixels.cmake
#         -DWORK=<scratch directory> -P xpm_pixels_test.cmake

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

include(${CMAKE_CURRENT_LIST_DIR}/check.cmake)

# An XPM of WIDTH x HEIGHT with "r" orange, "g" teal, "b" navy, " " None.
# The colours are asymmetric, so that a swapped or lost channel shows.
function(write_xpm name width height)
  set(rows "")
  foreach(row IN LISTS ARGN)
    string(APPEND rows "\"${row}\",\n")
  endforeach()
  file(WRITE "${WORK}/${name}.xpm" "/* XPM */
static const char* const ${name}[] = {
\"${width} ${height} 4 1\",
\"  c None\",
\"r c #FF8000\",
\"g c #20C040\",
\"b c #123456\",
${rows}};
")
endfunction()

# Draws IMAGE (a file, or a picture ImageMagick makes) as cmake/artwork.cmake
# does, into ${WORK}/NAME.size and NAME.rgba.
function(draw image name)
  execute_process(
    COMMAND "${IMAGEMAGICK}" "${image}" -format "%w %h"
            -write "info:${WORK}/${name}.size" -depth 8 "rgba:${WORK}/${name}.rgba"
    RESULT_VARIABLE drawn)
  if(NOT drawn EQUAL 0)
    message(FATAL_ERROR "ImageMagick could not draw ${image}")
  endif()
endfunction()

# Runs the script on what draw() made; RESULT gets its exit status, OUTPUT
# what it printed (on one line: CMake wraps its messages), and the header is
# ${WORK}/NAME.h.
function(write_header name result_var output_var)
  execute_process(
    COMMAND "${CMAKE_COMMAND}" -DNAME=${name} -DSOURCE=${name}.xpm
            "-DSIZE=${WORK}/${name}.size" "-DRGBA=${WORK}/${name}.rgba"
            "-DHEADER=${WORK}/${name}.h" -P "${SCRIPT}"
    RESULT_VARIABLE result
    ERROR_VARIABLE output)
  string(REGEX REPLACE "[ \n]+" " " output "${output}")
  set(${result_var} "${result}" PARENT_SCOPE)
  set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

# A drawing with transparency: each row one line, None as all zero.
write_xpm(tiny 3 2 "rg " "b r")
draw("${WORK}/tiny.xpm" tiny)
write_header(tiny result output)
check("a transparent drawing is written" result EQUAL 0)
file(READ "${WORK}/tiny.h" header)
string(FIND "${header}" "static constexpr int width = 3;" at)
check("its width is 3" NOT at EQUAL -1)
string(FIND "${header}" "static constexpr int height = 2;" at)
check("its height is 2" NOT at EQUAL -1)
string(FIND "${header}" "static constexpr bool opaque = false;" at)
check("it is not opaque" NOT at EQUAL -1)
string(FIND "${header}" "pixels[3 * 2] = {
    0xffff8000u, 0xff20c040u, 0x00000000u,
    0xff123456u, 0x00000000u, 0xffff8000u};" at)
check("its pixels are 0xAARRGGBB words, one row a line" NOT at EQUAL -1)
string(FIND "${header}" "struct tiny {" at)
check("its struct is named as asked" NOT at EQUAL -1)

# An opaque drawing says so: the program then draws it without blending.
write_xpm(opaque 2 1 "gb")
draw("${WORK}/opaque.xpm" opaque)
write_header(opaque result output)
file(READ "${WORK}/opaque.h" header)
string(FIND "${header}" "static constexpr bool opaque = true;" at)
check("an opaque drawing is opaque" result EQUAL 0 AND NOT at EQUAL -1)
string(FIND "${header}" "0xff20c040u, 0xff123456u}" at)
check("its pixels are its colours" NOT at EQUAL -1)

# Half alpha cannot be premultiplied by clearing a colour: refused.
draw("xc:rgba(255,128,0,0.5)" half)
write_header(half result output)
check("a partly transparent pixel is refused" NOT result EQUAL 0)
string(FIND "${output}" "partly transparent pixel 0x80" at)
check("the refusal names the pixel" NOT at EQUAL -1)

# Pixels that do not make the size: refused, no header written.
write_xpm(short 3 2 "rg " "b r")
draw("${WORK}/short.xpm" short)
file(WRITE "${WORK}/short.size" "4 2")
write_header(short result output)
check("pixels short of the size are refused" NOT result EQUAL 0)
string(FIND "${output}" "24 bytes, not the 4 of each of 4 x 2 pixels" at)
check("the refusal counts the bytes" NOT at EQUAL -1)
check("no header is written" NOT EXISTS ${WORK}/short.h)
