/* Preloaded into the real program by bench/turn_in_program.py: writes one
 * line for every image the program puts on the X server, and a line as the
 * toolkit begins and ends each flush of the window, so a frame is counted
 * as the program drew it, however far apart its rectangles go out. A line
 * is "seconds call x y width height", the seconds on CLOCK_MONOTONIC; the
 * file is named by FLUSH_LOG, and zero bytes follow the last line. Nothing
 * of the program is changed. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

typedef struct {
  unsigned int sequence;
} cookie_t;

/* The X libraries come with the platform plugin, loaded on its own: looked
 * up in the library itself, not in the global scope. */
static void* real_call(const char* library, const char* name) {
  void* handle = dlopen(library, RTLD_NOW | RTLD_NOLOAD);
  if (!handle) handle = dlopen(library, RTLD_NOW);
  void* f = handle ? dlsym(handle, name) : NULL;
  if (!f) abort();
  return f;
}

/* The log is a file mapped into memory, its pages made at once: a line
 * costs a copy, not a system call or a page fault, which at a hundred
 * rectangles a frame would be a good part of what is measured. The reader
 * stops at the first zero byte. */
#define LOG_BYTES ((size_t)64 << 20)
static char* log_map;
static size_t log_used;
static int log_state; /* 0 not opened yet, 1 open, -1 none */

static void open_log(void) {
  const char* path = getenv("FLUSH_LOG");
  int fd = path ? open(path, O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644) : -1;
  log_state = -1;
  if (fd < 0) return;
  if (ftruncate(fd, (off_t)LOG_BYTES) == 0) {
    void* map = mmap(NULL, LOG_BYTES, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_POPULATE, fd, 0);
    if (map != MAP_FAILED) {
      log_map = map;
      log_state = 1;
    }
  }
  close(fd);
}

static void note(const char* call, int x, int y, int w, int h) {
  if (log_state == 0) open_log();
  if (log_state < 0) return;
  struct timespec t;
  clock_gettime(CLOCK_MONOTONIC, &t);
  char line[128];
  int n = snprintf(line, sizeof line, "%ld.%06ld %s %d %d %d %d\n", (long)t.tv_sec,
                   t.tv_nsec / 1000, call, x, y, w, h);
  if (n <= 0 || (size_t)n >= sizeof line || log_used + (size_t)n >= LOG_BYTES) return;
  /* The newline last: a reader never takes a line that is not whole. */
  memcpy(log_map + log_used, line, (size_t)n - 1);
  __atomic_store_n(log_map + log_used + n - 1, '\n', __ATOMIC_RELEASE);
  log_used += (size_t)n;
}

cookie_t xcb_shm_put_image(void* c, uint32_t drawable, uint32_t gc, uint16_t total_width,
                           uint16_t total_height, uint16_t src_x, uint16_t src_y,
                           uint16_t src_width, uint16_t src_height, int16_t dst_x, int16_t dst_y,
                           uint8_t depth, uint8_t format, uint8_t send_event, uint32_t shmseg,
                           uint32_t offset) {
  static cookie_t (*real)(void*, uint32_t, uint32_t, uint16_t, uint16_t, uint16_t, uint16_t,
                          uint16_t, uint16_t, int16_t, int16_t, uint8_t, uint8_t, uint8_t, uint32_t,
                          uint32_t);
  if (!real) *(void**)&real = real_call("libxcb-shm.so.0", "xcb_shm_put_image");
  note("shm_put_image", dst_x, dst_y, src_width, src_height);
  return real(c, drawable, gc, total_width, total_height, src_x, src_y, src_width, src_height,
              dst_x, dst_y, depth, format, send_event, shmseg, offset);
}

/* The first two fields of xcb_image_t. */
typedef struct {
  uint16_t width;
  uint16_t height;
} image_size_t;

cookie_t xcb_image_put(void* conn, uint32_t draw, uint32_t gc, void* image, int16_t x, int16_t y,
                       uint8_t left_pad) {
  static cookie_t (*real)(void*, uint32_t, uint32_t, void*, int16_t, int16_t, uint8_t);
  if (!real) *(void**)&real = real_call("libxcb-image.so.0", "xcb_image_put");
  const image_size_t* size = (const image_size_t*)image;
  note("image_put", x, y, size ? size->width : 0, size ? size->height : 0);
  return real(conn, draw, gc, image, x, y, left_pad);
}

cookie_t xcb_copy_area(void* c, uint32_t src, uint32_t dst, uint32_t gc, int16_t src_x,
                       int16_t src_y, int16_t dst_x, int16_t dst_y, uint16_t width,
                       uint16_t height) {
  static cookie_t (*real)(void*, uint32_t, uint32_t, uint32_t, int16_t, int16_t, int16_t, int16_t,
                          uint16_t, uint16_t);
  if (!real) *(void**)&real = real_call("libxcb.so.1", "xcb_copy_area");
  note("copy_area", dst_x, dst_y, width, height);
  return real(c, src, dst, gc, src_x, src_y, dst_x, dst_y, width, height);
}

/* QBackingStore::flush(const QRegion&, QWindow*, const QPoint&): every
 * rectangle put between "flush" and "flushed" is one frame. */
void _ZN13QBackingStore5flushERK7QRegionP7QWindowRK6QPoint(void* self, const void* region,
                                                           void* window, const void* offset) {
  static void (*real)(void*, const void*, void*, const void*);
  if (!real) {
    *(void**)&real = dlsym(RTLD_NEXT, "_ZN13QBackingStore5flushERK7QRegionP7QWindowRK6QPoint");
    if (!real) abort();
  }
  note("flush", 0, 0, 0, 0);
  real(self, region, window, offset);
  note("flushed", 0, 0, 0, 0);
}
