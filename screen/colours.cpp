// The colour scheme: its 46 entries, their two default columns, and the
// colour file that can replace them.
#include "screen/screen.h"

#include "console/console.h"

#include <cstdio>

std::uint8_t clr_a_window, clr_label, clr_field_edit, clr_a_spare1, clr_field, clr_a_spare2,
    clr_a_spare3, clr_a_frame, clr_a_title;
std::uint8_t clr_m_window, clr_menu_item, clr_menu_hot, clr_menu_sel, clr_menu_hot_sel,
    clr_m_spare1, clr_m_spare2, clr_m_spare3, clr_m_spare4, clr_m_frame, clr_m_title;
std::uint8_t clr_e_window, clr_msg_text, clr_msg_prompt, clr_e_frame, clr_e_title;
std::uint8_t clr_h_window, clr_marquee, clr_h_spare, clr_h_frame, clr_h_title;
std::uint8_t clr_i_window, clr_i_spare1, clr_i_spare2, clr_i_frame, clr_i_title;
std::uint8_t clr_desk, clr_desk_char, clr_status_fill, clr_status_text, clr_status_key, clr_shadow;
std::uint8_t clr_x_window, clr_x_spare1, clr_x_spare2, clr_x_frame, clr_x_title;

std::uint8_t *const clr_entries[CLR_ENTRIES] = {
    &clr_a_window,  &clr_label,     &clr_field_edit,  &clr_a_spare1,     &clr_field,
    &clr_a_spare2,  &clr_a_spare3,  &clr_a_frame,     &clr_a_title,      &clr_m_window,
    &clr_menu_item, &clr_menu_hot,  &clr_menu_sel,    &clr_menu_hot_sel, &clr_m_spare1,
    &clr_m_spare2,  &clr_m_spare3,  &clr_m_spare4,    &clr_m_frame,      &clr_m_title,
    &clr_e_window,  &clr_msg_text,  &clr_msg_prompt,  &clr_e_frame,      &clr_e_title,
    &clr_h_window,  &clr_marquee,   &clr_h_spare,     &clr_h_frame,      &clr_h_title,
    &clr_i_window,  &clr_i_spare1,  &clr_i_spare2,    &clr_i_frame,      &clr_i_title,
    &clr_desk,      &clr_desk_char, &clr_status_fill, &clr_status_text,  &clr_status_key,
    &clr_shadow,    &clr_x_window,  &clr_x_spare1,    &clr_x_spare2,     &clr_x_frame,
    &clr_x_title,
};

// Monochrome and colour default of each entry, in colour-file order.
const std::uint8_t clr_defaults[CLR_ENTRIES][2] = {
    {0x07, 0x17}, {0x07, 0x17}, {0x70, 0x70}, {0x07, 0x14}, {0x0F, 0x1E}, // A: window .. field
    {0x70, 0x74}, {0x7F, 0x7E}, {0x0F, 0x1F}, {0x0F, 0x1F},               // A: spares, frame, title
    {0x07, 0x17}, {0x07, 0x17}, {0x0F, 0x1E}, {0x70, 0x70}, {0x7F, 0x7E}, // M: window, menu
    {0x07, 0x14}, {0x0F, 0x1E}, {0x70, 0x74}, {0x7F, 0x7E},               // M: spares
    {0x0F, 0x1F}, {0x0F, 0x1F},                                           // M: frame, title
    {0x07, 0x47}, {0x07, 0x4F}, {0x70, 0x70}, {0x0F, 0x47}, {0x0F, 0x4F}, // E: message boxes
    {0x07, 0x75}, {0x07, 0x7F}, {0x70, 0x5F}, {0x0F, 0x75}, {0x0F, 0x75}, // H: credit box
    {0x07, 0x27}, {0x07, 0x2F}, {0x70, 0x70}, {0x0F, 0x2F}, {0x0F, 0x2F}, // I
    {0x07, 0x07}, {0xB1, 0xB1}, {0x70, 0x30}, {0x70, 0x30}, {0x7F, 0x3F}, // desk, status line
    {0x08, 0x08},                                                         // shadow
    {0x07, 0x17}, {0x07, 0x17}, {0x70, 0x70}, {0x0F, 0x1F}, {0x0F, 0x1F}, // any other letter
};

void scr_init(const char *colour_file) {
    const bool mono = con_video_mode() == CON_MODE_MONO;
    video_seg = mono ? CON_SEGMENT_MONO : CON_SEGMENT_COLOUR;
    video_off = 0;
    for (int i = 0; i < CLR_ENTRIES; ++i) *clr_entries[i] = clr_defaults[i][mono ? 0 : 1];

    // No name, no file: start-up passes "" for the defaults, and opening
    // nothing needs no file system at all.
    if (!colour_file || !*colour_file) return;
    std::FILE *file = std::fopen(colour_file, "rb");
    if (!file) return;
    std::uint8_t bytes[CLR_ENTRIES] = {};
    // A short file leaves the entries it does not reach at 0.
    const std::size_t got = std::fread(bytes, 1, sizeof bytes, file);
    static_cast<void>(got);
    for (int i = 0; i < CLR_ENTRIES; ++i) *clr_entries[i] = bytes[i];
    std::fclose(file);
}
