// The bytes the process's heap has handed out and not taken back, from the C library's allocator
// statistics (arenas and separately mapped blocks). The benchmarks run natively, on glibc.
#pragma once

#include <malloc.h>

#include <cstddef>

inline size_t heapBytesInUse() {
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}
