# The web page's release file: its listing, then the site unpacked from it
# as an intranet would serve it, worked in headless Chromium by the page's
# own tests: the worked example, and the same with the network cut after one
# visit.
set(web_test ${CMAKE_CURRENT_SOURCE_DIR}/web_test.sh)
set(web_zip ${SERINGUE_DIST_DIR}/seringue-${SERINGUE_VERSION}-web.zip)
set(web_unpacked ${CMAKE_CURRENT_BINARY_DIR}/web)
set(web_site ${web_unpacked}/seringue-${SERINGUE_VERSION}-web)
set(browser_tests ${SERINGUE_SOURCE_DIR}/tests/web)
find_program(SERINGUE_NODE node REQUIRED)

add_test(NAME web.zip.contents
  COMMAND ${web_test} contents ${web_zip} ${SERINGUE_VERSION})
add_test(NAME web.zip.unpack
  COMMAND ${web_test} unpack ${web_zip} ${web_unpacked})
set_tests_properties(web.zip.unpack PROPERTIES FIXTURES_SETUP web_unpacked)
add_test(NAME web.zip.worked_example
  COMMAND ${SERINGUE_NODE} --test "--test-name-pattern=worked example"
          ${browser_tests}/calculer.test.mjs)
add_test(NAME web.zip.offline
  COMMAND ${SERINGUE_NODE} --test "--test-name-pattern=network cut"
          ${browser_tests}/offline.test.mjs)
# A name pattern that matched nothing would skip every test and pass: each
# must have run some and failed none.
set_tests_properties(web.zip.worked_example web.zip.offline PROPERTIES
  FIXTURES_REQUIRED web_unpacked
  ENVIRONMENT SERINGUE_WEB_SITE=${web_site}
  PASS_REGULAR_EXPRESSION "# pass [1-9][0-9]*\n# fail 0\n")

get_property(web_tests DIRECTORY PROPERTY TESTS)
list(FILTER web_tests INCLUDE REGEX "^web\\.")
set_tests_properties(${web_tests} PROPERTIES LABELS web TIMEOUT 180)
