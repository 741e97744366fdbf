// A stand-in for the emulator in tests. It prints "nirk stand-in:" and its
// arguments, and when NIRK_ARGS_FILE is set it appends one record per run to
// that file: each argument on its own line, then a line "--". Appending keeps
// every run of a test visible; a test that wants one run starts from no file.

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  std::printf("nirk stand-in:");
  for (int i = 1; i < argc; ++i) std::printf(" %s", argv[i]);
  std::printf("\n");
  std::fflush(stdout);

  if (const char* path = std::getenv("NIRK_ARGS_FILE"); path != nullptr && *path != '\0') {
    if (std::FILE* file = std::fopen(path, "a")) {
      for (int i = 1; i < argc; ++i) std::fprintf(file, "%s\n", argv[i]);
      std::fprintf(file, "--\n");
      std::fclose(file);
    } else {
      std::perror(path);
      return 1;
    }
  }
  return 0;
}
