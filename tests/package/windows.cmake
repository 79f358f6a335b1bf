# The Windows release files: each zip unpacked as on a USB key and its
# program started, the Windows Installer package installed, started and
# removed, all in the Wine set-up of scripts/test-windows.sh.
set(windows_test ${CMAKE_CURRENT_SOURCE_DIR}/windows_test.sh)
set(windows_zip_stem ${SERINGUE_DIST_DIR}/seringue-${SERINGUE_VERSION})
set(windows_msi ${SERINGUE_DIST_DIR}/seringue-${SERINGUE_VERSION}.msi)

foreach(arch IN ITEMS win64 win32)
  add_test(NAME windows.zip.${arch}.contents
    COMMAND ${windows_test} zip-contents ${windows_zip_stem}-${arch}.zip
            ${arch} ${SERINGUE_VERSION} ${SERINGUE_SOURCE_DIR})
  add_test(NAME windows.zip.${arch}.runs_and_writes_nothing
    COMMAND ${windows_test} zip-run ${windows_zip_stem}-${arch}.zip)
endforeach()
add_test(NAME windows.msi.contents
  COMMAND ${windows_test} msi-contents ${windows_msi})
add_test(NAME windows.msi.install_run_uninstall
  COMMAND ${windows_test} msi-install ${windows_msi}
          ${windows_zip_stem}-win32.zip ${SERINGUE_SOURCE_DIR}
          ${SERINGUE_VERSION})
add_test(NAME windows.msi.upgrade
  COMMAND ${windows_test} msi-upgrade ${windows_msi} ${SERINGUE_VERSION})

get_property(windows_tests DIRECTORY PROPERTY TESTS)
list(FILTER windows_tests INCLUDE REGEX "^windows\\.")
# One Wine prefix for all: each test compares it before and after itself.
set_tests_properties(${windows_tests} PROPERTIES
  LABELS windows
  RESOURCE_LOCK wine_prefix
  TIMEOUT 300)
