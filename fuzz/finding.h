// How every fuzz target reports what it found: a line on standard error,
// then abort, so that libFuzzer keeps the input that did it.
#pragma once

namespace vantorel::fuzzing {

// Prints the finding (printf format) and aborts.
// MinGW checks a printf format as msvcrt's unless told it is the C99 one,
// which the Windows build links.
#if defined(__MINGW32__)
[[noreturn]] void fail(const char *format, ...) __attribute__((format(gnu_printf, 1, 2)));
#else
[[noreturn]] void fail(const char *format, ...) __attribute__((format(printf, 1, 2)));
#endif

} // namespace vantorel::fuzzing
