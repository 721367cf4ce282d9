/*
 * Checks Base64 in both directions against a table, then round trips 256 bytes and tries texts the
 * decoder has to refuse.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/util/Base64.h"

namespace kalvo::platform {
namespace {

TEST(Base64Test, EncodesAndDecodesEveryPaddingLength) {
    const struct {
        std::string bytes;
        std::string text;
    } cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"user:p\xC3\xA4ss", "dXNlcjpww6Rzcw=="},
        {std::string("\x00\xFB\xFF\x3E", 4), "APv/Pg=="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base64::encode(c.bytes), c.text) << c.text;
        const auto decoded = Base64::decode(c.text);
        // Stops the test if decoding failed, because the next line dereferences the result.
        ASSERT_TRUE(decoded) << c.text;
        EXPECT_EQ(std::string(decoded->begin(), decoded->end()), c.bytes) << c.text;
    }
    // Every byte value survives the round trip.
    std::vector<uint8_t> all;
    // Runs from 255 down to 0; 256 bytes are 85 groups of three and one left over, so the text
    // also ends in padding.
    for (int i = 0; i < 256; ++i) all.push_back(uint8_t(255 - i));
    EXPECT_EQ(Base64::decode(Base64::encode(all)), all);
}

TEST(Base64Test, RefusesWhatNoEncoderWrites) {
    EXPECT_EQ(Base64::decode("Zm8"), (std::vector<uint8_t>{'f', 'o'})) << "padding may be left out";
    // "Zm9vY" leaves one character after a full group of four, and its six bits cannot fill a
    // byte.
    for (const char* text : {"Zm9v!", "Zm 9v", "Z===", "Zm=v", "Zm9vY", "-_8="})
        EXPECT_FALSE(Base64::decode(text)) << text;
}

}  // namespace
}  // namespace kalvo::platform
