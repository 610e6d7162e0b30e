/*
 * Checks the hand-written number formatting and parsing in base/Compat.h against the standard
 * library's std::to_chars and std::from_chars, and the SHA-256 code against fixed digests. The
 * library's result is computed at run time and serves as the expected value, so the number tables
 * hold inputs only. Fixed tables cover the awkward cases and seeded random bit patterns cover the
 * rest. A last number test joins writer and reader and needs no library result.
 */
#include "base/Compat.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "base/Sha256.h"

namespace {

// The browser's library has no floating-point to_chars or from_chars: there the printf and strtod
// versions run. Here both are held to what this library's to_chars and from_chars do.

template <class T>
std::string toChars(T v) {
    char buf[64];
    // to_chars writes no terminating zero, so the string is built from the range up to the
    // returned end. The longest shortest-form double takes 24 characters, such as
    // -1.7976931348623157e+308, so 64 is ample.
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

TEST(ShortestText, WritesWhatToCharsWrites) {
    const std::vector<double> table = {0.0,
                                       -0.0,
                                       1.0,
                                       -2.0,
                                       0.1,
                                       0.3,
                                       86400.5,
                                       2e17,
                                       1e16,
                                       1200.0,
                                       1.5e-7,
                                       0.001,
                                       123456789,
                                       1e22,
                                       1e23,
                                       5e-324,
                                       1.7976931348623157e308,
                                       100000.0,
                                       1234567.0,
                                       0.000123,
                                       33.333333333333336};
    for (const double v : table) {
        EXPECT_EQ(base::ShortestTextByPrintf(v), toChars(v)) << v;
        // The float overload has its own shortest form: 0.1f must give 0.1, not the
        // 0.10000000149011612 its value has as a double.
        EXPECT_EQ(base::ShortestTextByPrintf(static_cast<float>(v)), toChars(static_cast<float>(v))) << v;
    }
    // A fixed seed gives the same sequence on each run, so a failure can be repeated.
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i) {
        // Random bits, not random reals, spread the values over all exponents, both signs and
        // subnormals.
        const std::uint64_t bits = random();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        if (!std::isfinite(d)) continue;
        ASSERT_EQ(base::ShortestTextByPrintf(d), toChars(d)) << bits;
        // The low 32 bits of the same draw serve as the float pattern.
        const auto f = static_cast<std::uint32_t>(bits);
        float g;
        std::memcpy(&g, &f, sizeof g);
        if (!std::isfinite(g)) continue;
        ASSERT_EQ(base::ShortestTextByPrintf(g), toChars(g)) << f;
    }
}

TEST(ReadNumber, ReadsAsFromCharsReads) {
    const std::vector<std::string> table = {
        "1",  "-2.5", "0.1",   "1e5",      "1E-3",   "86400.5x", "  1",    "+1",    "-",      "",
        ".5", "5.",   "0x10",  "-0x1p3",   "inf",    "-inf",     "nan",    "1e999", "-1e999", "abc",
        "1e", "1e+",  "12 34", "infinity", "1e-400", "5e-324",   "1e-310", "-0"};
    for (const std::string& text : table) {
        // No text in the table reads as -7, so a reader that reports success without storing a
        // value is caught.
        double want = -7, got = -7;
        const auto w = std::from_chars(text.data(), text.data() + text.size(), want);
        const auto g = base::ReadFloatByStrtod(text.data(), text.data() + text.size(), got);
        EXPECT_EQ(g.ec, w.ec) << text;
        // Where reading stops must agree too: "86400.5x" ends at offset 7, and "0x10" at 1, after
        // the zero, though plain strtod would take it as hexadecimal.
        EXPECT_EQ(g.ptr - text.data(), w.ptr - text.data()) << text;
        if (w.ec == std::errc()) {
            // NaN compares unequal even to itself, so it needs its own test.
            EXPECT_TRUE(std::isnan(want) ? std::isnan(got) : got == want) << text;
        }
        // The same texts meet narrower limits here: 1e-310 is a subnormal double but lies below
        // the smallest float.
        float wantF = -7, gotF = -7;
        const auto wf = std::from_chars(text.data(), text.data() + text.size(), wantF);
        const auto gf = base::ReadFloatByStrtod(text.data(), text.data() + text.size(), gotF);
        EXPECT_EQ(gf.ec, wf.ec) << text;
        EXPECT_EQ(gf.ptr - text.data(), wf.ptr - text.data()) << text;
        if (wf.ec == std::errc()) {
            EXPECT_TRUE(std::isnan(wantF) ? std::isnan(gotF) : gotF == wantF) << text;
        }
    }
}

TEST(ReadNumber, TextsWrittenReadBackToTheSameNumber) {
    std::mt19937_64 random(11);
    for (int i = 0; i < 5000; ++i) {
        const std::uint64_t bits = random();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        if (!std::isfinite(d)) continue;
        const std::string text = base::ShortestTextByPrintf(d);
        double back = 0;
        const auto r = base::ReadFloatByStrtod(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(r.ec, std::errc()) << text;
        // Exact equality is intended: shortest text must still identify one double.
        ASSERT_EQ(back, d) << text;
    }
}

TEST(Sha256, KnownDigests) {
    // FIPS 180-4's examples, and lengths about the one- and two-block tails (55, 56, 64 bytes).
    const struct {
        std::string text;
        const char* digest;
    } table[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
        {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
        {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    // Padding adds at least 9 bytes, so 55 fills one 64-byte block exactly and 56 spills into a
    // second. A failure prints the length, as the text may be a million characters.
    for (const auto& c : table) EXPECT_EQ(base::Sha256Hex(c.text), c.digest) << c.text.size();
}

}  // namespace
