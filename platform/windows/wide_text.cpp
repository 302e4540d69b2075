// Conversions through the system's UTF-8 code page and the code page 437
// table of the console.
#include "platform/windows/wide_text.h"

#include "console/cp437.h"

#include <windows.h>

namespace vantorel {

std::wstring wide_from_utf8(std::string_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int wide = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring out(static_cast<std::size_t>(wide), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), size, out.data(), wide);
    return out;
}

std::string utf8_from_wide(std::wstring_view text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), size, out.data(), bytes, nullptr, nullptr);
    return out;
}

bool cp437_from_wide(std::wstring_view text, std::string *out) {
    out->clear();
    bool whole = true;
    for (const wchar_t c : text) {
        const int byte = unicode_to_cp437(static_cast<char32_t>(c));
        whole = whole && byte > 0;
        *out += byte > 0 ? static_cast<char>(byte) : '?';
    }
    return whole;
}

std::wstring system_message(unsigned long code) {
    wchar_t text[256];
    DWORD size = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                code, 0, text, sizeof text / sizeof text[0], nullptr);
    while (size > 0 &&
           (text[size - 1] == L'\r' || text[size - 1] == L'\n' || text[size - 1] == L' '))
        --size;
    if (size == 0) return L"Error " + std::to_wstring(code);
    return std::wstring(text, size);
}

} // namespace vantorel
