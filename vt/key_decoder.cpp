// Terminal bytes to PC keystrokes: a small state machine over ECMA-48's
// sequence grammar, and tables that name the keys.
#include "vt/key_decoder.h"

#include "console/cp437.h"
#include "console/pc_keys.h"
#include "console/utf8.h"

namespace vantorel {
namespace {

constexpr std::uint8_t ESC = 0x1B;
constexpr std::uint32_t PARAM_LIMIT = 0x10FFFF; // the largest code point CSI u may carry

// Modifier bits as xterm counts them (its parameter is these plus 1).
constexpr std::uint32_t MOD_SHIFT = 1, MOD_ALT = 2, MOD_CTRL = 4, MOD_META = 8;

// The sequences that name keys. Columns: introducer ('[' for CSI, 'O' for
// SS3), final byte, the number before the first ';' (0: none or 1), the
// key, the modifiers the form itself implies. An entry with key PC_NAMED_KEYS
// is a keypad character: ascii and scan give the keystroke.
struct Sequence {
    char introducer;
    char final;
    std::uint8_t number;
    std::uint8_t key;
    std::uint32_t implied;
    std::uint8_t ascii = 0;
    std::uint8_t scan = 0;
};

constexpr std::uint8_t KEYPAD = PC_NAMED_KEYS;

constexpr Sequence sequences[] = {
    // xterm, VT100 cursor keys; SS3 in application mode, CSI 1;m X with modifiers.
    {'[', 'A', 0, PC_KEY_UP, 0},
    {'[', 'B', 0, PC_KEY_DOWN, 0},
    {'[', 'C', 0, PC_KEY_RIGHT, 0},
    {'[', 'D', 0, PC_KEY_LEFT, 0},
    {'[', 'H', 0, PC_KEY_HOME, 0},
    {'[', 'F', 0, PC_KEY_END, 0},
    {'O', 'A', 0, PC_KEY_UP, 0},
    {'O', 'B', 0, PC_KEY_DOWN, 0},
    {'O', 'C', 0, PC_KEY_RIGHT, 0},
    {'O', 'D', 0, PC_KEY_LEFT, 0},
    {'O', 'H', 0, PC_KEY_HOME, 0},
    {'O', 'F', 0, PC_KEY_END, 0},
    {'[', 'Z', 0, PC_KEY_TAB, MOD_SHIFT},
    // rxvt: Shift+arrows as CSI a-d, Ctrl+arrows as SS3 a-d.
    {'[', 'a', 0, PC_KEY_UP, MOD_SHIFT},
    {'[', 'b', 0, PC_KEY_DOWN, MOD_SHIFT},
    {'[', 'c', 0, PC_KEY_RIGHT, MOD_SHIFT},
    {'[', 'd', 0, PC_KEY_LEFT, MOD_SHIFT},
    {'O', 'a', 0, PC_KEY_UP, MOD_CTRL},
    {'O', 'b', 0, PC_KEY_DOWN, MOD_CTRL},
    {'O', 'c', 0, PC_KEY_RIGHT, MOD_CTRL},
    {'O', 'd', 0, PC_KEY_LEFT, MOD_CTRL},
    // F1-F4: SS3 P-S (xterm), CSI 1;m P-S with modifiers.
    {'O', 'P', 0, PC_KEY_F1, 0},
    {'O', 'Q', 0, PC_KEY_F2, 0},
    {'O', 'R', 0, PC_KEY_F3, 0},
    {'O', 'S', 0, PC_KEY_F4, 0},
    {'[', 'P', 0, PC_KEY_F1, 0},
    {'[', 'Q', 0, PC_KEY_F2, 0},
    {'[', 'R', 0, PC_KEY_F3, 0},
    {'[', 'S', 0, PC_KEY_F4, 0},
    // VT220 editing keys (1~ Find as Home, 4~ Select as End), rxvt's 7~ 8~.
    {'[', '~', 1, PC_KEY_HOME, 0},
    {'[', '~', 2, PC_KEY_INSERT, 0},
    {'[', '~', 3, PC_KEY_DELETE, 0},
    {'[', '~', 4, PC_KEY_END, 0},
    {'[', '~', 5, PC_KEY_PAGE_UP, 0},
    {'[', '~', 6, PC_KEY_PAGE_DOWN, 0},
    {'[', '~', 7, PC_KEY_HOME, 0},
    {'[', '~', 8, PC_KEY_END, 0},
    // VT220 and rxvt function keys.
    {'[', '~', 11, PC_KEY_F1, 0},
    {'[', '~', 12, PC_KEY_F2, 0},
    {'[', '~', 13, PC_KEY_F3, 0},
    {'[', '~', 14, PC_KEY_F4, 0},
    {'[', '~', 15, PC_KEY_F5, 0},
    {'[', '~', 17, PC_KEY_F6, 0},
    {'[', '~', 18, PC_KEY_F7, 0},
    {'[', '~', 19, PC_KEY_F8, 0},
    {'[', '~', 20, PC_KEY_F9, 0},
    {'[', '~', 21, PC_KEY_F10, 0},
    {'[', '~', 23, PC_KEY_F11, 0},
    {'[', '~', 24, PC_KEY_F12, 0},
    // The application keypad.
    {'O', 'M', 0, KEYPAD, 0, 0x0D, SCAN_ENTER},
    {'O', 'j', 0, KEYPAD, 0, '*', SCAN_KEYPAD_STAR},
    {'O', 'k', 0, KEYPAD, 0, '+', SCAN_KEYPAD_PLUS},
    {'O', 'm', 0, KEYPAD, 0, '-', SCAN_KEYPAD_MINUS},
    {'O', 'n', 0, KEYPAD, 0, '.', SCAN_DELETE},
    {'O', 'o', 0, KEYPAD, 0, '/', SCAN_SLASH},
    {'O', 'X', 0, KEYPAD, 0, '=', SCAN_EQUALS},
    {'O', 'p', 0, KEYPAD, 0, '0', SCAN_INSERT},
    {'O', 'q', 0, KEYPAD, 0, '1', SCAN_END},
    {'O', 'r', 0, KEYPAD, 0, '2', SCAN_DOWN},
    {'O', 's', 0, KEYPAD, 0, '3', SCAN_PAGE_DOWN},
    {'O', 't', 0, KEYPAD, 0, '4', SCAN_LEFT},
    {'O', 'u', 0, KEYPAD, 0, '5', SCAN_KEYPAD_5},
    {'O', 'v', 0, KEYPAD, 0, '6', SCAN_RIGHT},
    {'O', 'w', 0, KEYPAD, 0, '7', SCAN_HOME},
    {'O', 'x', 0, KEYPAD, 0, '8', SCAN_UP},
    {'O', 'y', 0, KEYPAD, 0, '9', SCAN_PAGE_UP},
};

// The Linux console's F1-F5: CSI [ A to CSI [ E.
constexpr std::uint8_t linux_fkeys[] = {PC_KEY_F1, PC_KEY_F2, PC_KEY_F3, PC_KEY_F4, PC_KEY_F5};

void mark_pasted(DecodedKeys &out, bool pasted) {
    out.pasted = pasted;
    for (int i = 0; i < out.count; ++i) out.keys[i].pasted = pasted;
}

void add(DecodedKeys &out, PcKey key) {
    if ((key.ascii == 0 && key.scan == 0) || out.count == 2) return;
    out.keys[out.count++] = key;
}

PcKey extended(std::uint8_t named, std::uint32_t mods) {
    const PcKeyScans &k = pc_named_key_scans[named];
    if (mods & MOD_CTRL) return PcKey{0, k.ctrl};
    if (mods & (MOD_ALT | MOD_META)) return PcKey{0, k.alt};
    if (mods & MOD_SHIFT) return PcKey{0, k.shift};
    return PcKey{0, k.plain};
}

// The keystroke for one byte of plain input (below 80h).
PcKey ascii_key(std::uint8_t byte) {
    if (byte == 0x00) return PcKey{0, SCAN_CTRL_2};
    if (byte == 0x7F || byte == 0x08) return PcKey{0x08, SCAN_BACKSPACE};
    return pc_key_for_ascii(byte);
}

// A character typed as a code point (UTF-8 or CSI u): its code page 437
// form, with no scan code for those beyond ASCII, as Alt+keypad typing gives.
PcKey character_key(char32_t c) {
    if (c < 0x80) return ascii_key(static_cast<std::uint8_t>(c));
    const int code = unicode_to_cp437(c);
    if (code <= 0) return PcKey{0, 0};
    return PcKey{static_cast<std::uint8_t>(code), 0};
}

// CSI code;mods u (fixterms, kitty) and CSI 27;mods;code ~ (xterm's
// modifyOtherKeys): a character key with modifiers.
PcKey modified_character(std::uint32_t code, std::uint32_t mods) {
    if (code > PARAM_LIMIT) return PcKey{0, 0};
    if (mods & (MOD_ALT | MOD_META)) return code < 0x80 ? pc_alt_key_for_ascii(code) : PcKey{0, 0};
    if ((mods & MOD_CTRL) && code < 0x80) {
        const std::uint32_t lower = code | 0x20;
        if (lower >= 'a' && lower <= 'z') return ascii_key(static_cast<std::uint8_t>(lower & 0x1F));
    }
    if ((mods & MOD_SHIFT) && code == 0x09) return PcKey{0, SCAN_TAB};
    return character_key(code);
}

} // namespace

void KeyDecoder::to_ground() {
    state_ = State::ground;
    escaped_ = false;
    alt_ = false;
}

void KeyDecoder::reset() {
    to_ground();
    has_held_ = false;
    in_paste_ = false;
}

bool KeyDecoder::in_reply() const {
    return (state_ == State::string && !empty_) || (state_ == State::csi && private_ != 0);
}

void KeyDecoder::release_held(DecodedKeys &out) {
    if (!has_held_) return;
    out.keys[out.count++] = held_;
    has_held_ = false;
}

DecodedKeys KeyDecoder::feed(std::uint8_t byte) {
    DecodedKeys out;
    release_held(out);
    switch (state_) {
    case State::ground: ground(byte, out); break;
    case State::escape: escape(byte, out); break;
    case State::csi: csi(byte, out); break;
    case State::ss3: ss3(byte, out); break;
    case State::linux_fkey: {
        const bool alt = alt_;
        to_ground();
        if (byte >= 'A' && byte <= 'E')
            add(out, extended(linux_fkeys[byte - 'A'], alt ? MOD_ALT : 0));
        break;
    }
    case State::string: string(byte, out); break;
    case State::utf8: utf8(byte, out); break;
    case State::x10_mouse: x10_mouse(byte, out); break;
    }
    // The closing bracket has been read by now: what it ended is still the
    // paste's, what follows is not.
    mark_pasted(out, in_paste_ || out.pasted);
    return out;
}

DecodedKeys KeyDecoder::expire() {
    DecodedKeys out;
    release_held(out);
    if (state_ == State::escape) {
        add(out, pc_key_for_ascii(ESC));
        if (escaped_) add(out, pc_key_for_ascii(ESC));
    } else if ((state_ == State::csi || state_ == State::ss3 || state_ == State::string) &&
               empty_) {
        if (alt_) add(out, pc_key_for_ascii(ESC));
        add(out, pc_alt_key_for_ascii(introducer_));
    }
    to_ground();
    mark_pasted(out, in_paste_);
    return out;
}

void KeyDecoder::ground(std::uint8_t byte, DecodedKeys &out) {
    if (byte == ESC) {
        state_ = State::escape;
        escaped_ = false;
    } else if (byte < 0x80) {
        add(out, ascii_key(byte));
    } else if (latin1_) {
        add(out, character_key(byte));
    } else {
        // A lead byte waits for the rest of its character; a byte that
        // begins none (a stray continuation, C0h, C1h, F5h-FFh) is dropped.
        utf8_bytes_[0] = byte;
        utf8_count_ = 1;
        if (utf8_decode(utf8_bytes_, 1).status == Utf8Status::incomplete) state_ = State::utf8;
    }
}

void KeyDecoder::escape(std::uint8_t byte, DecodedKeys &out) {
    if (byte == ESC) {
        if (escaped_) add(out, pc_key_for_ascii(ESC));
        escaped_ = true;
        return;
    }
    alt_ = escaped_;
    switch (byte) {
    case '[': start_sequence(State::csi, byte); return;
    case 'O': start_sequence(State::ss3, byte); return;
    case ']':
    case 'P':
    case '_': start_sequence(State::string, byte); return;
    default: break;
    }
    // ESC then a key: Alt with that key, or else Esc and the key on its own.
    if (escaped_) add(out, pc_key_for_ascii(ESC));
    to_ground();
    const PcKey alt = byte < 0x80 ? pc_alt_key_for_ascii(byte) : PcKey{0, 0};
    if (alt.ascii != 0 || alt.scan != 0) {
        add(out, alt);
        return;
    }
    add(out, pc_key_for_ascii(ESC));
    if (out.count < 2) {
        ground(byte, out);
        return;
    }
    // ESC ESC and a byte without an Alt form: two Esc keys, and the byte's
    // own key waits for the next call.
    DecodedKeys later;
    ground(byte, later);
    if (later.count == 1) {
        held_ = later.keys[0];
        has_held_ = true;
    }
}

void KeyDecoder::start_sequence(State state, std::uint8_t introducer) {
    state_ = state;
    introducer_ = introducer;
    empty_ = true;
    junk_ = false;
    sub_ = false;
    string_escape_ = false;
    sgr_mouse_ = false;
    private_ = 0;
    reply_size_ = 0;
    reply_long_ = false;
    nparams_ = 0;
    value_ = 0;
    has_value_ = false;
}

void KeyDecoder::csi(std::uint8_t byte, DecodedKeys &out) {
    const bool first = empty_;
    empty_ = false;
    if (byte >= '0' && byte <= '9') {
        if (sub_) return;
        value_ = value_ * 10 + (byte - '0');
        has_value_ = true;
        if (value_ > PARAM_LIMIT) {
            junk_ = true;
            value_ = PARAM_LIMIT;
        }
    } else if (byte == ';') {
        if (nparams_ == MAX_PARAMS)
            junk_ = true;
        else
            params_[nparams_++] = value_;
        value_ = 0;
        has_value_ = false;
        sub_ = false;
    } else if (byte == ':') {
        sub_ = true;
    } else if (byte == '[' && first) {
        state_ = State::linux_fkey;
    } else if (byte == '<' && first) {
        sgr_mouse_ = true;
    } else if (byte >= 0x3C && byte <= 0x3F) {
        junk_ = true; // private parameters: replies, not keys
        if (first) private_ = byte;
    } else if (byte == '$' && (has_value_ || nparams_ > 0)) {
        finish('[', byte, out); // rxvt's Shift form, CSI n $
    } else if (byte >= 0x20 && byte <= 0x2F) {
        junk_ = true;
    } else if (byte >= 0x40 && byte <= 0x7E) {
        finish('[', byte, out);
    } else {
        // A control byte or non-ASCII inside a sequence: the sequence is
        // broken. Drop it and read the byte afresh.
        to_ground();
        ground(byte, out);
    }
}

void KeyDecoder::ss3(std::uint8_t byte, DecodedKeys &out) {
    // Some terminals put a modifier digit after SS3 (ESC O 5 A).
    if (byte >= '0' && byte <= '9' && !has_value_) {
        empty_ = false;
        params_[0] = 1;
        value_ = byte - '0';
        has_value_ = true;
        nparams_ = 1;
        return;
    }
    empty_ = false;
    if (byte >= 0x40 && byte <= 0x7E) {
        finish('O', byte, out);
        return;
    }
    to_ground();
    ground(byte, out);
}

void KeyDecoder::string(std::uint8_t byte, DecodedKeys &out) {
    empty_ = false;
    // A string ends with BEL or ST (ESC \); another ESC starts afresh.
    if (byte == 0x07 || (string_escape_ && byte == '\\')) {
        to_ground();
        const std::string_view text = reply_text();
        if (introducer_ == 'P' && !reply_long_ &&
            (text.starts_with("1+r") || text.starts_with("0+r")))
            out.reply = TerminalReply::capability;
    } else if (string_escape_ && byte != ESC) {
        to_ground();
        state_ = State::escape;
        escape(byte, out);
    } else {
        string_escape_ = byte == ESC;
        if (string_escape_ || introducer_ != 'P') return;
        if (reply_size_ < sizeof reply_)
            reply_[reply_size_++] = static_cast<char>(byte);
        else
            reply_long_ = true;
    }
}

void KeyDecoder::utf8(std::uint8_t byte, DecodedKeys &out) {
    utf8_bytes_[utf8_count_++] = byte;
    const Utf8Char c = utf8_decode(utf8_bytes_, utf8_count_);
    if (c.status == Utf8Status::incomplete) return;
    to_ground();
    if (c.status == Utf8Status::character) {
        add(out, character_key(c.code_point));
    } else if (c.length < utf8_count_) {
        // The byte continues nothing: the character before it is dropped,
        // the byte read afresh.
        ground(byte, out);
    }
}

void KeyDecoder::finish(char introducer, std::uint8_t final, DecodedKeys &out) {
    const bool alt = alt_;
    if (has_value_ || nparams_ > 0) {
        if (nparams_ == MAX_PARAMS)
            junk_ = true;
        else
            params_[nparams_++] = value_;
    }
    to_ground();
    if (junk_) {
        if (introducer == '[' && private_ == '?' && final == 'c')
            out.reply = TerminalReply::device_attributes;
        return;
    }
    if (introducer == '[' && finish_mouse(final, out)) return;
    if (sgr_mouse_) return;
    const std::uint32_t number = nparams_ > 0 ? params_[0] : 0;
    // The brackets of a paste: the paste is over only when its closing one
    // has come.
    if (introducer == '[' && final == '~' && nparams_ == 1 && (number == 200 || number == 201)) {
        in_paste_ = number == 200;
        if (number == 201) out.pasted = true;
        return;
    }
    std::uint32_t mods = nparams_ > 1 && params_[1] > 0 ? params_[1] - 1 : 0;
    if (alt) mods |= MOD_ALT;

    if (introducer == '[' && final == 'u') {
        if (nparams_ >= 1 && nparams_ <= 2) add(out, modified_character(number, mods));
        return;
    }
    if (introducer == '[' && final == '~' && number == 27 && nparams_ == 3) {
        add(out, modified_character(params_[2], mods));
        return;
    }
    // rxvt marks modifiers with the final byte: ^ Ctrl, $ Shift, @ both.
    if (introducer == '[' && (final == '^' || final == '$' || final == '@')) {
        if (nparams_ != 1) return;
        mods |= final == '^' ? MOD_CTRL : final == '$' ? MOD_SHIFT : MOD_CTRL | MOD_SHIFT;
        final = '~';
    }
    if (nparams_ > 2) return;
    const std::uint32_t lookup = final == '~' ? number : (number == 1 ? 0 : number);
    for (const Sequence &s : sequences) {
        if (s.introducer != introducer || s.final != static_cast<char>(final) || s.number != lookup)
            continue;
        if (s.key == KEYPAD)
            add(out, PcKey{s.ascii, s.scan});
        else
            add(out, extended(s.key, mods | s.implied));
        return;
    }
}

// The mouse reports a CSI sequence may end: SGR's with '<', urxvt's of
// three numbers and final M, and X10's bare ESC [ M, whose three bytes come
// after it raw. True when final ended one, or began X10's.
bool KeyDecoder::finish_mouse(std::uint8_t final, DecodedKeys &out) {
    if (sgr_mouse_) {
        if ((final != 'M' && final != 'm') || nparams_ != 3) return false;
        out.has_mouse = true;
        out.mouse = MouseReport{params_[0], params_[1], params_[2], final == 'm'};
        return true;
    }
    if (final != 'M') return false;
    if (nparams_ == 0) {
        state_ = State::x10_mouse;
        x10_left_ = 3;
        return true;
    }
    if (nparams_ != 3) return false;
    // urxvt counts the button code from 32, as X10 does.
    const std::uint32_t button = params_[0] >= 32 ? params_[0] - 32 : 0;
    out.has_mouse = true;
    out.mouse = MouseReport{button, params_[1], params_[2], (button & 3) == 3};
    return true;
}

// X10's three bytes, each its value plus 32, whatever they are.
void KeyDecoder::x10_mouse(std::uint8_t byte, DecodedKeys &out) {
    x10_bytes_[3 - x10_left_] = byte;
    if (--x10_left_ > 0) return;
    to_ground();
    const auto value = [](std::uint8_t b) { return b >= 32 ? std::uint32_t{b} - 32u : 0u; };
    const std::uint32_t button = value(x10_bytes_[0]);
    out.has_mouse = true;
    out.mouse = MouseReport{button, value(x10_bytes_[1]), value(x10_bytes_[2]), (button & 3) == 3};
}

} // namespace vantorel
