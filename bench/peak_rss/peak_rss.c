/* Runs a program and writes its largest resident set, in KiB, to a file:
 *
 *   kelvor_peak_rss OUTPUT PROGRAM [ARGUMENT...]
 *
 * A child started by posix_spawn or vfork from a large process inherits that
 * process's resident set as its own high-water mark (the kernel carries it
 * over the exec), so the benchmark starts this small program, which starts
 * the measured one by fork and exec and reads its figure from wait4. The exit
 * code is the program's own (127 when it could not be started). */
#include <stdio.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char* argv[]) {
  if (argc < 3) {
    fprintf(stderr, "usage: kelvor_peak_rss OUTPUT PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  const pid_t child = fork();
  if (child < 0) return 127;
  if (child == 0) {
    execv(argv[2], argv + 2);
    _exit(127);
  }
  int status = 0;
  struct rusage usage;
  if (wait4(child, &status, 0, &usage) != child) return 127;
  FILE* out = fopen(argv[1], "w");
  if (out == NULL) return 127;
  fprintf(out, "%ld\n", usage.ru_maxrss);
  if (fclose(out) != 0) return 127;
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}
