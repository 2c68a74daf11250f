#pragma once

#include <cstddef>

namespace arc {

// Enough for the largest course's race with the course catalogue and the parsed scenes.
inline constexpr std::size_t DEFAULT_TOOL_HEAP_PAD = 8u << 20;

// A short-lived tool process (a replay, a save check) allocates a few megabytes and then frees
// them only when it exits. Faulting that memory in one 4 KB page at a time is a good part of a
// replay's start-up, so the tool asks the allocator to grow its heap in one large step and the
// system to back that step with large pages where it can. Without large pages (or on another
// system) it stays an ordinary heap. `padBytes` is how far the heap grows at a time.
void UseLargePagesForToolHeap(std::size_t padBytes = DEFAULT_TOOL_HEAP_PAD);

}  // namespace arc
