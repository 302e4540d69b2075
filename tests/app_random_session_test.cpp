// Random key sessions on the whole editor: after each one, every pilot file
// must hold exactly what the model of the session says, byte for byte.
//
// The sessions are reproducible: a failure names its seed, and
// VANTOREL_RANDOM_SEED=<seed> runs that one session alone (with its keys
// and the model's notes printed on failure). VANTOREL_RANDOM_SESSIONS=<n>
// runs n sessions instead of the usual count.
#include "app_random_model.h"
#include "support/editor_test.h"

#include <cstdlib>
#include <random>

namespace vantorel::test {
namespace {

using random_session::Disk;
using random_session::Rng;
using random_session::Session;

constexpr int sessions = 1000;
constexpr int keys_per_session = 200;

class RandomSessions : public EditorTest {
  protected:
    void SetUp() override {
        EditorTest::SetUp();
        // Files in memory where there is a file system for it: every save
        // ends in fsync, and a thousand sessions should not wait for a disk.
        std::error_code none;
        std::random_device random;
        for (int tries = 0; memory_dir_.empty() && tries < 100; ++tries) {
            const std::filesystem::path dir =
                "/dev/shm/vantorel-random-" + std::to_string(random());
            if (std::filesystem::create_directory(dir, none)) memory_dir_ = dir;
        }
        if (!memory_dir_.empty()) std::filesystem::current_path(memory_dir_);
    }
    void TearDown() override {
        if (!memory_dir_.empty()) {
            std::filesystem::current_path(dir_);
            std::error_code ignored;
            std::filesystem::remove_all(memory_dir_, ignored);
        }
        EditorTest::TearDown();
    }

    // Runs one session; "" when the files and the record agree with the model.
    static std::string run_session(std::uint64_t seed, std::string *trace) {
        for (const auto &entry : std::filesystem::directory_iterator("."))
            std::filesystem::remove_all(entry.path());
        reset();
        Rng rng(seed);
        const Disk before = random_session::make_pilots(rng);
        for (const auto &[name, bytes] : before) write_file(name, bytes);
        Session session(rng.next(), before);
        session.script(keys_per_session);
        *trace = session.trace();
        try {
            if (editor_main() != 1) return "the editor did not end with status 1";
        } catch (const headless::ScriptExhausted &e) {
            return e.what();
        }
        if (headless::script_left() != 0)
            return "the editor ended with " + std::to_string(headless::script_left()) +
                   " script items left";
        if (!session.mismatch().empty()) return session.mismatch();
        for (const auto &[name, want] : session.disk()) {
            const Bytes got = read_file(name);
            if (got == want) continue;
            std::string why = name + " differs from the model";
            if (got.size() != want.size())
                return why + ": " + std::to_string(got.size()) + " bytes, want " +
                       std::to_string(want.size());
            for (std::size_t i = 0; i < got.size(); ++i)
                if (got[i] != want[i])
                    return why + " first at byte " + std::to_string(i) + ": " +
                           std::to_string(got[i]) + ", want " + std::to_string(want[i]);
        }
        return "";
    }

    std::filesystem::path memory_dir_;
};

TEST_F(RandomSessions, EveryFileEqualsTheModelAfterEverySession) {
    const char *one = std::getenv("VANTOREL_RANDOM_SEED");
    const char *count = std::getenv("VANTOREL_RANDOM_SESSIONS");
    const std::uint64_t first = one ? std::strtoull(one, nullptr, 10) : 1;
    const int n = one ? 1 : count ? std::atoi(count) : sessions;
    for (std::uint64_t seed = first; seed < first + static_cast<std::uint64_t>(n); ++seed) {
        std::string trace;
        const std::string failure = run_session(seed, &trace);
        if (failure.empty()) continue;
        ADD_FAILURE() << "session " << seed << ": " << failure
                      << "\nrerun it alone with VANTOREL_RANDOM_SEED=" << seed
                      << (one ? "\nkeys:" + trace : std::string());
        break;
    }
}

} // namespace
} // namespace vantorel::test
