// MQL4's string: UTF-16 code units, as the terminal keeps it, and a null
// state apart from the empty text (docs.mql4.com/basis/types/stringconst).
// Lengths, positions and comparisons count UTF-16 units, as StringLen and
// StringFind do.
#ifndef MQL4RUN_MQL_STRING_H
#define MQL4RUN_MQL_STRING_H

#include <cstdint>
#include <string>
#include <type_traits>

namespace mql {

// NULL, which MQL4 lets a string take.
struct Null {
    template <class T, class = std::enable_if_t<std::is_arithmetic_v<T>>>
    constexpr operator T() const { return T{}; }
};
inline constexpr Null null{};

class string {
public:
    string() = default;
    string(Null) : null_(true) {}
    string(const char16_t* text) : units_(text) {}
    explicit string(std::u16string units) : units_(std::move(units)) {}

    // The UTF-16 text at `text` up to its terminator; a null pointer gives a null string.
    static string from_utf16(const char16_t* text) { return text == nullptr ? string(null) : string(text); }
    static string from_utf8(const std::string& bytes);

    const std::u16string& units() const { return units_; }
    bool is_null() const { return null_; }
    int length() const { return static_cast<int>(units_.size()); }
    // What a DLL receives for a string argument: the address of its UTF-16 units.
    const char16_t* utf16_pointer() const { return units_.c_str(); }
    std::string utf8() const;

    string& operator+=(const string& other) {
        units_ += other.units_;
        null_ = false;
        return *this;
    }
    friend string operator+(string a, const string& b) { return a += b; }
    friend bool operator==(const string& a, const string& b) { return a.units_ == b.units_; }
    friend auto operator<=>(const string& a, const string& b) { return a.units_ <=> b.units_; }

private:
    std::u16string units_;
    bool null_ = false;
};

// A number as MQL4 turns it into text where a string is expected
// (docs.mql4.com/basis/types/casting): integers in decimal, bool as
// "true"/"false", double with up to 16 significant digits.
string to_string(bool value);
string to_string(int64_t value);
string to_string(uint64_t value);
string to_string(double value);
inline const string& to_string(const string& value) { return value; }
template <class T, class = std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
string to_string(T value) {
    if constexpr (std::is_signed_v<T>) return to_string(static_cast<int64_t>(value));
    else return to_string(static_cast<uint64_t>(value));
}
inline string to_string(float value) { return to_string(static_cast<double>(value)); }

template <class T, class = std::enable_if_t<std::is_arithmetic_v<T>>>
string operator+(const string& a, T b) { return a + to_string(b); }
template <class T, class = std::enable_if_t<std::is_arithmetic_v<T>>>
string operator+(T a, const string& b) { return to_string(a) + b; }

// Bytes of a UTF-16 text in a code page (CP_ACP as Latin-1 here, CP_UTF8), and back.
std::string encode(const std::u16string& units, unsigned codepage);
std::u16string decode(const std::string& bytes, unsigned codepage);

}  // namespace mql

#endif
