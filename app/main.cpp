// The program's entry: the command line, then the editor on the platform it
// was built for.
#include "app/command_line.h"
#include "app/editor.h"
#include "platform/platform.h"

#include <string>

namespace {

using vantorel::TextStream;

// The message has been printed: where it would vanish with its window, it
// waits for a key first.
int held(int status) {
    vantorel::platform_hold_message();
    return status;
}

int mistake(const vantorel::CommandMistake &what) {
    vantorel::platform_write_text(TextStream::error, vantorel::mistake_text(what));
    return held(2);
}

} // namespace

int main(int argc, char **argv) {
    using namespace vantorel;
    const CommandLine command = read_command_line(platform_arguments(argc, argv));
    switch (command.action) {
    case CommandAction::help:
        platform_write_text(TextStream::output, platform_command_style == CommandStyle::windows
                                                    ? command_help_windows
                                                    : command_help);
        return held(0);
    case CommandAction::version:
        platform_write_text(TextStream::output, command_version);
        return held(0);
    case CommandAction::error: return mistake(command.mistake);
    case CommandAction::edit: break;
    }
    StartPlace place;
    CommandMistake refused;
    if (!command.path.empty() && !find_start_place(command.path, &place, &refused))
        return mistake(refused);
    std::string why;
    if (!place.directory.empty() && !platform_change_directory(place.directory, &why))
        return mistake({place.directory + ": " + why, place.directory});
    const char *first_file = place.pilot_file.empty() ? nullptr : place.pilot_file.c_str();
    platform_use_pointer(command.pointer);
    return run_on_platform("vantorel", [first_file](PlatformSession &) {
        return static_cast<int>(editor_main(first_file));
    });
}
