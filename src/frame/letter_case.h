// Letter case of the library's 8-bit texts: only A-Z and a-z change case;
// every other byte, those above 127 included, stays as it is. Header-only, so
// that the replay, which links none of the library, shares it.
#ifndef TRADELIB_FRAME_LETTER_CASE_H
#define TRADELIB_FRAME_LETTER_CASE_H

#include <string>
#include <string_view>

namespace tradelib {

constexpr bool isLowerLetter(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool isUpperLetter(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool isLetter(char c) { return isLowerLetter(c) || isUpperLetter(c); }

constexpr char toLowerLetter(char c) { return isUpperLetter(c) ? static_cast<char>(c - 'A' + 'a') : c; }
constexpr char toUpperLetter(char c) { return isLowerLetter(c) ? static_cast<char>(c - 'a' + 'A') : c; }

inline std::string lowerCaseCopy(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = toLowerLetter(c);
    return lower;
}

constexpr bool equalIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (toLowerLetter(a[i]) != toLowerLetter(b[i])) return false;
    }
    return true;
}

// Changes a NUL-terminated text in place; a null text stays null.
template <char (*Convert)(char)>
char* convertLettersInPlace(char* text) {
    if (text == nullptr) return text;
    for (char* p = text; *p != '\0'; ++p) *p = Convert(*p);
    return text;
}
inline char* toLowerInPlace(char* text) { return convertLettersInPlace<toLowerLetter>(text); }
inline char* toUpperInPlace(char* text) { return convertLettersInPlace<toUpperLetter>(text); }

}  // namespace tradelib

#endif
