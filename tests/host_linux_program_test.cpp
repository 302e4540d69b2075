// The programs of the tarballs as a player runs them, in tmux: the x86-64
// one in an empty root, a folder holding nothing but the program and a
// pilot (no C library, no locale files, no /dev), where it shows the frames
// of UTF-8 from the locale's name alone and saves the pilot as the build's
// own program saves it; the arm64 one under qemu-aarch64, with no ARM C
// library given to qemu, saving the same bytes again. The empty root is a
// chroot (as root, or in a user namespace of its own where that is
// allowed); elsewhere the program runs with an empty environment and an
// empty LD_LIBRARY_PATH, and the test says so.
#include "support/linux_dist.h"
#include "support/tmux.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <sys/stat.h>

namespace vantorel::test {
namespace {

namespace fs = std::filesystem;

// How a folder is made a program's whole root here: the command that runs
// a program in it (before the folder's path), or empty where none can. Tried
// once, with program.
const std::string &root_command(const std::string &program) {
    static const std::string command = [&] {
        char dir[] = "/tmp/vantorel-root-probe-XXXXXX";
        if (!::mkdtemp(dir)) return std::string();
        const std::string probe = std::string(dir) + "/probe";
        fs::copy_file(program, probe);
        // Whole paths: the program's environment has no PATH.
        std::string chroot = shell("command -v chroot"), unshare = shell("command -v unshare");
        if (!chroot.empty()) chroot.pop_back();
        if (!unshare.empty()) unshare.pop_back();
        std::string found;
        for (const std::string &way : {chroot, unshare + " -r " + chroot}) {
            const std::string run = way + " '" + dir + "' /probe --version";
            if (shell(run + " 2>/dev/null") == "vantorel " + version + "\n") {
                found = way;
                break;
            }
        }
        fs::remove_all(dir);
        std::cout << "[ note     ] the empty root: "
                  << (found.empty() ? "no chroot here, env -i and an empty LD_LIBRARY_PATH" : found)
                  << "\n";
        return found;
    }();
    return command;
}

class DistProgram : public Tmux {
  protected:
    void SetUp() override {
        Tmux::SetUp();
        if (IsSkipped()) return;
        if (auto why = missing_programs({"tar", "qemu-aarch64"})) GTEST_SKIP() << *why;
        for (const Architecture &arch : architectures) {
            ASSERT_TRUE(fs::exists(tarball_of(arch)))
                << tarball_of(arch) << " is not there (make dist-linux)";
            ASSERT_EQ(shell("tar -xzf '" + tarball_of(arch) + "' -C '" + dir_ + "' && echo done"),
                      "done\n");
        }
        sample_ = make_pilot(dir_ + "/sample.plt");
        ASSERT_EQ(sample_.size(), 1706u);
        first_socket_ = socket_;
    }

    std::string make_pilot(const std::string &path) {
        EXPECT_EQ(std::system(("'" + binary_dir + "/make_pilot' '" + path + "'").c_str()), 0);
        return read_file(path);
    }

    std::string program_of(const Architecture &arch) {
        return dir_ + "/" + folder_of(arch) + "/vantorel";
    }

    // A folder holding only the x86-64 program and the sample pilot, and
    // the program started in it with nothing of the environment but TERM
    // and locale; the path of the pilot in it.
    std::string start_in_empty_root(const std::string &locale) {
        const std::string root = dir_ + "/root";
        fs::remove_all(root);
        fs::create_directory(root);
        fs::copy_file(program_of(x86_64), root + "/vantorel");
        std::ofstream(root + "/DEMO.plt", std::ios::binary) << sample_;
        const std::string plain = "-i TERM=\"$TERM\" " + locale + " ";
        const std::string &chroot = root_command(program_of(x86_64));
        if (chroot.empty()) {
            program_dir_ = root;
            arguments_ = "'" + root + "'";
            start("vantorel", plain + "LD_LIBRARY_PATH=");
        } else {
            program_dir_ = "";
            arguments_ = "/";
            start("vantorel", plain + chroot + " '" + root + "'");
        }
        return root + "/DEMO.plt";
    }

