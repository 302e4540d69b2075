// The Windows edition's vantorel.exe as a file, read back here by a small
// reader of its PE headers and resource section: the version Explorer's
// Properties show, the manifest Windows reads before it starts the
// program, the icon and its sizes, and two links of the same objects byte
// for byte (the zip is host_windows_zip_test.cpp's). Also
// tools/make_icon.py, which draws the icon. Built natively and run by the
// Windows edition's make target once it has built the .exe and its second
// link (mk/windows.mk).
#include "support/pe_program.h"
#include "support/tmux.h"
#include "support/windows_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace vantorel::test {
namespace {

// A fresh directory of its own under /tmp.
std::string temp_dir() {
    char dir[] = "/tmp/vantorel-program-file-XXXXXX";
    return mkdtemp(dir) ? dir : "";
}

// The side an icon directory's entry gives: its byte, 0 standing for 256.
std::uint32_t entry_side(const std::string &directory, std::size_t entry) {
    const auto side = static_cast<unsigned char>(directory.at(entry));
    return side ? side : 256u;
}

std::uint32_t u32be(const std::string &b, std::size_t at) {
    const std::uint32_t v = u32(b, at);
    return (v >> 24) | (v >> 8 & 0xFF00) | (v << 8 & 0xFF0000) | (v << 24);
}

// Resource types.
constexpr std::uint32_t RT_ICON = 3, RT_GROUP_ICON = 14, RT_VERSION = 16, RT_MANIFEST = 24;

// The side of a square icon image, a PNG or an icon's 32-bit bitmap (its
// header, with the height of the image and its mask, then both); 0 when it
// is neither or not square.
std::uint32_t icon_side(const std::string &image) {
    if (image.starts_with("\x89PNG\r\n\x1a\n")) {
        if (image.substr(12, 4) != "IHDR" || u32be(image, 8) != 13) return 0;
        const std::uint32_t w = u32be(image, 16), h = u32be(image, 20);
        const bool rgba8 = image[24] == 8 && image[25] == 6;
        const bool ends = image.size() >= 12 && image.substr(image.size() - 8, 4) == "IEND";
        return w == h && rgba8 && ends ? w : 0;
    }
    if (u32(image, 0) != 40) return 0;
    const std::uint32_t w = u32(image, 4), h = u32(image, 8) / 2;
    const std::size_t mask = (w + 31) / 32 * 4 * h;
    const bool sized = image.size() == 40 + std::size_t{w} * h * 4 + mask;
    return w == h && u16(image, 12) == 1 && u16(image, 14) == 32 && sized ? w : 0;
}

// The images of an .ico file by their side, 0 in its directory standing
// for 256; each image's own header must say the same side.
std::map<std::uint32_t, std::string> ico_images(const std::string &ico) {
    std::map<std::uint32_t, std::string> images;
    if (u16(ico, 0) != 0 || u16(ico, 2) != 1) throw std::runtime_error("not an .ico file");
    for (int i = 0; i < u16(ico, 4); ++i) {
        const std::size_t entry = 6 + 16 * i;
        const std::uint32_t side = entry_side(ico, entry);
        const std::size_t size = u32(ico, entry + 8), at = u32(ico, entry + 12);
        if (at + size > ico.size()) throw std::out_of_range("an image past the end of the .ico");
        images[side] = ico.substr(at, size);
        EXPECT_EQ(icon_side(images[side]), side) << "image " << i;
    }
    return images;
}

const PeProgram &editor() {
    static const PeProgram pe = read_pe(read_file(windows_build + "/vantorel.exe"));
    return pe;
}

// The strings of a version resource's StringFileInfo, by key, and its
// fixed part's words (signature, structure version, file version high and
// low, product version high and low, ...). Each block is a length, a value
// length, a type, a UTF-16 key, then its value and its children, each on a
// 4-byte boundary.
struct VersionInfo {
    std::vector<std::uint32_t> fixed;
    std::map<std::string, std::string> strings;
};

std::string utf16_at(const std::string &b, std::size_t &at, std::size_t end) {
    std::string text;
    for (; at + 1 < end; at += 2) {
        const std::uint16_t c = u16(b, at);
        if (c == 0) {
            at += 2;
            break;
        }
        text += c < 0x80 ? static_cast<char>(c) : '?';
    }
    return text;
}

std::size_t aligned(std::size_t at) {
    return (at + 3) & ~std::size_t{3};
}

// The blocks are VS_VERSIONINFO (depth 0, the fixed part its value), then
// StringFileInfo and VarFileInfo, then a string table and Translation,
// then the strings (depth 3), whose values are text.
void read_version_block(const std::string &b, std::size_t at, int depth, VersionInfo &info) {
    const std::size_t end = at + u16(b, at);
    const std::size_t value_length = u16(b, at + 2);
    const bool text = u16(b, at + 4) == 1;
    std::size_t cursor = at + 6;
    const std::string key = utf16_at(b, cursor, end);
    cursor = aligned(cursor);
    if (depth == 3) {
        info.strings[key] = utf16_at(b, cursor, end);
        return;
    }
    if (depth == 0)
        for (int i = 0; i < 13; ++i) info.fixed.push_back(u32(b, cursor + 4 * i));
    for (cursor = aligned(cursor + value_length * (text ? 2 : 1)); cursor < end;
         cursor = aligned(cursor + u16(b, cursor))) {
        if (u16(b, cursor) == 0) break;
        read_version_block(b, cursor, depth + 1, info);
    }
}

TEST(WindowsProgramFile, TheVersionIsTheProjectsAsNumbersAndAsText) {
    const Resource *version = editor().find(RT_VERSION, 1);
    ASSERT_NE(version, nullptr);
    VersionInfo info;
    read_version_block(version->data, 0, 0, info);
    const std::string project = project_version();
    ASSERT_FALSE(project.empty());
    std::uint32_t numbers[4] = {};
    std::istringstream parts(project);
    std::string part;
    for (int i = 0; i < 4 && std::getline(parts, part, '.'); ++i) numbers[i] = std::stoul(part);

    ASSERT_EQ(info.fixed.size(), 13u);
    EXPECT_EQ(info.fixed[0], 0xFEEF04BDu) << "the fixed part's signature";
    for (int high : {2, 4}) { // the file's, then the product's
        EXPECT_EQ(info.fixed[high], numbers[0] << 16 | numbers[1]) << project;
        EXPECT_EQ(info.fixed[high + 1], numbers[2] << 16 | numbers[3]) << project;
    }
    EXPECT_EQ(info.fixed[9], 1u) << "VFT_APP";

    const std::map<std::string, std::string> want = {
        {"FileDescription", "Vantorel pilot file editor"},
        {"FileVersion", project},
        {"InternalName", "vantorel"},
        {"OriginalFilename", "vantorel.exe"},
        {"ProductName", "Vantorel"},
        {"ProductVersion", project},
    };
    EXPECT_EQ(info.strings, want) << "no CompanyName, nothing else";
    // The version the properties show is the one the program prints.
    EXPECT_EQ(shell("'" + binary_dir + "/vantorel' --version"), "vantorel " + project + "\n");
}

TEST(WindowsProgramFile, TheManifestRunsAsTheUserOnWindows7To11WithLongPaths) {
    // Resource 1 is the manifest Windows reads for a program it starts.
    const Resource *manifest = editor().find(RT_MANIFEST, 1);
    ASSERT_NE(manifest, nullptr);
    const std::string &text = manifest->data;
    struct Need {
        const char *what, *pattern;
    };
    const Need needs[] = {
        {"XML in UTF-8", R"(^<\?xml version="1.0" encoding="UTF-8")"},
        {"asInvoker", R"(<trustInfo xmlns="urn:schemas-microsoft-com:asm.v3">\s*<security>\s*)"
                      R"(<requestedPrivileges>\s*<requestedExecutionLevel level="asInvoker")"},
        {"long paths",
         R"(<application xmlns="urn:schemas-microsoft-com:asm.v3">\s*<windowsSettings>\s*)"
         R"(<longPathAware xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">)"
         R"(\s*true\s*</longPathAware>)"},
    };
    for (const Need &n : needs)
        EXPECT_TRUE(std::regex_search(text, std::regex(n.pattern))) << n.what << "\n" << text;
    EXPECT_FALSE(std::regex_search(text, std::regex(R"(<(\w+:)?activeCodePage\b)"))) << text;

