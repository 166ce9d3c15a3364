/* Counts every heap allocation of a whole program, its libraries included:
 * loaded with LD_PRELOAD, it stands in for malloc and its kin, passes each
 * call on to the C library and, at the program's end, writes the number of
 * allocations to the file that KELVOR_ALLOCATION_COUNT names. A realloc that
 * moves or grows a block counts as one allocation; free counts nothing. */
#define _GNU_SOURCE
#include <errno.h>
#include <stdatomic.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

extern void* __libc_malloc(size_t size);
extern void* __libc_calloc(size_t count, size_t size);
extern void* __libc_realloc(void* block, size_t size);
extern void* __libc_memalign(size_t alignment, size_t size);
extern void __libc_free(void* block);

static atomic_ullong allocations;

static void Count(void) { atomic_fetch_add_explicit(&allocations, 1, memory_order_relaxed); }

void* malloc(size_t size) {
  Count();
  return __libc_malloc(size);
}

void* calloc(size_t count, size_t size) {
  Count();
  return __libc_calloc(count, size);
}

void* realloc(void* block, size_t size) {
  Count();
  return __libc_realloc(block, size);
}

void free(void* block) { __libc_free(block); }

void* memalign(size_t alignment, size_t size) {
  Count();
  return __libc_memalign(alignment, size);
}

void* aligned_alloc(size_t alignment, size_t size) {
  Count();
  return __libc_memalign(alignment, size);
}

int posix_memalign(void** result, size_t alignment, size_t size) {
  if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0) return EINVAL;
  Count();
  void* block = __libc_memalign(alignment, size);
  if (block == NULL && size != 0) return ENOMEM;
  *result = block;
  return 0;
}

__attribute__((destructor)) static void Report(void) {
  const char* path = getenv("KELVOR_ALLOCATION_COUNT");
  if (path == NULL || *path == 0) return;
  FILE* out = fopen(path, "w");
  if (out == NULL) return;
  fprintf(out, "%llu\n", (unsigned long long)atomic_load(&allocations));
  fclose(out);
}
