// The program's entry: the command line, then the editor on the platform it
// was built for.
#include "app/command_line.h"
#include "app/editor.h"
#include "platform/platform.h"

#include <cstdio>

int main(int argc, char **argv) {
    using namespace vantorel;
    const CommandLine command = read_command_line(platform_arguments(argc, argv));
    switch (command.action) {
    case CommandAction::help: std::fputs(command_help, stdout); return 0;
    case CommandAction::version: std::fputs(command_version, stdout); return 0;
    case CommandAction::error:
        std::fprintf(stderr, "vantorel: %s\n", command.error.c_str());
        return 2;
    case CommandAction::edit: break;
    }
    StartPlace place;
    std::string why;
    if (!command.path.empty() && !find_start_place(command.path, &place, &why)) {
        std::fprintf(stderr, "vantorel: %s\n", why.c_str());
        return 2;
    }
    if (!place.directory.empty() && !platform_change_directory(place.directory, &why)) {
        std::fprintf(stderr, "vantorel: %s: %s\n", place.directory.c_str(), why.c_str());
        return 2;
    }
    const char *first_file = place.pilot_file.empty() ? nullptr : place.pilot_file.c_str();
    return run_on_platform("vantorel", [first_file](PlatformSession &) {
        return static_cast<int>(editor_main(first_file));
    });
}
