// The program's entry: the command line, then the editor on the platform it
// was built for.
#include "app/command_line.h"
#include "app/editor.h"
#include "platform/platform.h"

#include <cstdio>
#include <string>

namespace {

// The message has been printed: where it would vanish with its window, it
// waits for a key first.
int held(int status) {
    std::fflush(stdout);
    std::fflush(stderr);
    vantorel::platform_hold_message();
    return status;
}

int mistake(const std::string &what) {
    std::fprintf(stderr, "vantorel: %s\n", what.c_str());
    return held(2);
}

} // namespace

int main(int argc, char **argv) {
    using namespace vantorel;
    const CommandLine command = read_command_line(platform_arguments(argc, argv));
    switch (command.action) {
    case CommandAction::help:
        std::fputs(platform_command_style == CommandStyle::windows ? command_help_windows
                                                                   : command_help,
                   stdout);
        return held(0);
    case CommandAction::version: std::fputs(command_version, stdout); return held(0);
    case CommandAction::error: return mistake(command.error);
    case CommandAction::edit: break;
    }
    StartPlace place;
    std::string why;
    if (!command.path.empty() && !find_start_place(command.path, &place, &why)) return mistake(why);
    if (!place.directory.empty() && !platform_change_directory(place.directory, &why))
        return mistake(printable_line(place.directory + ": " + why));
    const char *first_file = place.pilot_file.empty() ? nullptr : place.pilot_file.c_str();
    platform_use_pointer(command.pointer);
    return run_on_platform("vantorel", [first_file](PlatformSession &) {
        return static_cast<int>(editor_main(first_file));
    });
}
