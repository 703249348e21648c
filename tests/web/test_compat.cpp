// The browser build's stand-ins for the floating-point <charconv> functions
// and std::bit_cast, compiled here on the desktop and checked against the
// desktop library's own conversions, which implement the same contract.
#include "web/compat/zandri_bit.h"
#include "web/compat/zandri_charconv.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

template <class T>
std::string compatText(T value) {
    char buffer[5100];
    const auto [end, ec] = zandri_compat::toChars(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(ec, std::errc{});
    // The string is built from the pointer range because toChars writes no terminating zero.
    return {buffer, end};
}

// The reference side of the comparison: std::to_chars without a format argument, so that it too
// picks the shortest digits and the shorter form.
template <class T>
std::string libraryText(T value) {
    char buffer[5100];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    EXPECT_EQ(ec, std::errc{});
    return {buffer, end};
}

// An unsigned integer as wide as T, for comparing bit patterns. It fits float and double; the long
// double test compares with == instead.
template <class T>
using Bits = std::conditional_t<sizeof(T) == 4, std::uint32_t, std::uint64_t>;

// The text the stand-in writes is the library's, and reads back (through the
// stand-in) to the same bits, the sign of zero included.
template <class T>
void expectLikeLibrary(T value) {
    const std::string text = compatText(value);
    // A failed ASSERT leaves only this call, so the caller's loop goes on to its next value. The
    // bits are printed in hex because the text alone may not identify the value.
    ASSERT_EQ(text, libraryText(value)) << "bits " << std::hex << std::bit_cast<Bits<T>>(value);
    T back{};
    const auto [end, ec] = zandri_compat::fromChars(text.data(), text.data() + text.size(), back);
    ASSERT_EQ(ec, std::errc{}) << text;
    ASSERT_EQ(end, text.data() + text.size()) << text;
    // NaN differs from itself under ==, and "nan" carries no payload, so the original bits cannot
    // be expected back. The sign is covered by the text comparison above.
    if (std::isnan(value)) {
        ASSERT_TRUE(std::isnan(back)) << text;
    } else {
        // Compared as integers because 0.0 == -0.0 would hide a lost sign.
        ASSERT_EQ(std::bit_cast<Bits<T>>(back), std::bit_cast<Bits<T>>(value)) << text;
    }
}

// Values at the borders of T's range and of the choice between the two forms: 100 stays "100",
// while 1e7 becomes "1e+07", being shorter than eight digits. The loop over powers of two runs
// from the smallest subnormal to the largest power in range, for double from 2^-1074 to 2^1023.
template <class T>
std::vector<T> edgeValues() {
    using L = std::numeric_limits<T>;
    // L::min() is the smallest positive normal value; the most negative one is L::lowest().
    std::vector<T> values = {
        T(0),        -T(0),        T(1),          T(-1),          T(0.1),          T(0.3),           T(100),
        T(1e7),      T(1.5e-7),    T(123456.789), T(2.5),         T(1e21),         T(1e22),          T(1e23),
        T(9.5),      T(0.001),     L::min(),      -L::min(),      L::denorm_min(), -L::denorm_min(), L::max(),
        L::lowest(), L::epsilon(), L::infinity(), -L::infinity(), L::quiet_NaN(),  -L::quiet_NaN()};
    // The largest subnormal, just below the smallest normal value.
    values.push_back(std::nextafter(L::min(), T(0)));
    // Powers of two and of ten: beside a power of two the spacing of values
    // below is half of that above, where a digit search most easily goes wrong.
    for (int e = L::min_exponent - L::digits; e <= L::max_exponent - 1; ++e) values.push_back(std::ldexp(T(1), e));
    // These stay within the normal range, 1e-307 to 1e308 for double. A rounding error in pow does
    // no harm, since both writers get the same result.
    for (int e = L::min_exponent10; e <= L::max_exponent10; ++e) values.push_back(std::pow(T(10), T(e)));
    return values;
}

TEST(CompatToChars, DoublesAsTheLibraryWritesThem) {
    for (double v : edgeValues<double>()) expectLikeLibrary(v);
    // The fixed seed makes the engine give the same bit patterns in each run, so a failure can be
    // repeated.
    std::mt19937_64 random(20240611);
    for (int i = 0; i < 20000; ++i) {
        // Each 64-bit pattern is a double, so this reaches all magnitudes, subnormals and NaNs,
        // which drawing evenly from a numeric range would hardly do.
        const double v = std::bit_cast<double>(random());
        expectLikeLibrary(v);
    }
    // Short decimals, as the program's own values are.
    std::uniform_int_distribution<int> digits(-99999, 99999), scale(-12, 12);
    // For example -250 and scale 3 give -250000, written in fixed form because "-2.5e+05" is one
    // character longer.
    for (int i = 0; i < 5000; ++i) expectLikeLibrary(digits(random) * std::pow(10.0, scale(random)));
}

TEST(CompatToChars, FloatsAsTheLibraryWritesThem) {
    for (float v : edgeValues<float>()) expectLikeLibrary(v);
    std::mt19937 random(7);
    // The engine's result type may be wider than 32 bits, and bit_cast demands equal sizes, hence
    // the cast.
    for (int i = 0; i < 20000; ++i) expectLikeLibrary(std::bit_cast<float>(static_cast<std::uint32_t>(random())));
}

TEST(CompatToChars, LongDoublesReadBack) {
    // The product is 1e600 where long double has the wider range and infinity where it is no wider
    // than double; either must read back. NaN is left out because the check below uses ==.
    for (long double v : {0.0L, -0.0L, 0.1L, 1.0L / 3.0L, 1e300L * 1e300L, std::numeric_limits<long double>::max(),
                          std::numeric_limits<long double>::denorm_min(), -2.5L}) {
        // This comparison also covers the sign of -0.0, which == below does not see.
        EXPECT_EQ(compatText(v), libraryText(v));
        const std::string text = compatText(v);
        long double back = 0;
        zandri_compat::fromChars(text.data(), text.data() + text.size(), back);
        EXPECT_EQ(back, v) << text;
    }
}

TEST(CompatToChars, SpecialValuesAndShortBuffers) {
    EXPECT_EQ(compatText(0.0), "0");
    EXPECT_EQ(compatText(-0.0), "-0");
    EXPECT_EQ(compatText(std::numeric_limits<double>::infinity()), "inf");
    EXPECT_EQ(compatText(-std::numeric_limits<double>::infinity()), "-inf");
    EXPECT_EQ(compatText(std::numeric_limits<double>::quiet_NaN()), "nan");
    // The literal rounds to the smallest subnormal, for which one digit is enough to read back.
    EXPECT_EQ(compatText(5e-324), "5e-324");
    EXPECT_EQ(compatText(1e21), "1e+21");
    // The shortest form needs 17 digits, "1.2345678901234568e+20", 22 characters against 21 in
    // fixed form. The fixed text then shows the value's exact digits, ending in 83968 and not in
    // padded zeros.
    EXPECT_EQ(compatText(123456789012345683968.0), "123456789012345683968");

    // A buffer one character short is refused and left as it was.
    for (double v : {0.25, -1e-300, 1e300, -std::numeric_limits<double>::infinity()}) {
        const std::string full = compatText(v);
        // For 0.25 the full text has four characters and the buffer three. The '#' filling reveals
        // a partial write: toChars must compare lengths before it copies.
        std::string buffer(full.size() - 1, '#');
        const auto [end, ec] = zandri_compat::toChars(buffer.data(), buffer.data() + buffer.size(), v);
        EXPECT_EQ(ec, std::errc::value_too_large) << full;
        EXPECT_EQ(end, buffer.data() + buffer.size());
        EXPECT_EQ(buffer, std::string(full.size() - 1, '#'));
    }
    // An empty range, with first equal to last, must be refused even for a one-character result.
    char none = '#';
    EXPECT_EQ(zandri_compat::toChars(&none, &none, 1.0).ec, std::errc::value_too_large);
}

struct ReadCase {
    const char* text;
    std::errc error;
    std::size_t used; // characters read
    double value;     // the value read; on an error, the value left unchanged
};

class CompatFromChars : public testing::TestWithParam<ReadCase> {};

// No successful case in the table reads as 42, so finding it afterwards shows that the output was
// not assigned.
constexpr double kUntouched = 42.0;

TEST_P(CompatFromChars, ReadsTheGeneralFormat) {
    const ReadCase& c = GetParam();
    const std::string text = c.text;
    double mine = kUntouched;
    const auto got = zandri_compat::fromChars(text.data(), text.data() + text.size(), mine);
    EXPECT_EQ(got.ec, c.error);
    // After a range error the pointer stands behind the whole number; after an invalid argument it
    // stays at the start.
    EXPECT_EQ(static_cast<std::size_t>(got.ptr - text.data()), c.used);
    if (std::isnan(c.value)) {
        EXPECT_TRUE(std::isnan(mine));
    } else {
        // The bit comparison separates "-0" and "-0x10", which give -0.0, from a plain zero.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(mine), std::bit_cast<std::uint64_t>(c.value));
    }
    // And as the library reads it.
    double theirs = kUntouched;
    // The value has been settled against the table, so here the error and the stopping point are
    // compared.
    const auto expected = std::from_chars(text.data(), text.data() + text.size(), theirs);
    EXPECT_EQ(got.ec, expected.ec);
    EXPECT_EQ(got.ptr, expected.ptr);
}

const double kNan = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// "7e" reads one character because an exponent without digits is not part of the number. "0x1p3"
// is cut at the x and leaves "0", whereas "nan(0x12)" starts with n and keeps its x, so all nine
// characters count. "1e-310" is subnormal and accepted though strtod may set ERANGE; "1e-400"
// rounds to zero and is refused, while "0e-999" is a true zero and succeeds.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompatFromChars,
    testing::Values(ReadCase{"1.5", std::errc{}, 3, 1.5}, ReadCase{"-2e3", std::errc{}, 4, -2000.0},
                    ReadCase{"-0", std::errc{}, 2, -0.0}, ReadCase{".5", std::errc{}, 2, 0.5},
                    ReadCase{"1.", std::errc{}, 2, 1.0}, ReadCase{"7e", std::errc{}, 1, 7.0},
                    ReadCase{"7e+", std::errc{}, 1, 7.0}, ReadCase{"3.25 tail", std::errc{}, 4, 3.25},
                    ReadCase{"inf", std::errc{}, 3, kInf}, ReadCase{"-Infinity", std::errc{}, 9, -kInf},
                    ReadCase{"nan", std::errc{}, 3, kNan}, ReadCase{"nan(0x12)", std::errc{}, 9, kNan},
                    ReadCase{"4.9e-324", std::errc{}, 8, 4.9e-324}, ReadCase{"1e-310", std::errc{}, 6, 1e-310},
                    ReadCase{"0x1p3", std::errc{}, 1, 0.0}, ReadCase{"-0x10", std::errc{}, 2, -0.0},
                    ReadCase{"0e-999", std::errc{}, 6, 0.0},
                    ReadCase{"1e400", std::errc::result_out_of_range, 5, kUntouched},
                    ReadCase{"-1e400", std::errc::result_out_of_range, 6, kUntouched},
                    ReadCase{"1e-400", std::errc::result_out_of_range, 6, kUntouched},
                    ReadCase{"", std::errc::invalid_argument, 0, kUntouched},
                    ReadCase{"+1", std::errc::invalid_argument, 0, kUntouched},
                    ReadCase{" 1", std::errc::invalid_argument, 0, kUntouched},
                    ReadCase{"-", std::errc::invalid_argument, 0, kUntouched},
                    ReadCase{"-+1", std::errc::invalid_argument, 0, kUntouched},
                    ReadCase{"e5", std::errc::invalid_argument, 0, kUntouched},
                    ReadCase{"x", std::errc::invalid_argument, 0, kUntouched}));

