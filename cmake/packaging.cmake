# The Debian package of the Qt program: `cpack` on a build configured with
# the release preset (scripts/package-debian.sh does both) makes
# seringue_<version>_<arch>.deb from what `cmake --install` puts in place.
#
# Only the Qt build has a Linux program to package.
if(NOT SERINGUE_BUILD_QT_SHELL)
  return()
endif()

set(CPACK_GENERATOR DEB)
# The values below reach CPack as written, quotes and all.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_PACKAGE_NAME seringue)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
# seringue_<version>_<arch>.deb, the name Debian's own tools give.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_COMPRESSION_TYPE xz)

# No debug symbols in the package, and every file root's, 0644 or 0755.
set(CPACK_STRIP_FILES ON)
# The folders' modes are set here, not left to the umask of whoever builds.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_PACKAGE_MAINTAINER
    "${SERINGUE_PUBLISHER} <developers@seringue.example>")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://seringue.example/")
# Debian files medical software under science, as Debian Med's packages are.
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The Architecture is left to CPack, which asks dpkg --print-architecture.
# The Qt libraries the program links to, found by dpkg-shlibdeps.  Qt's own
# texts in French (a text field's menu, the standard buttons of its boxes)
# come from the translations package; without it they stay in English.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS qt6-translations-l10n)

set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "diluent volume and rate for electric syringe pumps")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION [=[
"Aide à la seringue électrique" is a small desktop calculator for the nurses
and pharmacy staff who prepare injectable drugs for electric syringe pumps.
In one window they type the dose contained in the ampoules (mg), the ampoule
volume (ml), the prescribed hourly dose (mg/h) and the syringe volume (ml);
the program answers with the volume of normal saline or glucose to add so
that the syringe is full, and the rate in ml/h at which to set the pump.

The window is in French. Numbers are typed with the user's own decimal
separator, and a value that cannot be used gets a message that names the
field to correct, while nothing typed is lost.]=])

include(CPack)
