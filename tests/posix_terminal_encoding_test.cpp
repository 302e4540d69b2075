// The terminal's encoding from the environment, on the system's own
// locales: a Latin-1 locale made for the test in LOCPATH's folder, and
// names of locales that no system has (xx_XX), as a machine without locale
// files has none of any name.
#include "platform/posix/terminal_encoding.h"
#include "support/programs.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

namespace vantorel::test {
namespace {

constexpr const char *variables[] = {"LC_ALL", "LC_CTYPE", "LANG", "LOCPATH"};

class TerminalEncoding : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char *name : variables) {
            const char *value = std::getenv(name);
            saved_.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
        }
        if (auto why = missing_programs({"localedef"})) GTEST_SKIP() << *why;
        if (!std::filesystem::exists("/usr/share/i18n/locales/en_US")) {
            if (std::getenv("CI")) ADD_FAILURE() << "no locale sources (the locales package)";
            GTEST_SKIP() << "no locale sources in /usr/share/i18n (the locales package)";
        }
        char dir[] = "/tmp/vantorel-locales-XXXXXX";
        ASSERT_NE(::mkdtemp(dir), nullptr);
        dir_ = dir;
        // localedef's status is 1 for its warnings too: the locale's folder
        // tells whether it was made.
        const std::string make = "localedef --no-archive -i en_US -f ISO-8859-1 '" + dir_ +
                                 "/en_US.ISO-8859-1' >/dev/null 2>&1";
        [[maybe_unused]] const int status = std::system(make.c_str());
        ASSERT_TRUE(std::filesystem::exists(dir_ + "/en_US.ISO-8859-1/LC_CTYPE"))
            << "localedef made no Latin-1 locale in " << dir_;
    }

    void TearDown() override {
        for (std::size_t i = 0; i < saved_.size(); ++i) {
            if (saved_[i])
                ::setenv(variables[i], saved_[i]->c_str(), 1);
            else
                ::unsetenv(variables[i]);
        }
        std::setlocale(LC_CTYPE, "C");
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

    std::vector<std::optional<std::string>> saved_;
    std::string dir_;
};

TEST_F(TerminalEncoding, TheNameSaysUtf8AndTheSystemsLocaleTellsTheRest) {
    struct Case {
        const char *lc_all, *lc_ctype, *lang;
        Encoding want;
    };
    constexpr Case cases[] = {
        // UTF-8 by its name alone: the system has no such locale.
        {nullptr, nullptr, "xx_XX.UTF-8", Encoding::utf8},
        {"", "xx_XX.utf8", "C", Encoding::utf8},
        // The system's locale of that name, a Latin-1 one.
        {nullptr, nullptr, "en_US.ISO-8859-1", Encoding::latin1},
        {nullptr, "en_US.ISO-8859-1", "xx_XX.UTF-8", Encoding::latin1},
        // LC_ALL over the others.
        {"C", nullptr, "en_US.ISO-8859-1", Encoding::ascii},
        {"POSIX", "xx_XX.UTF-8", nullptr, Encoding::ascii},
        // No such locale on the system: ASCII.
        {nullptr, nullptr, "xx_XX.KOI8-R", Encoding::ascii},
        {nullptr, nullptr, "xx_XX", Encoding::ascii},
        {nullptr, nullptr, nullptr, Encoding::ascii},
    };
    const auto shown = [](const char *value) {
        return value ? "\"" + std::string(value) + "\"" : std::string("unset");
    };
    for (const Case &c : cases) {
        ::setenv("LOCPATH", dir_.c_str(), 1);
        const char *values[] = {c.lc_all, c.lc_ctype, c.lang};
        for (int i = 0; i < 3; ++i) {
            if (values[i])
                ::setenv(variables[i], values[i], 1);
            else
                ::unsetenv(variables[i]);
        }
        EXPECT_EQ(terminal_encoding(), c.want) << "LC_ALL " << shown(c.lc_all) << ", LC_CTYPE "
                                               << shown(c.lc_ctype) << ", LANG " << shown(c.lang);
        std::setlocale(LC_CTYPE, "C");
    }
}

} // namespace
} // namespace vantorel::test
