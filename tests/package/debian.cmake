# The Debian package of dist/, seringue_<version>_<arch>.deb: lintian finds
# nothing to warn of; built again from a copy of the sources elsewhere, it is
# the same bytes; installed, it runs the worked example from /usr/bin,
# lays out exactly its files and its manual pages; purged, it leaves nothing.
# The tests change the machine, so they run one at a time, and the purge runs
# even when an earlier step failed.
find_program(LINTIAN lintian REQUIRED)
find_program(DPKG dpkg REQUIRED)
find_program(MAN man REQUIRED)
find_program(DBUS_RUN_SESSION dbus-run-session REQUIRED)
find_program(SYSTEM_PYTHON3 python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
execute_process(COMMAND ${DPKG} --print-architecture
                OUTPUT_VARIABLE debian_arch OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)

set(debian_package
    "${SERINGUE_DIST_DIR}/seringue_${SERINGUE_VERSION}_${debian_arch}.deb")
set(debian_steps "${CMAKE_CURRENT_SOURCE_DIR}/debian_package.sh")

add_test(NAME debian_package_is_lintian_clean
  COMMAND ${LINTIAN} --pedantic --display-info --info --fail-on error,warning
          ${debian_package})

add_test(NAME debian_package_builds_again_the_same
  COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/debian_rebuild.sh ${debian_package}
          ${SERINGUE_SOURCE_DIR})
set_tests_properties(debian_package_builds_again_the_same PROPERTIES
  TIMEOUT 900)

add_test(NAME debian_package_installs
  COMMAND ${debian_steps} install ${debian_package})
add_test(NAME debian_package_runs_the_worked_example
  COMMAND ${DBUS_RUN_SESSION} -- ${SERINGUE_SOURCE_DIR}/scripts/under-xvfb.sh
          ${SYSTEM_PYTHON3}
          ${SERINGUE_SOURCE_DIR}/tests/e2e/seringue_e2e.py /usr/bin/seringue)
add_test(NAME debian_package_lays_out_its_files
  COMMAND ${debian_steps} files)
add_test(NAME debian_package_manual_page_is_found
  COMMAND ${MAN} -w seringue)
add_test(NAME debian_package_french_manual_page_is_found
  COMMAND ${MAN} -L fr -w seringue)
add_test(NAME debian_package_purges
  COMMAND ${debian_steps} purge)

set_tests_properties(debian_package_installs PROPERTIES
  FIXTURES_SETUP debian_installed)
set_tests_properties(debian_package_purges PROPERTIES
  FIXTURES_CLEANUP debian_installed)
set_tests_properties(
  debian_package_runs_the_worked_example
  debian_package_lays_out_its_files
  debian_package_manual_page_is_found
  debian_package_french_manual_page_is_found
  PROPERTIES FIXTURES_REQUIRED debian_installed)
set_tests_properties(debian_package_manual_page_is_found PROPERTIES
  PASS_REGULAR_EXPRESSION "^/usr/share/man/man1/seringue\\.1\\.gz\n$")
set_tests_properties(debian_package_french_manual_page_is_found PROPERTIES
  PASS_REGULAR_EXPRESSION "^/usr/share/man/fr/man1/seringue\\.1\\.gz\n$")
set_tests_properties(debian_package_runs_the_worked_example PROPERTIES
  TIMEOUT 120)
set_tests_properties(
  debian_package_is_lintian_clean
  debian_package_builds_again_the_same
  debian_package_installs
  debian_package_runs_the_worked_example
  debian_package_lays_out_its_files
  debian_package_manual_page_is_found
  debian_package_french_manual_page_is_found
  debian_package_purges
  PROPERTIES LABELS debian RUN_SERIAL TRUE)
