#include "platform/headless/ToolHeap.h"

#if defined(__linux__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#endif

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ARC_TOOL_HEAP_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ARC_TOOL_HEAP_SANITIZED 1
#endif

namespace arc {

void UseLargePagesForToolHeap(std::size_t padBytes) {
// (A sanitizer's allocator has a heap of its own.)
#if defined(__linux__) && defined(__GLIBC__) && defined(MADV_HUGEPAGE) && !defined(ARC_TOOL_HEAP_SANITIZED)
    // From now on the heap grows padBytes at a time and keeps what is freed (the process gives
    // it all back when it ends); blocks up to padBytes come from the heap too.
    const int pad = static_cast<int>(padBytes);
    if (mallopt(M_TOP_PAD, pad) != 1 || mallopt(M_TRIM_THRESHOLD, 2 * pad) != 1 || mallopt(M_MMAP_THRESHOLD, pad) != 1)
        return;
    // Large pages cover only whole 2 MB spans: one block, kept, fills the heap up to the next
    // span's start (only its first page is ever touched), so that what the tool allocates next
    // begins on a large page.
    constexpr std::uintptr_t LARGE_PAGE = std::uintptr_t{2} << 20;
    const std::uintptr_t freeFrom = reinterpret_cast<std::uintptr_t>(::sbrk(0)) - mallinfo2().keepcost;
    const std::uintptr_t span = (freeFrom + 64 + LARGE_PAGE - 1) & ~(LARGE_PAGE - 1);
    if (!std::malloc(span - freeFrom - 32)) return;
    // One block larger than what is left at the top of the heap makes it grow now, by padBytes.
    void* grown = std::malloc(mallinfo2().keepcost + 4096);
    if (!grown) return;
    const std::uintptr_t to = reinterpret_cast<std::uintptr_t>(::sbrk(0));
    // Advice only: where the system has no large pages to give, the heap stays as it was.
    if (to > span) ::madvise(reinterpret_cast<void*>(span), to - span, MADV_HUGEPAGE);
    std::free(grown);
#else
    (void)padBytes;
#endif
}

}  // namespace arc
