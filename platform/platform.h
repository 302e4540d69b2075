// What every platform provides, in one block: the life of a program on the
// platform's screen and keyboard, its arguments, the time of day, and the
// system calls of the pilot file. Each folder platform/<name>/ defines all
// of it, and exactly one of them is built into a program. Nothing here
// names a type of any operating system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vantorel {

// What a running program may ask of its platform beyond the console.
class PlatformSession {
  public:
    virtual ~PlatformSession() = default;

    // The bytes of the latest input read from a terminal, as they came,
    // for the key tester. Only a platform that reads a terminal has them;
    // the others give nothing.
    virtual std::string_view raw_input() const { return {}; }
};

// The life of a program on the platform: sets up the screen and keyboard
// (a terminal, a console window, a page), installs the platform's console
// driver, runs body, gives the screen back as it was and returns body's
// status. Where there is nothing to run on it says so on one line of
// standard error, beginning with program, and returns 2; if the screen goes
// away while body runs (a terminal or window closed), body is ended there,
// nothing more is written, and the status is 2 (or the signal's own
// status, where a signal ended it).
int run_on_platform(const char *program, const std::function<int(PlatformSession &)> &body);

// Whether the platform's screen answers the pointer (a mouse, a touch
// screen, a pen). On at start; a program turns it off (--no-mouse) before
// run_on_platform, to leave the mouse to the terminal.
void platform_use_pointer(bool use);

// The program's arguments after its name, as UTF-8 (main's argc and argv;
// a platform whose system hands them over in another form reads them from
// there).
std::vector<std::string> platform_arguments(int argc, char **argv);

// What a path names now.
enum class PathKind { missing, directory, file, other };

// What path names: nothing (with the system's reason in *error), a
// directory, a regular file, or anything else.
PathKind platform_path_kind(const std::string &path, std::string *error);

// The characters that end the name of a folder in a path ("/" on POSIX).
extern const char *const platform_path_separators;

// How the platform's users write a command line: POSIX's -h and --help, or
// Windows' /? and /help as well, with its paths in the help's examples.
enum class CommandStyle { posix, windows };
extern const CommandStyle platform_command_style;

// Where a program's own lines go.
enum class TextStream { output, error };

// Writes text (UTF-8) to standard output or standard error at once. Where
// the stream is a console that would show bytes in a code page of its own
// (Windows), the console is given the characters themselves, its code
// pages left alone; a file or a pipe gets the UTF-8 bytes.
void platform_write_text(TextStream stream, std::string_view text);

// Called once the program has printed a message it ends on (its help, a
// mistake, a path it cannot use). Where the program's window closes as it
// ends (a Windows console of its own, as a double-click or a drop onto the
// program gives), the user is asked to press a key first, to read it.
void platform_hold_message();

// Makes path the current directory, where pilots are looked up by name.
// False with the system's reason in *error when it cannot.
bool platform_change_directory(const std::string &path, std::string *error);

// The local time of day: microseconds since midnight.
std::int64_t platform_time_of_day_us();

// Microseconds of the platform's monotonic clock, which never goes back.
std::int64_t platform_monotonic_us();

// ----------------------------------------------------------------------------
// The pilot file's system calls, as one table (pilot_file.h holds the
// policy that uses them).

// An open file of the platform. NO_FILE for none.
using FileHandle = std::intptr_t;
inline constexpr FileHandle NO_FILE = -1;

// Which file a name or an open file is, and which version of it: the
// platform fills both parts with whatever tells files and their changes
// apart (device and inode, size and modification time, on POSIX).
struct FileStamp {
    std::uint64_t file[2] = {};
    std::uint64_t version[3] = {};

    bool same_file(const FileStamp &other) const {
        return file[0] == other.file[0] && file[1] == other.file[1];
    }
    bool same_version(const FileStamp &other) const {
        return same_file(other) && version[0] == other.version[0] &&
               version[1] == other.version[1] && version[2] == other.version[2];
    }
};

// How many names of a directory match a name regardless of case.
enum class NameMatch { none, one, several };

// The match for count names.
inline NameMatch name_match_for(int count) {
    return count == 0 ? NameMatch::none : count == 1 ? NameMatch::one : NameMatch::several;
}