    std::smatch compatibility;
    ASSERT_TRUE(std::regex_search(
        text, compatibility,
        std::regex(R"(<compatibility xmlns="urn:schemas-microsoft-com:compatibility.v1">)"
                   R"(\s*<application>([\s\S]*?)</application>\s*</compatibility>)")))
        << text;
    std::set<std::string> systems;
    const std::string ids = compatibility[1];
    const std::regex id(R"re(<supportedOS Id="(\{[0-9a-f-]+\})"\s*/>)re");
    for (std::sregex_iterator i(ids.begin(), ids.end(), id), end; i != end; ++i)
        systems.insert((*i)[1]);
    const std::set<std::string> want = {
        "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}", // Windows 7
        "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}", // Windows 8
        "{1f676c76-80e1-4239-95bb-83d0f6d0da78}", // Windows 8.1
        "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}", // Windows 10 and 11
    };
    EXPECT_EQ(systems, want);

    // Windows refuses to start a program whose manifest is not well formed:
    // every element that opens closes, in order.
    std::vector<std::string> open;
    const std::regex tag(R"(<(/?)([A-Za-z][\w:.-]*)[^>]*?(/?)>)");
    const std::string body =
        std::regex_replace(text, std::regex(R"(<\?[\s\S]*?\?>|<!--[\s\S]*?-->)"), "");
    for (std::sregex_iterator i(body.begin(), body.end(), tag), end; i != end; ++i) {
        const std::string name = (*i)[2];
        if ((*i)[3] == "/") continue;
        if ((*i)[1] == "/") {
            ASSERT_FALSE(open.empty()) << "</" << name << "> closes nothing";
            ASSERT_EQ(open.back(), name);
            open.pop_back();
        } else {
            open.push_back(name);
        }
    }
    EXPECT_TRUE(open.empty()) << "left open: " << (open.empty() ? "" : open.back());
}

