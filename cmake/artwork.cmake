# Build rules for seringue's artwork.
#
# assets/ holds the only sources of the images: the 16, 32 and 48 px icons
# and the window's picture as XPM pixel art (assets/draw_artwork.py writes
# them), and the icon from 64 px up as a hand-drawn SVG.  Standard tools make
# everything else from them: ImageMagick the PNG icons of the small sizes,
# the Win32 picture's BMP and the Qt shell's pixel headers (with
# cmake/xpm_pixels.cmake); rsvg-convert the PNG icons of the large sizes;
# icotool, of icoutils, the Windows icon from those PNGs.
#
# Each seringue_* function adds custom commands and returns their outputs;
# the caller makes a target depend on them, in the same directory, e.g.
#
#   seringue_icon_pngs(icon_pngs)
#   add_custom_target(seringue_icons ALL DEPENDS ${icon_pngs})
#
# The functions also record what they make in global properties, which
# seringue_add_tool_tests() reads to test the images the build made.

include_guard(GLOBAL)

# Captured now: inside a function CMAKE_CURRENT_LIST_DIR is the caller's.
cmake_path(GET CMAKE_CURRENT_LIST_DIR PARENT_PATH _seringue_root)
set(SERINGUE_ARTWORK_DIR "${_seringue_root}/assets"
  CACHE INTERNAL "Directory of seringue's artwork sources")
set(SERINGUE_XPM_PIXELS "${_seringue_root}/cmake/xpm_pixels.cmake"
  CACHE INTERNAL "Writer of a drawing's pixels as a C++ header")
set(SERINGUE_TOOL_TESTS_DIR "${_seringue_root}/tests/tools"
  CACHE INTERNAL "Directory of the tests of the build tools")
unset(_seringue_root)

# Each tool is looked up at its first need and then kept in the cache, so a
# build that makes no image needs none of them.
function(_seringue_find_imagemagick)
  find_program(SERINGUE_IMAGEMAGICK NAMES magick convert REQUIRED
    DOC "ImageMagick, which draws the XPM artwork as PNG, BMP and raw pixels")
endfunction()

function(_seringue_find_rsvg_convert)
  find_program(SERINGUE_RSVG_CONVERT NAMES rsvg-convert REQUIRED
    DOC "rsvg-convert, of librsvg, which draws the SVG icon as PNG")
endfunction()

function(_seringue_find_icotool)
  find_program(SERINGUE_ICOTOOL NAMES icotool REQUIRED
    DOC "icotool, of icoutils, which gathers PNG icons into a Windows icon")
endfunction()

# One image: OUTPUT made from the files INPUTS by the command line COMMAND.
function(_seringue_draw output)
  cmake_parse_arguments(ARG "" "" "INPUTS;COMMAND" ${ARGN})
  cmake_path(GET output PARENT_PATH output_dir)
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${output_dir}"
    COMMAND ${ARG_COMMAND}
    DEPENDS ${ARG_INPUTS}
    COMMENT "Drawing ${output}"
    VERBATIM)
endfunction()

# PNG from an XPM drawing, as 8-bit RGBA: the XPM's "None" is the PNG's
# transparent. -strip leaves out the time stamps, so that the same drawing
# always makes the same file; it is compressed as tightly as ImageMagick
# can, each row's filter chosen for it, as a web page fetches its images
# before its form is whole.
function(_seringue_png_of_xpm xpm png)
  _seringue_find_imagemagick()
  _seringue_draw("${png}" INPUTS "${xpm}"
    COMMAND "${SERINGUE_IMAGEMAGICK}" "${xpm}" -strip
            -define png:compression-level=9 -define png:compression-filter=5
            -define png:compression-strategy=0 "PNG32:${png}")
endfunction()

# PNG from the XPM drawing of that size.
function(_seringue_png_from_xpm size png)
  _seringue_png_of_xpm("${SERINGUE_ARTWORK_DIR}/seringue-${size}.xpm" "${png}")
endfunction()

# PNG of SIZE x SIZE px from the SVG icon.
function(_seringue_png_from_svg size png)
  _seringue_find_rsvg_convert()
  set(svg "${SERINGUE_ARTWORK_DIR}/seringue.svg")
  _seringue_draw("${png}" INPUTS "${svg}"
    COMMAND "${SERINGUE_RSVG_CONVERT}" --width ${size} --height ${size}
            --output "${png}" "${svg}")
