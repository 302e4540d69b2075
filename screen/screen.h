// The text screen and its colour scheme: where the screen is, the 46 colour
// entries every drawing takes its attributes from, and the four drawing
// primitives (write a string, fill a rectangle, recolour a rectangle, write
// a status line with highlighted key letters).
//
// Positions are column x 1-80 and row y 1-25. A string that runs past column
// 80 goes on at column 1 of the next row, because the screen is one run of
// 2,000 cells; what would fall before row 1 or after row 25 is dropped.
#pragma once

#include <cstdint>

// Segment and offset of the text screen; written by scr_init only.
extern std::uint16_t video_seg;
extern std::uint16_t video_off;

// The colour scheme: one byte each, written by scr_init only. All are PC
// text attributes except clr_desk_char, the character of the desktop.
extern std::uint8_t clr_a_window, clr_label, clr_field_edit, clr_a_spare1, clr_field, clr_a_spare2,
    clr_a_spare3, clr_a_frame, clr_a_title;
extern std::uint8_t clr_m_window, clr_menu_item, clr_menu_hot, clr_menu_sel, clr_menu_hot_sel,
    clr_m_spare1, clr_m_spare2, clr_m_spare3, clr_m_spare4, clr_m_frame, clr_m_title;
extern std::uint8_t clr_e_window, clr_msg_text, clr_msg_prompt, clr_e_frame, clr_e_title;
extern std::uint8_t clr_h_window, clr_marquee, clr_h_spare, clr_h_frame, clr_h_title;
extern std::uint8_t clr_i_window, clr_i_spare1, clr_i_spare2, clr_i_frame, clr_i_title;
extern std::uint8_t clr_desk, clr_desk_char, clr_status_fill, clr_status_text, clr_status_key,
    clr_shadow;
extern std::uint8_t clr_x_window, clr_x_spare1, clr_x_spare2, clr_x_frame, clr_x_title;

// Number of colour entries, and of bytes in a colour file.
inline constexpr int CLR_ENTRIES = 46;

// The entries in colour-file order: entry i is byte i of a colour file.
extern std::uint8_t *const clr_entries[CLR_ENTRIES];

// The defaults of entry i: [i][0] for a monochrome display, [i][1] for colour.
extern const std::uint8_t clr_defaults[CLR_ENTRIES][2];

// Chooses the screen segment and the default scheme from the video mode (7:
// B000h and the monochrome column; any other: B800h and the colour column),
// then loads the colour file of that name if it opens: up to 46 bytes, one
// per entry, entries the file does not reach set to 0. "" loads nothing.
void scr_init(const char *colour_file);

// Writes text from (x, y) rightwards in attribute attr. The cursor stays.
void scr_puts(std::int16_t x, std::int16_t y, std::uint8_t attr, const char *text);

// Fills width x height cells from (x, y) with ch in attr. Rows are at most
// 80 cells; width or height of 0 or less draws nothing.
void scr_fill(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
              std::uint8_t attr, char ch);

// Sets the attribute of every cell of the rectangle, characters untouched.
void scr_attr(std::int16_t x, std::int16_t y, std::int16_t width, std::int16_t height,
              std::uint8_t attr);

// A one-row status line: width blanks in clr_status_fill, then text from
// (x, y), where a '/' marks the next character for clr_status_key and every
// other character is drawn in clr_status_text. A '/' is never shown.
void scr_status(std::int16_t x, std::int16_t y, std::int16_t width, const char *text);