TEST(WindowsProgramFile, TheFirstIconHoldsTheFourSizesMakeIconDraws) {
    const PeProgram &pe = editor();
    const Resource *group = nullptr;
    for (const Resource &r : pe.resources)
        if (r.type == RT_GROUP_ICON && !group) group = &r;
    ASSERT_NE(group, nullptr);
    const std::string &g = group->data;
    ASSERT_EQ(u16(g, 0), 0);
    ASSERT_EQ(u16(g, 2), 1) << "an icon, not a cursor";

    // What the script draws now, the images of the program one for one.
    if (auto why = missing_programs({"python3"})) GTEST_SKIP() << *why;
    const std::string dir = temp_dir();
    ASSERT_FALSE(dir.empty());
    const std::string command =
        "python3 '" VANTOREL_SOURCE_DIR "/tools/make_icon.py' --ico '" + dir + "/drawn.ico'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    const auto drawn = ico_images(read_file(dir + "/drawn.ico"));
    shell("rm -rf '" + dir + "'");

    std::set<std::uint32_t> sides;
    for (int i = 0; i < u16(g, 4); ++i) {
        const std::size_t entry = 6 + 14 * i;
        const std::uint32_t side = entry_side(g, entry);
        const Resource *image = pe.find(RT_ICON, u16(g, entry + 12));
        ASSERT_NE(image, nullptr) << "icon " << u16(g, entry + 12);
        EXPECT_EQ(image->data.size(), u32(g, entry + 8)) << side;
        EXPECT_EQ(icon_side(image->data), side);
        EXPECT_TRUE(drawn.contains(side) && image->data == drawn.at(side)) << side;
        sides.insert(side);
    }
    EXPECT_EQ(sides, (std::set<std::uint32_t>{16, 32, 48, 256}));
}

TEST(WindowsProgramFile, TwoLinksOfTheSameObjectsAreTheSameBytes) {
    const std::string first = read_file(windows_build + "/vantorel.exe");
    const std::string second = read_file(windows_build + "/vantorel_relinked.exe");
    ASSERT_FALSE(first.empty());
    ASSERT_EQ(first.size(), second.size());
    const auto [at, _] = std::mismatch(first.begin(), first.end(), second.begin());
    EXPECT_EQ(at, first.end()) << "they differ from byte " << at - first.begin();
    // Nothing of the time of the link: two links in the same second would
    // hide a time stamp from the comparison above.
    EXPECT_EQ(editor().time_stamp, 0u);
    for (std::uint32_t stamp : editor().resource_time_stamps) EXPECT_EQ(stamp, 0u);
}

// The script alone: an .ico of the four sizes, PNGs of any size from 16
// up, the same bytes on every run, and its one-line errors.
TEST(MakeIcon, DrawsTheSameIcoAndPngsOnEveryRun) {
    if (auto why = missing_programs({"python3"})) GTEST_SKIP() << *why;
    const std::string dir = temp_dir();
    ASSERT_FALSE(dir.empty());
    const std::string script = "python3 '" VANTOREL_SOURCE_DIR "/tools/make_icon.py'";
    for (const char *run : {"a", "b"}) {
        const std::string out = dir + "/" + run;
        const std::string command = script + " --ico " + out + ".ico --png 256 " + out +
                                    "-256.png --png 180 " + out + "-180.png --png 512 " + out +
                                    "-512.png";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    const std::string ico = read_file(dir + "/a.ico");
    const auto images = ico_images(ico);
    EXPECT_EQ(images.size(), 4u);
    for (std::uint32_t side : {16u, 32u, 48u, 256u}) EXPECT_TRUE(images.contains(side)) << side;
    EXPECT_EQ(ico, read_file(dir + "/b.ico"));
    EXPECT_EQ(images.at(256), read_file(dir + "/a-256.png")) << "the .ico's 256 is the PNG's";
    for (std::uint32_t side : {180u, 512u}) {
        const std::string name = "-" + std::to_string(side) + ".png";
        const std::string png = read_file(dir + "/a" + name);
        EXPECT_EQ(icon_side(png), side);
        EXPECT_EQ(png, read_file(dir + "/b" + name));
    }

    const char *wrong[] = {"",         "--png 8 x.png", "--png 2000 x.png", "--png big x.png",
                           "--png 32", "--frobnicate"};
    for (const char *args : wrong) {
        const std::string out =
            shell("cd '" + dir + "' && " + script + " " + args + " 2>&1; echo status $?");
        EXPECT_TRUE(out.ends_with("status 2\n")) << args << ": " << out;
        EXPECT_NE(out.find("error: "), std::string::npos) << args << ": " << out;
    }
    EXPECT_TRUE(read_file(dir + "/x.png").empty()) << "nothing written after an error";
    shell("rm -rf '" + dir + "'");
}

} // namespace
} // namespace vantorel::test
