# 32-bit Windows (x86) with Debian's mingw-w64.
set(CMAKE_SYSTEM_PROCESSOR X86)
set(SERINGUE_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)

# Doubles in SSE2 registers, rounded to IEEE double at every step: on the x87
# stack they would keep 80-bit precision and range, and a dose whose product
# overflows a double would come out finite and pass the overflow checks.
# So the 32-bit program needs a processor with SSE2 (every x86 processor
# since the Pentium 4 and the Athlon 64; any that runs Windows 8 or later).
# Windows only keeps the 32-bit stack 4-byte aligned, and window procedures
# are called with it so: realign where SSE spills need 16 bytes.
foreach(language IN ITEMS C CXX)
  string(APPEND CMAKE_${language}_FLAGS_INIT
    " -msse2 -mfpmath=sse -mstackrealign")
endforeach()
