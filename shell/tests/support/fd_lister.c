/* A stand-in for a program the shell starts: writes the descriptors it was started with, one
 * "<number> <target>" line each after a "started <pid>" line, to the file that FD_LIST names,
 * then exits 0. The list is read before the file is opened, so the file is not in it. */
#include <dirent.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int main(void) {
  static char lines[1 << 16];
  size_t used = (size_t)snprintf(lines, sizeof lines, "started %d\n", (int)getpid());
  DIR* folder = opendir("/proc/self/fd");
  if (!folder) return 1;
  const int own = dirfd(folder);
  for (struct dirent* entry; (entry = readdir(folder)) != NULL;) {
    if (entry->d_name[0] == '.' || atoi(entry->d_name) == own) continue;
    char link[64], target[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%s", entry->d_name);
    const ssize_t n = readlink(link, target, sizeof target - 1);
    target[n > 0 ? n : 0] = '\0';
    if (used < sizeof lines) used += (size_t)snprintf(lines + used, sizeof lines - used, "%s %s\n", entry->d_name, target);
  }
  closedir(folder);
  const char* path = getenv("FD_LIST");
  FILE* out = path ? fopen(path, "w") : NULL;
  if (!out) return 1;
  fputs(lines, out);
  fputs("end\n", out);
  fclose(out);
  return 0;
}