// Why a file could not be opened for update, as far as the system tells.
enum class FileFault {
    none,
    missing,    // nothing of that name exists
    read_only,  // no write permission, a read-only attribute, a read-only file system
    in_use,     // another program holds it: a sharing violation or a lock
    not_a_file, // a directory, a device, a FIFO, a reserved name
    other,      // anything else
};

// Every call reports failure as its result and keeps a text saying why for
// last_error. Texts (names, reasons) are in code page 437, the characters
// the screen shows and the keyboard types.
struct PilotFileCalls {
    // Opens the existing regular file path for reading and writing. It never
    // creates a file, never blocks on a device or a pipe and never makes a
    // terminal the controlling one, and it refuses a file that may_write
    // calls read-only, whoever the user is. NO_FILE on failure, with its
    // kind in *fault.
    FileHandle (*open_update)(const char *path, FileFault *fault);

    // The stamp of an open file, and of the file a name leads to now; when
    // the name leads nowhere or cannot be looked up, *fault says which
    // (missing, or another kind: the lookup itself failed).
    bool (*stamp_of_file)(FileHandle file, FileStamp *stamp);
    bool (*stamp_of_path)(const char *path, FileStamp *stamp, FileFault *fault);

    // Reads up to size bytes from the start of the file, or writes size
    // bytes there; the bytes moved, or -1. A read gives fewer bytes only at
    // the end of the file.
    long (*read_start)(FileHandle file, void *buffer, std::size_t size);
    long (*write_start)(FileHandle file, const void *buffer, std::size_t size);

    // Makes the file size bytes long, cutting off what lies past them.
    bool (*set_size)(FileHandle file, std::size_t size);

    // Flushes what was written through to the disk.
    bool (*sync)(FileHandle file);

    // Closes the file; the handle is gone even when this fails.
    bool (*close)(FileHandle file);

    // Whether the file named path may be written now: its permissions, its
    // read-only attribute and its file system allow it. A file that says no
    // one may write it (no write bit in its mode, the read-only attribute,
    // the page's flag) is read-only for every user, an administrator too.
    // An open handle may still write to a file made read-only since it was
    // opened. False with *fault read_only when it may not be written,
    // missing when the name leads nowhere, another kind when it could not
    // be told.
    bool (*may_write)(const char *path, FileFault *fault);

    // Looks in the current directory for names equal to name regardless of
    // case; with one, copies it into found (size bytes).
    NameMatch (*find_ignoring_case)(const char *name, char *found, std::size_t size);

    // Calls each(name, context) for every file of the current directory
    // that code page 437 can spell, in no order: what open_update would
    // refuse as no file at all (a directory, a device, a FIFO) is left
    // out, and so is a name the system cannot hold. False when the
    // directory cannot be read.
    bool (*list_names)(void (*each)(const char *name, void *context), void *context);

    // The current directory's name as its user knows it (a path, or what
    // the page calls it) into out (size bytes), cut to fit. False when it
    // cannot be told.
    bool (*directory_name)(char *out, std::size_t size);

    // Why the latest call of this table failed, for a message box line.
    const char *(*last_error)();
};

// The platform's own calls, which each platform defines
// (platform/<name>/pilot_files.cpp); platform_pilot_file_calls holds them.
namespace platform_files {
FileHandle open_update(const char *path, FileFault *fault);
bool stamp_of_file(FileHandle file, FileStamp *stamp);
bool stamp_of_path(const char *path, FileStamp *stamp, FileFault *fault);
long read_start(FileHandle file, void *buffer, std::size_t size);
long write_start(FileHandle file, const void *buffer, std::size_t size);
bool set_size(FileHandle file, std::size_t size);
bool sync(FileHandle file);
bool close(FileHandle file);
bool may_write(const char *path, FileFault *fault);
NameMatch find_ignoring_case(const char *name, char *found, std::size_t size);
bool list_names(void (*each)(const char *name, void *context), void *context);
bool directory_name(char *out, std::size_t size);
const char *last_error();
} // namespace platform_files

inline constexpr PilotFileCalls platform_pilot_file_calls = {
    platform_files::open_update,   platform_files::stamp_of_file,
    platform_files::stamp_of_path, platform_files::read_start,
    platform_files::write_start,   platform_files::set_size,
    platform_files::sync,          platform_files::close,
    platform_files::may_write,     platform_files::find_ignoring_case,
    platform_files::list_names,    platform_files::directory_name,
    platform_files::last_error,
};

} // namespace vantorel
