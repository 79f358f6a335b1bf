# The Windows release files: each zip unpacked as on a USB key and its
# program started, the Windows Installer package installed, started and
# removed, all in the Wine set-up of scripts/test-windows.sh. The same again
# for the files as a certificate signs them: the release's Windows files made
# once more, from the programs release.sh built, signed with a certificate
# the test makes, their signatures checked.
set(windows_test ${CMAKE_CURRENT_SOURCE_DIR}/windows_test.sh)
set(SERINGUE_WIN64_BUILD_DIR ${SERINGUE_SOURCE_DIR}/build/win64 CACHE PATH
    "The win64 preset's build folder, whose seringue.exe the release holds")
set(SERINGUE_WIN32_BUILD_DIR ${SERINGUE_SOURCE_DIR}/build/win32 CACHE PATH
    "The win32 preset's build folder, whose seringue.exe the release holds")
set(windows_signed_dir ${CMAKE_CURRENT_BINARY_DIR}/windows-signed)

# The checks of one folder of release files, the tests named after PREFIX.
function(add_windows_release_tests prefix release_dir)
  set(zip_stem ${release_dir}/seringue-${SERINGUE_VERSION})
  set(msi ${release_dir}/seringue-${SERINGUE_VERSION}.msi)
  foreach(arch IN ITEMS win64 win32)
    add_test(NAME ${prefix}.zip.${arch}.contents
      COMMAND ${windows_test} zip-contents ${zip_stem}-${arch}.zip
              ${arch} ${SERINGUE_VERSION} ${SERINGUE_SOURCE_DIR})
    add_test(NAME ${prefix}.zip.${arch}.runs_and_writes_nothing
      COMMAND ${windows_test} zip-run ${zip_stem}-${arch}.zip)
  endforeach()
  add_test(NAME ${prefix}.msi.contents
    COMMAND ${windows_test} msi-contents ${msi} ${SERINGUE_VERSION})
  add_test(NAME ${prefix}.msi.install_run_uninstall
    COMMAND ${windows_test} msi-install ${msi} ${zip_stem}-win32.zip
            ${SERINGUE_SOURCE_DIR} ${SERINGUE_VERSION})
endfunction()

add_windows_release_tests(windows ${SERINGUE_DIST_DIR})
add_test(NAME windows.msi.upgrade
  COMMAND ${windows_test} msi-upgrade
          ${SERINGUE_DIST_DIR}/seringue-${SERINGUE_VERSION}.msi
          ${SERINGUE_VERSION})

add_test(NAME windows.signed.release
  COMMAND ${windows_test} signed-release ${windows_signed_dir}
          ${SERINGUE_SOURCE_DIR} ${SERINGUE_WIN64_BUILD_DIR}
          ${SERINGUE_WIN32_BUILD_DIR})
set_tests_properties(windows.signed.release PROPERTIES
  FIXTURES_SETUP windows_signed)
add_windows_release_tests(windows.signed ${windows_signed_dir}/release)
add_test(NAME windows.signed.signatures
  COMMAND ${windows_test} signatures ${windows_signed_dir} ${SERINGUE_VERSION})
add_test(NAME windows.signed.refusals
  COMMAND ${windows_test} signing-refusals ${windows_signed_dir}
          ${SERINGUE_SOURCE_DIR} ${SERINGUE_WIN64_BUILD_DIR}
          ${SERINGUE_WIN32_BUILD_DIR})
add_test(NAME windows.unsigned_release_says_so
  COMMAND ${windows_test} unsigned ${SERINGUE_SOURCE_DIR}
          ${SERINGUE_WIN64_BUILD_DIR} ${SERINGUE_WIN32_BUILD_DIR})

get_property(windows_tests DIRECTORY PROPERTY TESTS)
list(FILTER windows_tests INCLUDE REGEX "^windows\\.")
# One Wine prefix for all: each test compares it before and after itself.
set_tests_properties(${windows_tests} PROPERTIES
  LABELS windows
  RESOURCE_LOCK wine_prefix
  TIMEOUT 300)
set(windows_signed_tests ${windows_tests})
list(FILTER windows_signed_tests INCLUDE REGEX "^windows\\.signed\\.")
list(REMOVE_ITEM windows_signed_tests windows.signed.release)
set_tests_properties(${windows_signed_tests} PROPERTIES
  FIXTURES_REQUIRED windows_signed)
