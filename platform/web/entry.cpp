// A program's life in a page: the page driver installed, the keys the page
// takes handed to it, and the page told when the program has ended, so that
// it can offer to start it again.
#include "platform/platform.h"
#include "platform/web/page_driver.h"
#include "platform/web/tables/dom_keys.h"

#include <cstdio>
#include <emscripten.h>

// Hands the page the keys it takes from the browser, as dom_key_list
// writes them (length bytes of UTF-8): the page's key handler must decide at
// once, and may not call into the program while it sleeps.
EM_JS(void, page_learn_keys, (const char *list, std::size_t length),
      { Module.page.learnKeys(new TextDecoder().decode(HEAPU8.subarray(list, list + length))); });

// The program has ended with status; its last screen is shown.
EM_JS(void, page_ended, (int status), { Module.page.ended(status); });

namespace vantorel {
namespace {

char key_list[DOM_KEY_LIST_SIZE];

} // namespace

int run_on_platform(const char *, const std::function<int(PlatformSession &)> &body) {
    page_learn_keys(key_list, dom_key_list(key_list, sizeof key_list));
    PageDriver page;
    PlatformSession session;
    bool gone = false;
    const int status = con_run_on(
        page,
        [&] {
            const int ended = body(session);
            page.present();
            return ended;
        },
        &gone);
    page_ended(status);
    return status;
}

// A page has no command line.
std::vector<std::string> platform_arguments(int, char **) {
    return {};
}

const char *const platform_path_separators = "/";

const CommandStyle platform_command_style = CommandStyle::posix;

// A page's standard streams are its console.
void platform_write_text(TextStream stream, std::string_view text) {
    std::FILE *out = stream == TextStream::output ? stdout : stderr;
    std::fwrite(text.data(), 1, text.size(), out);
    std::fflush(out);
}

void platform_hold_message() {}

PathKind platform_path_kind(const std::string &, std::string *error) {
    *error = "a page has no paths";
    return PathKind::missing;
}

bool platform_change_directory(const std::string &, std::string *error) {
    *error = "a page has no directories to change to";
    return false;
}

} // namespace vantorel
