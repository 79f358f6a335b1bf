# Installs the build BUILD_DIR under DESTDIR as a package lays it out in /usr,
# into an emptied DESTDIR, so that nothing from an earlier install can pass
# for part of this one.
#
#   cmake -DBUILD_DIR=<build> -DDESTDIR=<scratch directory> -P staged_install.cmake
file(REMOVE_RECURSE "${DESTDIR}")
set(ENV{DESTDIR} "${DESTDIR}")
execute_process(
  COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix /usr
  COMMAND_ERROR_IS_FATAL ANY)
