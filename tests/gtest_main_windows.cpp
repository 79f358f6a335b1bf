// main() of every test program built for Windows: GoogleTest's, with
// standard output in binary mode. ctest's test discovery splits the list of
// tests at LF; msvcrt's text mode would end every name with a CR.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <io.h>

#include <cstdio>

int main(int argc, char** argv) {
  _setmode(_fileno(stdout), _O_BINARY);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
