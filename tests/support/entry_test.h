// Test support for the data-entry layer: the fixture with the forms reset
// too, and a caller's variable of any field type.
#pragma once

#include "entry/form.h"
#include "support/looks.h"
#include "text/dates.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vantorel::test {

class EntryTest : public LookTest {
  protected:
    void reset() override {
        LookTest::reset();
        form_reset();
    }
};

// The variable behind a field of the format's type, set from a text: S and
// Y the text itself, D a date ("" for day 0), I, L and F a number. str()
// shows it the same way (D as MM/DD/YY, F with %g).
class Value {
  public:
    Value(const char *format, const char *init)
        : type_(static_cast<char>(std::toupper(static_cast<unsigned char>(format[0])))) {
        switch (type_) {
        case 'S':
        case 'Y': std::snprintf(s_, sizeof s_, "%s", init); break;
        case 'D': date_to_day(init, &l_); break;
        case 'I': i_ = static_cast<std::int16_t>(std::atoi(init)); break;
        case 'L': l_ = std::atol(init); break;
        case 'F': f_ = std::strtof(init, nullptr); break;
        default: break;
        }
    }

    void *ptr() {
        switch (type_) {
        case 'I': return &i_;
        case 'D':
        case 'L': return &l_;
        case 'F': return &f_;
        default: return s_;
        }
    }

    std::string str() const {
        char out[96];
        switch (type_) {
        case 'D': return l_ ? day_to_date(out, l_, 2, 0) : "0";
        case 'I': return std::to_string(i_);
        case 'L': return std::to_string(l_);
        case 'F': std::snprintf(out, sizeof out, "%g", static_cast<double>(f_)); return out;
        default: return s_;
        }
    }

  private:
    char type_;
    char s_[82] = {};
    std::int16_t i_ = 0;
    std::int32_t l_ = 0;
    float f_ = 0;
};

} // namespace vantorel::test