TEST(CompatFromChars, FloatRangeIsTheFloatsOwn) {
    // Both texts fit a double, but 1e39 exceeds the largest float, about 3.4e38, and 1e-46 rounds
    // to zero as a float.
    for (const char* text : {"1e39", "1e-46"}) {
        float value = 42.0f;
        const std::string s = text;
        EXPECT_EQ(zandri_compat::fromChars(s.data(), s.data() + s.size(), value).ec, std::errc::result_out_of_range)
            << text;
        EXPECT_EQ(value, 42.0f);
    }
    // Starting from 0 makes a read that assigns nothing fail the comparison below. The result is
    // subnormal but not zero, so it must be kept even if the C library reports ERANGE.
    float smallest = 0;
    const std::string s = "1.4e-45";
    EXPECT_EQ(zandri_compat::fromChars(s.data(), s.data() + s.size(), smallest).ec, std::errc{});
    EXPECT_EQ(smallest, std::numeric_limits<float>::denorm_min());
    // Not through double: 0.1 read as a float is the float nearest 0.1.
    float tenth = 0;
    const std::string t = "0.1";
    zandri_compat::fromChars(t.data(), t.data() + t.size(), tenth);
    EXPECT_EQ(tenth, 0.1f);
}

// Two 16-bit members without padding make four bytes, the size of the std::uint32_t it is cast
// from.
struct Pair {
    std::uint16_t a;
    std::uint16_t b;
};

