# Writes SITE/sw.js from TEMPLATE: FILES (paths under SITE) become the list
# the worker keeps, with the site's root standing for index.html, and their
# digest names the worker's cache.
cmake_minimum_required(VERSION 3.25)

list(SORT FILES)
set(entries "  './',")
set(contents "")
foreach(file IN LISTS FILES)
  file(RELATIVE_PATH relative "${SITE}" "${file}")
  string(APPEND entries "\n  './${relative}',")
  file(SHA256 "${file}" digest)
  string(APPEND contents "${relative} ${digest}\n")
endforeach()
string(SHA256 SERINGUE_SITE_DIGEST "${contents}")
string(SUBSTRING "${SERINGUE_SITE_DIGEST}" 0 16 SERINGUE_SITE_DIGEST)
set(SERINGUE_SITE_FILES "${entries}")
configure_file("${TEMPLATE}" "${SITE}/sw.js" @ONLY)