endfunction()

# The icon at SIZE px, from whichever source draws that size.
function(_seringue_icon_png size png)
  if(size LESS_EQUAL 48)
    _seringue_png_from_xpm(${size} "${png}")
  else()
    _seringue_png_from_svg(${size} "${png}")
  endif()
endfunction()

# The theme icons at SIZES: icons/<size>x<size>/seringue.png, the folder
# being the one of share/icons/hicolor they install into.
function(_seringue_theme_pngs out_var)
  set(outputs "")
  foreach(size IN LISTS ARGN)
    set(png "${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}/seringue.png")
    _seringue_icon_png(${size} "${png}")
    list(APPEND outputs "${png}")
  endforeach()
  set_property(GLOBAL APPEND PROPERTY SERINGUE_THEME_ICONS ${outputs})
  set(${out_var} "${outputs}" PARENT_SCOPE)
endfunction()

# The hicolor theme icons drawn as pixel art: 16, 32 and 48 px.
function(seringue_icon_pngs out_var)
  _seringue_theme_pngs(outputs 16 32 48)
  set(${out_var} "${outputs}" PARENT_SCOPE)
endfunction()

# The hicolor theme icons drawn from the SVG: the PNGs at 64, 128 and
# 256 px, and the SVG itself as icons/scalable/seringue.svg for the theme's
# scalable folder.
function(seringue_large_icons out_var)
  _seringue_theme_pngs(outputs 64 128 256)
  set(source "${SERINGUE_ARTWORK_DIR}/seringue.svg")
  set(svg "${CMAKE_CURRENT_BINARY_DIR}/icons/scalable/seringue.svg")
  _seringue_draw("${svg}" INPUTS "${source}"
    COMMAND "${CMAKE_COMMAND}" -E copy "${source}" "${svg}")
  set_property(GLOBAL APPEND PROPERTY SERINGUE_SCALABLE_ICONS "${svg}")
  set(${out_var} "${outputs};${svg}" PARENT_SCOPE)
endfunction()

# The Windows icon: the 48, 32 and 16 px pixel art, which icotool stores as
# bitmaps of as few colours as they use, then the 256 px image for Explorer,
# the Start menu and the installers, stored as PNG as Windows Vista and later
# read it (a bitmap that size would weigh 256 kB).  The PNG comes last, so
# that a reader that knows only bitmaps finds one first.
function(seringue_icon_ico out_var)
  _seringue_find_icotool()
  set(dir "${CMAKE_CURRENT_BINARY_DIR}/seringue-ico")
  set(small_pngs "")
  foreach(size IN ITEMS 48 32 16)
    _seringue_icon_png(${size} "${dir}/${size}.png")
    list(APPEND small_pngs "${dir}/${size}.png")
  endforeach()
  set(large_png "${dir}/256.png")
  _seringue_icon_png(256 "${large_png}")
  set(ico "${CMAKE_CURRENT_BINARY_DIR}/seringue.ico")
  _seringue_draw("${ico}" INPUTS ${small_pngs} "${large_png}"
    COMMAND "${SERINGUE_ICOTOOL}" --create --output "${ico}" ${small_pngs}
            "--raw=${large_png}")
  set_property(GLOBAL APPEND PROPERTY SERINGUE_WINDOWS_ICONS "${ico}")
  set(${out_var} "${ico}" PARENT_SCOPE)
endfunction()

# The decorative picture as a 24-bit BMP with the plain 40-byte header, for
# the Win32 resource script.  A BMP has no alpha: a transparent pixel would
# show white, as the window's background under it.
function(seringue_picture_bmp out_var)
  _seringue_find_imagemagick()
  set(xpm "${SERINGUE_ARTWORK_DIR}/seringue-picture.xpm")
  set(bmp "${CMAKE_CURRENT_BINARY_DIR}/seringue-picture.bmp")
  _seringue_draw("${bmp}" INPUTS "${xpm}"
    COMMAND "${SERINGUE_IMAGEMAGICK}" "${xpm}" -background white
            -alpha remove -type TrueColor "BMP3:${bmp}")
  set_property(GLOBAL APPEND PROPERTY SERINGUE_PICTURE_BMPS "${bmp}")
  set(${out_var} "${bmp}" PARENT_SCOPE)
endfunction()

