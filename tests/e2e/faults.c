// Faults for the failure table (failures.py), preloaded into the program with LD_PRELOAD and
// steered by the environment:
// - A read that fails after the first block: the second read of the file named by
//   $KAVO_FAIL_READ fails with EIO, and the bytes it let through are written to
//   $KAVO_FAIL_READ_LOG. With $KAVO_FAIL_READ_NOTE set, that read first writes it as a line
//   to standard error, as the C library or a sanitizer may while the program's files are open.
// - A full device: from the $KAVO_FAIL_WRITE_AT-th write on, writes to $KAVO_FAIL_WRITE fail
//   with ENOSPC.
// - Short writes, as a pipe or a signal may give: with $KAVO_SHORT_WRITES set, every write of
//   more than one byte puts only the first half.
// - A close that fails, as a network file system may when it writes the file back: closing
//   $KAVO_FAIL_CLOSE fails with EIO, the descriptor closed all the same, as Linux leaves it.
// - A C library without the converters: with $KAVO_FAIL_ICONV_OPEN set, iconv_open fails.
//   The descriptor of a failed iconv_open must not be used: glibc alone answers EBADF to it,
//   elsewhere it is undefined. Here using it aborts the program.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <iconv.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

// Whether descriptor `fd` is the file `name` (a full path); false when `name` is NULL.
static int IsFile(int fd, const char* name) {
  if (name == NULL) return 0;
  char link[64], path[4096];
  snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t length = readlink(link, path, sizeof path - 1);
  if (length <= 0) return 0;
  path[length] = 0;
  return strcmp(path, name) == 0;
}

ssize_t read(int fd, void* buffer, size_t size) {
  static ssize_t (*real)(int, void*, size_t);
  static int count;
  static long passed;
  if (!real) real = (ssize_t(*)(int, void*, size_t))dlsym(RTLD_NEXT, "read");
  if (!IsFile(fd, getenv("KAVO_FAIL_READ"))) return real(fd, buffer, size);
  if (++count == 2) {
    const char* note = getenv("KAVO_FAIL_READ_NOTE");
    if (note) dprintf(2, "%s\n", note);
    FILE* log = fopen(getenv("KAVO_FAIL_READ_LOG"), "w");
    if (log) fprintf(log, "%ld\n", passed), fclose(log);
    errno = EIO;
    return -1;
  }
  const ssize_t got = real(fd, buffer, size);
  if (got > 0) passed += got;
  return got;
}

ssize_t write(int fd, const void* buffer, size_t size) {
  static ssize_t (*real)(int, const void*, size_t);
  static int count;
  if (!real) real = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
  if (getenv("KAVO_SHORT_WRITES") && size > 1) return real(fd, buffer, size / 2);
  if (!IsFile(fd, getenv("KAVO_FAIL_WRITE")) || ++count < atoi(getenv("KAVO_FAIL_WRITE_AT"))) {
    return real(fd, buffer, size);
  }
  errno = ENOSPC;
  return -1;
}

int close(int fd) {
  static int (*real)(int);
  if (!real) real = (int (*)(int))dlsym(RTLD_NEXT, "close");
  const int failing = IsFile(fd, getenv("KAVO_FAIL_CLOSE"));
  const int closed = real(fd);
  if (!failing) return closed;
  errno = EIO;
  return -1;
}

iconv_t iconv_open(const char* to, const char* from) {
  static iconv_t (*real)(const char*, const char*);
  if (!real) real = (iconv_t(*)(const char*, const char*))dlsym(RTLD_NEXT, "iconv_open");
  if (getenv("KAVO_FAIL_ICONV_OPEN")) {
    errno = EINVAL;
    return (iconv_t)-1;
  }
  return real(to, from);
}

size_t iconv(iconv_t cd, char** in, size_t* inLeft, char** out, size_t* outLeft) {
  static size_t (*real)(iconv_t, char**, size_t*, char**, size_t*);
  if (!real) real = (size_t(*)(iconv_t, char**, size_t*, char**, size_t*))dlsym(RTLD_NEXT, "iconv");
  if (cd == (iconv_t)-1) abort();
  return real(cd, in, inLeft, out, outLeft);
}

int iconv_close(iconv_t cd) {
  static int (*real)(iconv_t);
  if (!real) real = (int (*)(iconv_t))dlsym(RTLD_NEXT, "iconv_close");
  if (cd == (iconv_t)-1) abort();
  return real(cd);
}
