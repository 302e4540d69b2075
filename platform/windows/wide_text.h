// Text between the program's encodings and the UTF-16 of the Windows API.
// The command line and the names of files and folders are UTF-8, as on
// every platform; the texts a message box shows are code page 437, the
// screen's own characters, which the keyboard types too.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vantorel {

// UTF-8 to UTF-16 and back; what is not valid becomes U+FFFD.
std::wstring wide_from_utf8(std::string_view text);
std::string utf8_from_wide(std::wstring_view text);

// UTF-16 to code page 437 in *out. False when a character has no code page
// 437 form (it is then '?' in *out).
bool cp437_from_wide(std::wstring_view text, std::string *out);

// The system's own words for an error code (GetLastError), in the user's
// language, without the line end FormatMessageW puts after them. A text of
// our own when the system has none.
std::wstring system_message(unsigned long code);

} // namespace vantorel
