# Shared by the mingw-w64 toolchain files: Windows programs cross-built on
# Debian, each a single .exe that needs nothing installed beside it.
#
# The including file sets SERINGUE_MINGW_TRIPLET first.
set(CMAKE_SYSTEM_NAME Windows)

# The compilers of the win32 thread model: the program needs no threads, and
# those of the posix model link winpthreads in, whose imports
# (SuspendThread, GetThreadContext, VirtualProtect, OpenProcess, ...) are
# what endpoint protection scores a small program by. Their libstdc++ has no
# std::thread: the window's tests start Windows threads themselves.
set(CMAKE_C_COMPILER ${SERINGUE_MINGW_TRIPLET}-gcc-win32)
set(CMAKE_CXX_COMPILER ${SERINGUE_MINGW_TRIPLET}-g++-win32)
set(CMAKE_RC_COMPILER ${SERINGUE_MINGW_TRIPLET}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${SERINGUE_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libgcc and libstdc++ linked in: no DLL to ship with the .exe.
# Windows Vista (6.0) and later: the headers the sources are compiled against
# declare nothing newer (_WIN32_WINNT, set with the Win32 window's sources),
# and the PE headers say 6.0, which is what Windows checks before it starts
# the program.
# No link timestamp: the same sources give the same bytes, whenever and
# wherever they are built.
# Loaded at a random address (ASLR) with no code run from data (DEP), said
# here rather than left to the linker's defaults; and Terminal-Server aware:
# under Remote Desktop or Citrix, where wards often run their tools, Windows
# runs it as it is, without the shims it puts under programs made before
# terminal servers (a Windows folder of each user's, .ini files and registry
# keys copied for each).
set(CMAKE_EXE_LINKER_FLAGS_INIT
  "-static -static-libgcc -static-libstdc++ \
-Wl,--major-os-version,6 -Wl,--minor-os-version,0 \
-Wl,--major-subsystem-version,6 -Wl,--minor-subsystem-version,0 \
-Wl,--no-insert-timestamp \
-Wl,--dynamicbase -Wl,--nxcompat -Wl,--tsaware")
# A release carries no symbol table: half the size to copy.
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
set(CMAKE_EXE_LINKER_FLAGS_MINSIZEREL_INIT "-s")

# Nor the folders it was built in: a file name the compiler writes into the
# program (__FILE__, debugging information) is relative to them. The build
# folder sits inside the sources, so it is mapped last, which wins.
foreach(language IN ITEMS C CXX)
  set(CMAKE_${language}_FLAGS_INIT "-ffile-prefix-map=${CMAKE_SOURCE_DIR}/= \
-ffile-prefix-map=${CMAKE_BINARY_DIR}/=")
endforeach()

# Windows programs built here run under Wine (tests, test discovery).
find_program(SERINGUE_WINE wine)
if(SERINGUE_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${SERINGUE_WINE})
endif()
