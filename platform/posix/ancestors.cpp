// The walk up the process tree through /proc/PID/stat.
#include "platform/posix/ancestors.h"

#include "platform/posix/tables/proc_stat.h"

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace vantorel {

Multiplexer nearest_multiplexer_ancestor() {
    long pid = static_cast<long>(getppid());
    for (int generation = 0; generation < 64 && pid > 1; ++generation) {
        char path[32];
        std::snprintf(path, sizeof path, "/proc/%ld/stat", pid);
        const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0) return Multiplexer::none;
        // The name is at most 15 bytes: 128 reach well past the parent's pid.
        char line[128];
        const ssize_t size = ::read(fd, line, sizeof line);
        ::close(fd);
        std::string_view name;
        long parent = 0;
        if (size <= 0 ||
            !read_proc_stat(std::string_view(line, static_cast<std::size_t>(size)), &name, &parent))
            return Multiplexer::none;
        if (const Multiplexer found = multiplexer_named(name); found != Multiplexer::none)
            return found;
        pid = parent;
    }
    return Multiplexer::none;
}

} // namespace vantorel
