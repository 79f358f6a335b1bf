# Names the files of the site in SITE that change with a release after their
# content, then writes SITE/sw.js from TEMPLATE, the list of what the page
# needs offline:
#
#   cmake -DSITE=DIR -DTEMPLATE=sw.js.in -P site_names.cmake
#
# seringue.css becomes seringue.<digest>.css, and every page, script and
# style of the site that names it is rewritten to the new name. A browser
# may then keep such a file for ever, and the worker take it from the
# browser's cache: a new release is new names. A file that names another is
# named after it, so that its digest covers the name it holds. Run again on
# a site already named, after an edit, it names the edited files afresh.
cmake_minimum_required(VERSION 3.25)

# Named after their content, at the top of the site.
set(digest_named seringue-core.wasm seringue-core.js seringue.js seringue-guard.js
  seringue.css picture.png)
# Named the same in every release, as a browser or an installed app asks for
# them: fetched afresh for each release. The site's root stands for
# index.html; the larger icons serve only to install the app, which needs
# the network anyway.
set(fresh_named manifest.webmanifest icons/seringue-16.png icons/seringue-32.png)
# The files that may name others.
set(text_extensions .html .js .css .webmanifest)

function(regex_quote out_var text)
  string(REGEX REPLACE "([][.+*?^$()|\\\\])" "\\\\\\1" quoted "${text}")
  set(${out_var} "${quoted}" PARENT_SCOPE)
endfunction()

# A name as a whole word of a text: not part of a longer file name.
function(name_pattern out_var name)
  regex_quote(quoted "${name}")
  set(${out_var} "([^A-Za-z0-9_.-])${quoted}([^A-Za-z0-9_-])" PARENT_SCOPE)
endfunction()

# The file's name in SITE now: PLAIN as built, or PLAIN with a digest from
# an earlier naming.
function(current_name out_var plain)
  if(EXISTS "${SITE}/${plain}")
    set(${out_var} "${plain}" PARENT_SCOPE)
    return()
  endif()
  get_filename_component(stem "${plain}" NAME_WLE)
  get_filename_component(extension "${plain}" LAST_EXT)
  regex_quote(stem_pattern "${stem}")
  regex_quote(extension_pattern "${extension}")
  file(GLOB candidates RELATIVE "${SITE}" "${SITE}/${stem}.*${extension}")
  list(FILTER candidates INCLUDE REGEX "^${stem_pattern}\\.[0-9a-f]+${extension_pattern}$")
  list(LENGTH candidates count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "${SITE}: ${count} files for ${plain}: ${candidates}")
  endif()
  set(${out_var} "${candidates}" PARENT_SCOPE)
endfunction()

function(is_text out_var name)
  get_filename_component(extension "${name}" LAST_EXT)
  if(extension IN_LIST text_extensions)
    set(${out_var} TRUE PARENT_SCOPE)
  else()
    set(${out_var} FALSE PARENT_SCOPE)
  endif()
endfunction()

function(names_file out_var text name)
  name_pattern(pattern "${name}")
  if(text MATCHES "${pattern}")
    set(${out_var} TRUE PARENT_SCOPE)
  else()
    set(${out_var} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Every text file of the site that names OLD names NEW instead. Replaced
# until none is left: two names side by side share the character between.
function(rename_references old new)
  name_pattern(pattern "${old}")
  file(GLOB_RECURSE files "${SITE}/*")
  foreach(file IN LISTS files)
    is_text(text "${file}")
    if(NOT text)
      continue()
    endif()
    file(READ "${file}" content)
    set(renamed "${content}")
    while(renamed MATCHES "${pattern}")
      string(REGEX REPLACE "${pattern}" "\\1${new}\\2" renamed "${renamed}")
    endwhile()
    if(NOT renamed STREQUAL content)
      file(WRITE "${file}" "${renamed}")
    endif()
  endforeach()
endfunction()

function(name_after_digest out_var current plain)
  file(SHA256 "${SITE}/${current}" digest)
  string(SUBSTRING "${digest}" 0 16 digest)
  get_filename_component(stem "${plain}" NAME_WLE)
  get_filename_component(extension "${plain}" LAST_EXT)
  set(new "${stem}.${digest}${extension}")
  if(NOT new STREQUAL current)
    file(RENAME "${SITE}/${current}" "${SITE}/${new}")
    rename_references("${current}" "${new}")
  endif()
  set(${out_var} "${new}" PARENT_SCOPE)
endfunction()

# Names each file once the files it names have their final names.
function(name_all_after_digest out_var)
  set(pending "")
  foreach(plain IN LISTS digest_named)
    current_name(current "${plain}")
    list(APPEND pending "${plain}=${current}")
  endforeach()
  set(named "")
  while(pending)
    set(left "")
    foreach(entry IN LISTS pending)
      string(REPLACE "=" ";" pair "${entry}")
      list(GET pair 0 plain)
      list(GET pair 1 current)
      set(waits FALSE)
      is_text(text "${current}")
      if(text)
        file(READ "${SITE}/${current}" content)
        foreach(other IN LISTS pending)
          string(REGEX REPLACE "^.*=" "" other_current "${other}")
          if(NOT other_current STREQUAL current)
            names_file(found "${content}" "${other_current}")
            if(found)
              set(waits TRUE)
            endif()
          endif()
        endforeach()
      endif()
      if(waits)
        list(APPEND left "${entry}")
      else()
        name_after_digest(new "${current}" "${plain}")
        list(APPEND named "${new}")
      endif()
    endforeach()
    if(left STREQUAL pending)
      message(FATAL_ERROR "${SITE}: these files name one another: ${pending}")
    endif()
    set(pending "${left}")
  endwhile()
  list(SORT named)
  set(${out_var} "${named}" PARENT_SCOPE)
endfunction()

# Each file as the worker asks for it; ROOT the site's own address first.
function(entries out_var)
  set(lines "")
  if(ARGV1 STREQUAL "ROOT")
    list(POP_FRONT ARGN)
    list(APPEND lines "  './',")
  endif()
  foreach(name IN LISTS ARGN)
    list(APPEND lines "  './${name}',")
  endforeach()
  list(JOIN lines "\n" joined)
  set(${out_var} "${joined}" PARENT_SCOPE)
endfunction()

get_filename_component(SITE "${SITE}" ABSOLUTE)
if(NOT EXISTS "${SITE}/index.html")
  message(FATAL_ERROR "${SITE} holds no index.html")
endif()
foreach(name IN LISTS fresh_named)
  if(NOT EXISTS "${SITE}/${name}")
    message(FATAL_ERROR "${SITE} holds no ${name}")
  endif()
endforeach()

name_all_after_digest(named)
entries(SERINGUE_FRESH_FILES ROOT ${fresh_named})
entries(SERINGUE_DIGEST_NAMED_FILES ${named})

# The cache's name: a digest of every file kept, so that each release
# installs afresh.
set(contents "")
foreach(name IN ITEMS index.html ${fresh_named} ${named})
  file(SHA256 "${SITE}/${name}" digest)
  string(APPEND contents "${name} ${digest}\n")
endforeach()
string(SHA256 SERINGUE_SITE_DIGEST "${contents}")
string(SUBSTRING "${SERINGUE_SITE_DIGEST}" 0 16 SERINGUE_SITE_DIGEST)
configure_file("${TEMPLATE}" "${SITE}/sw.js" @ONLY)
