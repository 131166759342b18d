// Started through the launcher by launch_test: prints the signals it found held back, the file the
// launcher names, and its arguments, a line each, and ends with exit code 7.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/launch.h"

int main(int argc, char** argv) {
  char line[256];
  FILE* status = std::fopen("/proc/self/status", "r");
  while (status && std::fgets(line, sizeof line, status))
    if (std::strncmp(line, "SigBlk:", 7) == 0) std::fputs(line + 7, stdout);
  if (status) std::fclose(status);
  const char* from = std::getenv(zembrola::launch::kLaunchedFromVariable);
  std::printf("%s\n", from ? from : "-");
  for (int i = 1; i < argc; ++i) std::printf("%s%s", i > 1 ? " " : "", argv[i]);
  std::printf("\n");
  return 7;
}
