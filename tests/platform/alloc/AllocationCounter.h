#pragma once
// Counts heap allocations made by this test program (it replaces the global operator new).
#include <cstddef>

namespace arc::test {
size_t AllocationCount();
}
