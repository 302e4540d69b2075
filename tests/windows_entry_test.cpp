// The program's entry on Windows: its command line split as shell32 splits
// it, arguments beyond ASCII from the UTF-16 command line, and a process
// without a console told so on standard error.
#include "platform/windows/tables/windows_command_line.h"
#include "platform/windows/wide_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <windows.h>

namespace {

using vantorel::utf8_from_wide;

const std::wstring editor =
    vantorel::wide_from_utf8(std::string(VANTOREL_BINARY_DIR) + "/vantorel.exe");

// CommandLineToArgvW itself, which the program does without so as to need
// no shell32.
std::vector<std::string> shell32_split(const std::wstring &line) {
    using Split = LPWSTR *(WINAPI *)(LPCWSTR, int *);
    const HMODULE shell32 = LoadLibraryW(L"shell32.dll");
    const auto split = reinterpret_cast<Split>(
        reinterpret_cast<void (*)()>(GetProcAddress(shell32, "CommandLineToArgvW")));
    std::vector<std::string> arguments;
    int count = 0;
    LPWSTR *argv = split ? split(line.c_str(), &count) : nullptr;
    for (int i = 0; i < count; ++i) arguments.push_back(utf8_from_wide(argv[i]));
    LocalFree(argv);
    return arguments;
}

TEST(WindowsEntry, CommandLinesSplitAsShell32SplitsThem) {
    const wchar_t *lines[] = {
        L"prog a b",
        L"\"C:\\my prog\\x.exe\" a",
        L"\"a b\"c d",
        L"pro\"g a",
        L"prog \"a b\" c\t\td ",
        L"prog \"\" a \"\"",
        L"prog a\\\\\\b d\"e f\"g h",
        L"prog a\\\\\\\"b c d",
        L"prog a\\\\\\\\\"b c\" d e",
        L"prog \"a\\\\\" \\\\server\\share",
        L"prog a\"b\"\" c d",
        L"prog \"a\"\"b c\" \"\"\"\" \"\"\"\"\"\" \"a\"\"\"b a\"\"b \"\"\"a\"\"\" b",
        L"vantorel.exe \"C:\\Games\\Pilots \\\"",
        L"vantorel.exe C:\\Pil\u00f6ten \"D:\\\u65e5\u672c \u8a9e\"",
    };
    for (const wchar_t *line : lines)
        EXPECT_EQ(vantorel::split_command_line(utf8_from_wide(line)), shell32_split(line))
            << utf8_from_wide(line);
}

struct Outcome {
    DWORD status = 0;
    std::string output; // standard error, or standard output when asked
};

// Runs the editor with arguments, without a console of any kind, standard
// input from NUL and the chosen stream into a pipe.
Outcome run_detached(const std::wstring &arguments, bool want_stdout = false) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE read_end = nullptr, write_end = nullptr;
    CreatePipe(&read_end, &write_end, &inherit, 0);
    SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
    const HANDLE nul =
        CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    &inherit, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOW start{};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = nul;
    start.hStdOutput = want_stdout ? write_end : nul;
    start.hStdError = want_stdout ? nul : write_end;
    std::wstring line = L"\"" + editor + L"\" " + arguments;
    PROCESS_INFORMATION process{};
    Outcome run;
    const BOOL started = CreateProcessW(editor.c_str(), line.data(), nullptr, nullptr, TRUE,
                                        DETACHED_PROCESS, nullptr, nullptr, &start, &process);
    CloseHandle(write_end);
    CloseHandle(nul);
    EXPECT_TRUE(started) << "cannot start " << utf8_from_wide(editor);
    if (!started) return run;
    char buffer[512];
    DWORD got = 0;
    while (ReadFile(read_end, buffer, sizeof buffer, &got, nullptr) && got > 0)
        run.output.append(buffer, got);
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &run.status);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    CloseHandle(read_end);
    return run;
}

TEST(WindowsEntry, WithoutAConsoleTheEditorSaysSoOnOneLineAndEndsWithStatus2) {
    const Outcome run = run_detached(L"");
    EXPECT_EQ(run.status, 2u);
    EXPECT_TRUE(run.output.starts_with("vantorel: no console to run in: ")) << run.output;
    EXPECT_EQ(run.output.find('\n'), run.output.size() - 1) << run.output;
}

// The directory named on the command line reaches the program whole, and
// its name comes back in UTF-8.
TEST(WindowsEntry, ArgumentsBeyondAsciiComeWholeFromTheCommandLine) {
    const std::wstring folder = L"Z:\\no such folder\\Pil\u00f6tenkanzel \u65e5\u672c";
    const Outcome run = run_detached(L"\"" + folder + L"\"");
    EXPECT_EQ(run.status, 2u);
    EXPECT_TRUE(run.output.starts_with("vantorel: " + utf8_from_wide(folder) + ": ")) << run.output;

    const Outcome version = run_detached(L"--version", true);
    EXPECT_EQ(version.status, 0u);
    EXPECT_TRUE(version.output.starts_with("vantorel ")) << version.output;
}

} // namespace
