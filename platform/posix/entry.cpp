// A program's life on POSIX: on the terminal it was started from, through
// the terminal driver.
#include "platform/platform.h"
#include "platform/posix/terminal_driver.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace vantorel {
namespace {

class TerminalSession final : public PlatformSession {
  public:
    explicit TerminalSession(const TerminalDriver &terminal) : terminal_(terminal) {}
    std::string_view raw_input() const override { return terminal_.last_input(); }

  private:
    const TerminalDriver &terminal_;
};

} // namespace

int run_on_platform(const char *program, const std::function<int(PlatformSession &)> &body) {
    TerminalDriver terminal;
    std::string error;
    if (!terminal.open(&error)) {
        std::fprintf(stderr, "%s: %s\n", program, error.c_str());
        return 2;
    }
    TerminalSession session(terminal);
    bool gone = false;
    const int status = con_run_on(
        terminal, [&] { return body(session); }, &gone);
    // A closed window: nothing to show and nobody to ask.
    if (gone)
        terminal.abandon();
    else
        terminal.close();
    return status;
}

std::vector<std::string> platform_arguments(int argc, char **argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return arguments;
}

const char *const platform_path_separators = "/";

const CommandStyle platform_command_style = CommandStyle::posix;

// A terminal shows the bytes as they come.
void platform_write_text(TextStream stream, std::string_view text) {
    std::FILE *out = stream == TextStream::output ? stdout : stderr;
    std::fwrite(text.data(), 1, text.size(), out);
    std::fflush(out);
}

// A terminal stays open after the program: nothing to hold.
void platform_hold_message() {}

PathKind platform_path_kind(const std::string &path, std::string *error) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        *error = std::strerror(errno);
        return PathKind::missing;
    }
    if (S_ISDIR(st.st_mode)) return PathKind::directory;
    return S_ISREG(st.st_mode) ? PathKind::file : PathKind::other;
}

bool platform_change_directory(const std::string &path, std::string *error) {
    if (::chdir(path.c_str()) == 0) return true;
    *error = std::strerror(errno);
    return false;
}

} // namespace vantorel
