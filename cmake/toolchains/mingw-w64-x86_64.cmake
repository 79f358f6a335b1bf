# 64-bit Windows (x64) with Debian's mingw-w64.
set(CMAKE_SYSTEM_PROCESSOR AMD64)
set(SERINGUE_MINGW_TRIPLET x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)

# ASLR over the whole 64-bit address space, not only its lowest 4 GB.
string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -Wl,--high-entropy-va")
