#pragma once
// The coroutine support of the standard library: <coroutine> where the library has it,
// <experimental/coroutine> on older libc++ (the browser build).
#if __has_include(<coroutine>)
#include <coroutine>
namespace arc::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace arc::co
#else
#include <experimental/coroutine>
namespace arc::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace arc::co
#endif
