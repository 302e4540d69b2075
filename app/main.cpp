// The program's entry: the editor on the platform it was built for.
#include "app/editor.h"
#include "platform/platform.h"

int main() {
    return vantorel::run_on_platform(
        "vantorel", [](vantorel::PlatformSession &) { return static_cast<int>(editor_main()); });
}
