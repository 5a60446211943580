// Base64 must read back exactly what it wrote and refuse every text it could not have written;
// the UTF-8 check guards what goes into JSON files.
#include "engine/Base64.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::Base64Decode;
using engine::Base64Encode;
using engine::IsValidUtf8;

struct KnownPair {
    std::string bytes;
    std::string text;
};

TEST(Base64Test, EncodesKnownPairsAndDecodesThemBack) {
    const KnownPair pairs[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\0", 1), "AA=="},
        {"\xff\xfe", "//4="},
        {"\xfb\xff\xbf", "+/+/"},
        {"{\"gunId\":3}", "eyJndW5JZCI6M30="},
    };
    for (const KnownPair& pair : pairs) {
        EXPECT_EQ(Base64Encode(pair.bytes), pair.text);
        const auto decoded = Base64Decode(pair.text);
        ASSERT_TRUE(decoded.has_value()) << pair.text;
        EXPECT_EQ(*decoded, pair.bytes) << pair.text;
    }
}

TEST(Base64Test, RoundTripsEveryByteValueAtEveryLengthRemainder) {
    std::string all;
    for (int i = 0; i < 256; ++i) {
        all.push_back(static_cast<char>(255 - i));
    }
    for (std::size_t length : {0u, 1u, 2u, 3u, 254u, 255u, 256u}) {
        const std::string bytes = all.substr(0, length);
        const std::string text = Base64Encode(bytes);
        EXPECT_EQ(text.size() % 4, 0u);
        EXPECT_EQ(Base64Decode(text), bytes) << "length " << length;
    }
}

TEST(Base64Test, RefusesTextItCouldNotHaveWritten) {
    const char* const bad[] = {
        "Zg",        // length not a multiple of 4
        "Zg=",       //
        "Zm9vY",     //
        "Zm9v\n",    // line break
        "Zm 9v",     // space inside a group
        " Zm9",      // leading whitespace
        "Zm-_",      // URL-safe alphabet
        "Zm9v*A==",  // outside any alphabet
        "Z===",      // one character cannot carry a byte
        "====",      //
        "=Zg=",      // padding first
        "Zg=a",      // data after padding
        "Zg==Zm8=",  // padding before the last group
        "Zh==",      // non-zero bits under the padding: "Zg==" is the only spelling of "f"
        "Zm9=",      // ditto: "Zm8=" is the only spelling of "fo"
    };
    for (const char* text : bad) {
        EXPECT_FALSE(Base64Decode(text).has_value()) << '"' << text << '"';
    }
    EXPECT_FALSE(Base64Decode(std::string("Zm\0v", 4)).has_value());  // NUL inside a group
}

TEST(Base64Test, Utf8CheckAcceptsWellFormedText) {
    const std::string good[] = {
        "",
        "plain ascii",
        "\xc2\xa9 caf\xc3\xa9",          // two-byte forms
        "\xe2\x82\xac \xef\xbf\xbf",     // U+20AC and U+FFFF
        "\xf0\x9f\x94\xab",              // U+1F52B, four bytes
        "\xf4\x8f\xbf\xbf",              // U+10FFFF, the highest code point
        std::string("nul\0inside", 10),  // NUL is a valid code point
    };
    for (const std::string& text : good) {
        EXPECT_TRUE(IsValidUtf8(text)) << text;
    }
}

TEST(Base64Test, Utf8CheckRefusesMalformedText) {
    const char* const bad[] = {
        "\x80",              // continuation byte first
        "caf\xe9",           // Latin-1
        "\xc0\x80",          // overlong NUL
        "\xc1\xbf",          // overlong two-byte
        "\xe0\x9f\xbf",      // overlong three-byte
        "\xf0\x8f\xbf\xbf",  // overlong four-byte
        "\xed\xa0\x80",      // high surrogate
        "\xed\xbf\xbf",      // low surrogate
        "\xf4\x90\x80\x80",  // above U+10FFFF
        "\xf8\x88\x80\x80\x80",
        "\xff",
        "\xe2\x82",   // truncated at the end
        "\xe2\x82x",  // truncated before ASCII
        "\xc3",
    };
    for (const char* text : bad) {
        EXPECT_FALSE(IsValidUtf8(text)) << text;
    }
}

}  // namespace
