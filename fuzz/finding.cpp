// The one way a fuzz target reports a finding.
#include "finding.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace vantorel::fuzzing {

void fail(const char *format, ...) {
    std::va_list args;
    va_start(args, format);
    std::fputs("vantorel fuzz finding: ", stderr);
    std::vfprintf(stderr, format, args);
    std::fputc('\n', stderr);
    va_end(args);
    std::abort();
}

} // namespace vantorel::fuzzing
