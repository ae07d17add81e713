/* anon_peak: the largest anonymous memory a program holds while it runs,
 * for bench/run's "anon" column.
 *
 *   anon_peak OUTFILE COMMAND [ARG...]
 *
 * Runs COMMAND (found on PATH) with this program's standard files and reads
 * its /proc/PID/status at once and then every 2 ms until it ends, writing
 * to OUTFILE the largest RssAnon + VmSwap seen, in KiB. That is the
 * program's own memory: heap, stacks, private maps. It leaves out the file
 * pages that the program maps (RssFile: its code, or a store that maps its
 * files) and the kernel's cache of the files it reads and writes, which the
 * peak resident set (/usr/bin/time %M) partly counts. A peak held for less
 * than the interval may be missed. The exit status is COMMAND's, or 128 and
 * the signal that ended it. */
#define _GNU_SOURCE
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

/* Kernel figures are "Name:   123 kB" lines; -1 when the line is absent
 * (the process has already let go of its memory). */
static long StatusKib(const char* status, const char* name) {
  const char* at = strstr(status, name);
  return at ? strtol(at + strlen(name), NULL, 10) : -1;
}

/* One look at the process; the file stays open and is read again from its
 * start, so that a sample costs one system call. */
static long AnonKib(int fd) {
  char status[8192];
  ssize_t got = pread(fd, status, sizeof status - 1, 0);
  if (got <= 0) return -1;
  status[got] = '\0';
  long anon = StatusKib(status, "\nRssAnon:");
  long swap = StatusKib(status, "\nVmSwap:");
  if (anon < 0) return -1;
  return anon + (swap > 0 ? swap : 0);
}

int main(int argc, char** argv) {
  if (argc < 3) {
    fprintf(stderr, "usage: anon_peak OUTFILE COMMAND [ARG...]\n");
    return 2;
  }
  FILE* out = fopen(argv[1], "w");
  if (!out) {
    fprintf(stderr, "anon_peak: %s: %s\n", argv[1], strerror(errno));
    return 2;
  }
  /* The child reports a failed exec through the pipe; a successful one
   * closes it, so that no sample is taken of the child before it is
   * COMMAND. */
  int ready[2];
  /* SIGCHLD held until asked for: the wait between samples ends the moment
   * COMMAND does, so that its wall time is not rounded up to a sample. */
  sigset_t child_ended, before;
  sigemptyset(&child_ended);
  sigaddset(&child_ended, SIGCHLD);
  sigprocmask(SIG_BLOCK, &child_ended, &before);
  if (pipe2(ready, O_CLOEXEC) != 0) {
    perror("anon_peak: pipe");
    return 2;
  }
  pid_t pid = fork();
  if (pid < 0) {
    perror("anon_peak: fork");
    return 2;
  }
  if (pid == 0) {
    close(ready[0]);
    sigprocmask(SIG_SETMASK, &before, NULL);
    execvp(argv[2], argv + 2);
    int e = errno;
    ssize_t written = write(ready[1], &e, sizeof e);
    (void)written;
    _exit(127);
  }
  close(ready[1]);
  int exec_errno = 0;
  ssize_t got;
  do got = read(ready[0], &exec_errno, sizeof exec_errno);
  while (got < 0 && errno == EINTR);
  close(ready[0]);

  long peak = 0;
  int fd = -1;
  if (got == 0) {
    char path[64];
    snprintf(path, sizeof path, "/proc/%ld/status", (long)pid);
    fd = open(path, O_RDONLY | O_CLOEXEC);
  }
  int status = 0;
  const struct timespec interval = {0, 2 * 1000 * 1000};
  for (;;) {
    if (fd >= 0) {
      long kib = AnonKib(fd);
      if (kib > peak) peak = kib;
    }
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) {
      perror("anon_peak: waitpid");
      return 2;
    }
    sigtimedwait(&child_ended, NULL, &interval);
  }
  if (fd >= 0) close(fd);
  if (got != 0) {
    fprintf(stderr, "anon_peak: %s: %s\n", argv[2],
            got > 0 ? strerror(exec_errno) : "cannot start");
  }
  fprintf(out, "%ld\n", peak);
  if (fclose(out) != 0) {
    fprintf(stderr, "anon_peak: %s: %s\n", argv[1], strerror(errno));
    return 2;
  }
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return WEXITSTATUS(status);
}