    // The sample pilot in the test's folder again, as DEMO.plt; its path.
    std::string fresh_demo() {
        std::ofstream(dir_ + "/DEMO.plt", std::ios::binary | std::ios::trunc) << sample_;
        return dir_ + "/DEMO.plt";
    }

    // The pilot's bytes after edit_and_save_demo() in the program start()
    // started.
    std::string edited(const std::string &pilot) {
        const auto session = [this] {
            ASSERT_TRUE(wait_for("Pilot Name:")) << screen();
            edit_and_save_demo();
            expect_terminal_given_back("1");
        };
        session();
        stop_server();
        return read_file(pilot);
    }

    // A tmux server of its own for each session.
    void next_server(const std::string &name) { use_socket(first_socket_ + "-" + name); }

    std::string sample_;
    std::string first_socket_;
};

TEST_F(DistProgram, InAnEmptyRootTheLocalesNameAloneGivesTheFramesOfUtf8) {
    struct Case {
        const char *locale;
        const char *top, *side; // the name window's top border, and a side
    };
    constexpr Case cases[] = {
        {"LANG=C.UTF-8", "╔═══════════════════════╗", "║ Pilot Name:"},
        {"LC_ALL=C.utf8 LANG=C", "╔═══════════════════════╗", "║ Pilot Name:"},
        // The lines of the terminal's graphics set, as tmux keeps them.
        {"LANG=C", "lqqqqqqqqqqqqqqqqqqqqqqqk", "x Pilot Name:"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.locale);
        next_server(std::to_string(&c - cases));
        start_in_empty_root(c.locale);
        ASSERT_TRUE(wait_for("Pilot Name:")) << screen();
        EXPECT_NE(screen().find(c.top), std::string::npos) << screen();
        EXPECT_NE(screen().find(c.side), std::string::npos) << screen();
        keys("Escape");
        expect_terminal_given_back("1");
    }
}

TEST_F(DistProgram, InAnEmptyRootItSavesThePilotAsTheBuildsOwnProgramDoes) {
    next_server("build");
    const std::string demo = fresh_demo();
    start("vantorel", "LANG=C.UTF-8");
    const std::string by_build = edited(demo);
    ASSERT_NE(by_build, sample_) << "the build's own program saved nothing";

    next_server("root");
    const std::string in_root = start_in_empty_root("LANG=C.UTF-8");
    const std::string by_tarball = edited(in_root);
    EXPECT_EQ(by_tarball.size(), 1706u);
    EXPECT_TRUE(by_tarball == by_build) << "the tarball's program saved other bytes";
}

TEST_F(DistProgram, TheArmProgramRunsUnderQemuAndSavesTheSameBytes) {
    const std::string arm = program_of(aarch64);
    EXPECT_EQ(shell("env -i qemu-aarch64 '" + arm + "' --version; echo status $?"),
              "vantorel " + version + "\nstatus 0\n");

    next_server("x86");
    std::string demo = fresh_demo();
    program_dir_ = dir_ + "/" + folder_of(x86_64);
    start("vantorel", "-i TERM=\"$TERM\" LANG=C.UTF-8");
    const std::string by_x86 = edited(demo);
    ASSERT_NE(by_x86, sample_) << "the x86-64 program saved nothing";

    next_server("arm");
    demo = fresh_demo();
    program_dir_ = "";
    start(arm, "-i TERM=\"$TERM\" LANG=C.UTF-8 \"$(command -v qemu-aarch64)\"");
    const std::string by_arm = edited(demo);
    EXPECT_EQ(by_arm.size(), 1706u);
    EXPECT_TRUE(by_arm == by_x86) << "the arm64 program saved other bytes";
}

} // namespace
} // namespace vantorel::test