# The web page's images, into DIR: the tab's icons at 16 and 32 px (the
# pixel art), the home-screen icons at 192 and 512 px and the SVG, and the
# window's picture as PNG, whose transparent pixels show the window's face.
function(seringue_site_artwork out_var dir)
  set(outputs "")
  foreach(size 16 32)
    _seringue_png_from_xpm(${size} "${dir}/icons/seringue-${size}.png")
    list(APPEND outputs "${dir}/icons/seringue-${size}.png")
  endforeach()
  foreach(size 192 512)
    _seringue_png_from_svg(${size} "${dir}/icons/seringue-${size}.png")
    list(APPEND outputs "${dir}/icons/seringue-${size}.png")
  endforeach()
  set(source "${SERINGUE_ARTWORK_DIR}/seringue.svg")
  _seringue_draw("${dir}/icons/seringue.svg" INPUTS "${source}"
    COMMAND "${CMAKE_COMMAND}" -E copy "${source}" "${dir}/icons/seringue.svg")
  _seringue_png_of_xpm("${SERINGUE_ARTWORK_DIR}/seringue-picture.xpm" "${dir}/picture.png")
  list(APPEND outputs "${dir}/icons/seringue.svg" "${dir}/picture.png")
  set(${out_var} "${outputs}" PARENT_SCOPE)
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

# One test of tests/tools/artwork_test.cmake: CHECK run on IMAGE, with the
# tools it needs given after them as -DNAME=path.  Each test has a scratch
# directory of its own.
function(_seringue_add_artwork_test name check image)
  add_test(NAME ${name}
    COMMAND "${CMAKE_COMMAND}" "-DCHECK=${check}" "-DIMAGE=${image}" ${ARGN}
            "-DWORK=${CMAKE_CURRENT_BINARY_DIR}/${name}"
            -P "${SERINGUE_TOOL_TESTS_DIR}/artwork_test.cmake")
  set_tests_properties(${name} PROPERTIES LABELS artwork)
endfunction()

# The tests of the images this build made (the functions above recorded
# them), and of the pixel headers' writer, which needs ImageMagick as only
# the Qt shell's build does.  Called after the directories that make the
# images.
function(seringue_add_tool_tests)
  get_property(theme_icons GLOBAL PROPERTY SERINGUE_THEME_ICONS)
  foreach(png IN LISTS theme_icons)
    _seringue_find_imagemagick()
    cmake_path(GET png PARENT_PATH folder)
    cmake_path(GET folder FILENAME folder)
    _seringue_add_artwork_test(artwork_theme_icon_${folder} theme_icon "${png}"
      "-DIMAGEMAGICK=${SERINGUE_IMAGEMAGICK}")
  endforeach()
  get_property(scalable_icons GLOBAL PROPERTY SERINGUE_SCALABLE_ICONS)
  foreach(svg IN LISTS scalable_icons)
    _seringue_find_imagemagick()
    _seringue_find_rsvg_convert()
    _seringue_add_artwork_test(artwork_scalable_icon scalable_icon "${svg}"
      "-DIMAGEMAGICK=${SERINGUE_IMAGEMAGICK}"
      "-DRSVG_CONVERT=${SERINGUE_RSVG_CONVERT}")
  endforeach()
  get_property(windows_icons GLOBAL PROPERTY SERINGUE_WINDOWS_ICONS)
  foreach(ico IN LISTS windows_icons)
    _seringue_find_icotool()
    _seringue_add_artwork_test(artwork_windows_icon windows_icon "${ico}"
      "-DICOTOOL=${SERINGUE_ICOTOOL}")
  endforeach()
  get_property(pictures GLOBAL PROPERTY SERINGUE_PICTURE_BMPS)
  foreach(bmp IN LISTS pictures)
    _seringue_add_artwork_test(artwork_picture_bmp picture_bmp "${bmp}")
  endforeach()
  if(SERINGUE_BUILD_QT_SHELL)
    _seringue_find_imagemagick()
    add_test(NAME xpm_pixels_test
      COMMAND "${CMAKE_COMMAND}" "-DIMAGEMAGICK=${SERINGUE_IMAGEMAGICK}"
              "-DSCRIPT=${SERINGUE_XPM_PIXELS}"
              "-DWORK=${CMAKE_CURRENT_BINARY_DIR}/xpm_pixels_test"
              -P "${SERINGUE_TOOL_TESTS_DIR}/xpm_pixels_test.cmake")
  endif()
endfunction()