// Turns "does this cast compile" into a value a static_assert can test. It works because bit_cast
// states its size rule in a requires clause; an assertion in its body would stop the compilation
// instead of giving false.
template <class To, class From>
concept Castable = requires(const From& from) {
    zandri_compat::bit_cast<To>(from);
};

TEST(CompatBitCast, KeepsEveryBit) {
    // Being static_asserts, these also prove that the cast works in constant expressions.
    static_assert(zandri_compat::bit_cast<std::uint32_t>(1.0f) == 0x3f800000u);
    static_assert(zandri_compat::bit_cast<std::uint64_t>(-0.0) == 0x8000000000000000ull);
    static_assert(zandri_compat::bit_cast<float>(0x7f800000u) == std::numeric_limits<float>::infinity());
    // Types of different sizes do not convert.
    static_assert(Castable<std::uint64_t, double> && !Castable<std::uint32_t, double>);
    // The list includes a NaN with a payload, which is why the round trip is compared as integers.
    for (std::uint64_t bits : {0x0ull, 0x1ull, 0x7fefffffffffffffull, 0xfff8000000000001ull, 0x8000000000000000ull}) {
        EXPECT_EQ(zandri_compat::bit_cast<std::uint64_t>(zandri_compat::bit_cast<double>(bits)), bits);
    }
    // On a little-endian machine the low half, 0x0001, comes first in memory and lands in a; the
    // expected values rest on that byte order.
    const Pair p = zandri_compat::bit_cast<Pair>(std::uint32_t{0x00020001});
    EXPECT_EQ(p.a, 1);
    EXPECT_EQ(p.b, 2);
}

} // namespace
