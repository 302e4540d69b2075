// Support for the editor's scenario tests: a fixture that runs the whole
// editor on the headless console in a scratch directory, with the
// platform's own pilot files, and helpers to write pilot files there and
// read them back.
#pragma once

#include "app/editor.h"
#include "app/pilot_file.h"
#include "app/pilot_record.h"
#include "console/headless.h"
#include "screen/keyboard.h"
#include "support/looks.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

namespace vantorel::test {

using Bytes = std::vector<std::uint8_t>;

// A record whose every byte differs from its neighbours, so a test sees any
// byte a save should not have touched.
inline PilotRecord patterned_record() {
    PilotRecord record{};
    for (std::size_t i = 0; i < PILOT_RECORD_SIZE; ++i)
        record.bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
    return record;
}

inline Bytes bytes_of(const PilotRecord &record) {
    return Bytes(record.bytes, record.bytes + PILOT_RECORD_SIZE);
}

inline void write_file(const std::string &name, const Bytes &bytes) {
    std::ofstream out(name, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

inline void write_pilot(const std::string &name, const PilotRecord &record) {
    write_file(name, bytes_of(record));
}

inline Bytes read_file(const std::string &name) {
    std::ifstream in(name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lines of the message box on the screen now (see box_message),
// joined by '\r'.
inline std::string box_shown() {
    return box_message(headless::screen());
}

// The box of a pilot that cannot be opened: the headline of its cause, then
// the file looked for and why (the system's words, which each platform's
// tests check), then the prompt.
inline void expect_refused(const std::string &headline, const std::string &file,
                           const std::string &reason = "") {
    const std::string box = box_shown();
    const std::string head = headline + "\r" + file + ": ";
    EXPECT_TRUE(box.starts_with(head)) << box;
    EXPECT_TRUE(box.ends_with("\rPress any key to continue")) << box;
    if (!reason.empty()) {
        EXPECT_EQ(box, head + reason + "\rPress any key to continue");
    }
}

inline void expect_not_found(const std::string &file, const std::string &reason = "") {
    expect_refused("Pilot Not Found", file, reason);
}

// The last line of a box about a save: what the file holds afterwards.
inline constexpr const char *AS_IT_WAS = "The file is as it was.";
inline constexpr const char *MAY_HOLD_PART = "The file may hold part of the new record.";
inline constexpr const char *HOLDS_NEW = "The file holds the new record.";
inline constexpr const char *HOLDS_NEW_UNCONFIRMED =
    "The file holds the new record,\rbut the system could not confirm it is on the disk.";
inline constexpr const char *WENT_ELSEWHERE =
    "The record went into the old file, which the name no longer leads to.";

// The box about a save: the headline, the reason and what the file holds.
inline void expect_save_box(const std::string &headline, const std::string &reason,
                            const std::string &last) {
    EXPECT_EQ(box_shown(), headline + "\r" + reason + "\r" + last + "\rPress any key to continue");
}

// The box of a save that was refused or failed.
inline void expect_not_saved(const std::string &reason, const std::string &last) {
    expect_save_box("Pilot Not Saved", reason, last);
}

// A directory of its own under the system's temporary one.
inline std::filesystem::path scratch_directory(const char *prefix) {
    std::random_device random;
    for (;;) {
        const std::filesystem::path dir =
            std::filesystem::temp_directory_path() / (prefix + std::to_string(random()));
        if (std::filesystem::create_directory(dir)) return dir;
    }
}

class EditorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        reset();
        pilot_file_calls = &platform_pilot_file_calls;
        old_dir_ = std::filesystem::current_path();
        dir_ = scratch_directory("vantorel-test-");
        std::filesystem::current_path(dir_);
    }

    // Console and keyboard as at the start of a test, for each case of a
    // table; the editor sets up the screen itself.
    static void reset() {
        headless::start();
        kbd_reset();
    }

    void TearDown() override {
        pilot_file_calls = &platform_pilot_file_calls;
        std::filesystem::current_path(old_dir_);
        std::error_code ignored;
        std::filesystem::permissions(dir_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
        std::filesystem::remove_all(dir_, ignored);
        headless::stop();
    }

    // Script items.
    static void keys(std::initializer_list<int> codes) {
        for (int code : codes) headless::key(code);
    }
    static void type(const char *text) { headless::type(text); }
    static void at(std::function<void()> check) { headless::checkpoint(std::move(check)); }

    // Types a pilot name and Enter in the name field.
    static void open_pilot(const char *name) {
        type(name);
        keys({KEY_ENTER});
    }

    // Leaves the main menu and answers the save question.
    static void leave_and_answer(char answer) { keys({KEY_ESC, answer}); }

    // Runs the editor over the script; it must end normally, with status 1.
    static void run_editor() {
        try {
            EXPECT_EQ(editor_main(), 1);
        } catch (const headless::ScriptExhausted &e) {
            ADD_FAILURE() << e.what();
        }
    }

    // The screen rectangle as text, or its attributes.
    static std::string text(int x, int y, int w, int h) { return headless::text(x, y, w, h); }
    static std::string attrs(int x, int y, int w, int h) { return headless::attrs(x, y, w, h); }

    std::filesystem::path dir_;

  private:
    std::filesystem::path old_dir_;
};

} // namespace vantorel::test
