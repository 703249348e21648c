// Floating-point to_chars and from_chars written on the C library's printf
// and strtod, for a standard library that converts only integers (the libc++
// of Debian's emscripten). <charconv> in this folder puts them into std for
// the browser build; the desktop test suite compiles this file as it is and
// compares it with the desktop library's own conversions.
//
// to_chars writes what the overload without a format writes: the fewest
// significant digits that read back to the same value (the nearest such
// digits where there are several), in the shorter of the fixed and the
// scientific form, the fixed one on a tie; "inf", "-inf", "nan" and "-nan".
// from_chars reads the general format ("1.5", "-2e3", ".5", "inf", "nan"),
// refuses a leading '+' or whitespace, stops before a hexadecimal "0x" (as
// the general format does), reports result_out_of_range (leaving the value
// alone) for a text whose value overflows or underflows to zero, and keeps
// subnormal results. Both use the C locale's decimal point; the program never
// changes the locale.
#pragma once

#include <charconv>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>

namespace zandri_compat {

template <class T>
inline constexpr bool isFloat = std::is_same_v<T, float> || std::is_same_v<T, double> || std::is_same_v<T, long double>;

template <class T>
T parseFloat(const char* text, char** end) {
    if constexpr (std::is_same_v<T, float>) return std::strtof(text, end);
    else if constexpr (std::is_same_v<T, double>) return std::strtod(text, end);
    else return std::strtold(text, end);
}

// printf of one value in the form `conversion` ('e' or 'f') with `precision`
// digits after the point; the length it needed, which may exceed `size`.
template <class T>
int printFloat(char* out, std::size_t size, char conversion, int precision, T value) {
    if constexpr (std::is_same_v<T, long double>) {
        return std::snprintf(out, size, conversion == 'e' ? "%.*Le" : "%.*Lf", precision, value);
    } else {
        return std::snprintf(out, size, conversion == 'e' ? "%.*e" : "%.*f", precision, static_cast<double>(value));
    }
}

// Significant digits a type needs at most to read back exactly.
template <class T>
inline constexpr int maxDigits = std::is_same_v<T, float>    ? 9
                                 : std::is_same_v<T, double> ? 17
                                                             : 36;

// A decimal value: digits (no leading zero) times ten to the power of
// `exponent` minus the number of digits plus one, as "d.ddd" e `exponent`.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

inline Decimal decimalOf(const char* scientific) {
    Decimal d;
    const char* p = scientific;
    if (*p == '-') ++p;
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9') d.digits += *p;
    }
    if (*p == 'e') d.exponent = std::atoi(p + 1);
    return d;
}

// The neighbour of `d` one unit of its last digit up or down, with as many
// digits: 9.99e4 up is 1.00e5, 1.00e5 down is 9.99e4.
inline Decimal neighbour(Decimal d, bool up) {
    std::string& s = d.digits;
    if (up) {
        std::size_t i = s.size();
        while (i > 0 && s[i - 1] == '9') s[--i] = '0';
        if (i == 0) {
            s.insert(s.begin(), '1');
            s.pop_back();
            ++d.exponent;
        } else {
            ++s[i - 1];
        }
    } else {
        if (s[0] == '1' && s.find_first_not_of('0', 1) == std::string::npos) {
            s.assign(s.size(), '9');
            --d.exponent;
        } else {
            std::size_t i = s.size();
            while (s[i - 1] == '0') s[--i] = '9';
            --s[i - 1];
        }
    }
    return d;
}

inline std::string scientificText(bool negative, const Decimal& d) {
    std::string out = negative ? "-" : "";
    out += d.digits[0];
    if (d.digits.size() > 1) out += '.' + d.digits.substr(1);
    char exponent[16];
    std::snprintf(exponent, sizeof exponent, "e%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
    return out + exponent;
}

template <class T>
bool readsBackAs(const std::string& text, T value) {
    return parseFloat<T>(text.c_str(), nullptr) == value;
}

// The shortest digits of a finite value that read back to it.
template <class T>
Decimal shortestDigits(T value) {
    char scientific[80];
    for (int digits = 1; digits < maxDigits<T>; ++digits) {
        printFloat(scientific, sizeof scientific, 'e', digits - 1, value);
        if (readsBackAs(scientific, value)) return decimalOf(scientific);
        // Next to a power of two the values below lie closer together than
        // those above, so the nearest digits may miss while the ones on the
        // other side of the value still read back.
        const Decimal nearest = decimalOf(scientific);
        const bool below = std::fabs(parseFloat<T>(scientific, nullptr)) < std::fabs(value);
        const Decimal other = neighbour(nearest, below);
        if (readsBackAs(scientificText(std::signbit(value), other), value)) return other;
    }
    printFloat(scientific, sizeof scientific, 'e', maxDigits<T> - 1, value);
    return decimalOf(scientific);
}

template <class T>
std::to_chars_result toChars(char* first, char* last, T value) {
    static_assert(isFloat<T>);
    std::string text;
    if (std::isnan(value)) {
        text = std::signbit(value) ? "-nan" : "nan";
    } else if (std::isinf(value)) {
        text = value < 0 ? "-inf" : "inf";
    } else {
        const bool negative = std::signbit(value);
        const Decimal d = shortestDigits(value);
        const int count = static_cast<int>(d.digits.size());
        const std::string scientific = scientificText(negative, d);
        std::string fixed = negative ? "-" : "";
        if (d.exponent >= count - 1) {
            // A whole number: the value's own digits (as many as the shortest
            // digits padded with zeros, and exact).
            char whole[5000];
            const int length = printFloat(whole, sizeof whole, 'f', 0, value);
            fixed = length > 0 && length < static_cast<int>(sizeof whole)
                        ? std::string(whole, static_cast<std::size_t>(length))
                        : scientific + "-too-long";
        } else if (d.exponent >= 0) {
            fixed += d.digits.substr(0, static_cast<std::size_t>(d.exponent) + 1) + '.' +
                     d.digits.substr(static_cast<std::size_t>(d.exponent) + 1);
        } else {
            fixed += "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + d.digits;
        }
        text = scientific.size() < fixed.size() ? scientific : fixed;
    }
    if (last - first < static_cast<std::ptrdiff_t>(text.size())) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc{}};
}

template <class T>
std::from_chars_result fromChars(const char* first, const char* last, T& value) {
    static_assert(isFloat<T>);
    // strtod accepts what from_chars does not: leading space, '+', hex.
    if (first == last || *first == '+' || std::isspace(static_cast<unsigned char>(*first)))
        return {first, std::errc::invalid_argument};
    std::string text(first, last);
    const std::size_t x = text.find_first_of("xX");
    const char lead = text[text[0] == '-' ? 1 : 0];
    if (x != std::string::npos && lead != 'n' && lead != 'N') {
        // "0x" does not belong to the general format: only the "0" is read.
        text.resize(x);
    }
    char* end = nullptr;
    errno = 0;
    const T parsed = parseFloat<T>(text.c_str(), &end);
    const int error = errno;
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    // The C library reports ERANGE for subnormal results too, which are values.
    if (error == ERANGE && (parsed == 0 || std::isinf(parsed))) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc{}};
}

} // namespace zandri_compat
