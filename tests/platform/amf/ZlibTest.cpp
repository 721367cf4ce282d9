/*
 * Packs and unpacks byte data through the ByteArray calls and the plain vector calls, and checks
 * that bad streams end in an Error. Compressing leaves the position at the end, uncompressing puts
 * it back to 0.
 */
#include <gtest/gtest.h>

#include "platform/amf/Zlib.h"
#include "platform/value/Error.h"

namespace kalvo::platform {
namespace {

TEST(ZlibTest, CompressAndUncompressWithACap) {
    ByteArray b(std::vector<uint8_t>(100000, 'x'));
    compressByteArray(b);
    EXPECT_LT(b.length(), 1000u);
    EXPECT_EQ(b.position(), b.length());
    const auto packed = b.bytes();
    uncompressByteArray(b);
    EXPECT_EQ(b.length(), 100000u);
    EXPECT_EQ(b.position(), 0u);

    // A small stream that expands beyond the cap is refused, not inflated.
    EXPECT_THROW(zlibInflate(packed, 99999), Error);
    // The cap is inclusive: output of exactly 100000 bytes passes, while 99999 is refused.
    EXPECT_EQ(zlibInflate(packed, 100000).size(), 100000u);
}

TEST(ZlibTest, DamagedAndTruncatedStreamsAreErrors) {
    const auto packed = zlibDeflate(std::vector<uint8_t>(1000, 7));
    EXPECT_THROW(zlibInflate(std::span(packed).first(packed.size() / 2)), Error);
    std::vector<uint8_t> damaged = packed;
    // Flips the first header byte, so the stream no longer announces deflate.
    damaged[0] ^= 0xFF;
    EXPECT_THROW(zlibInflate(damaged), Error);
    EXPECT_THROW(zlibInflate(std::vector<uint8_t>{}), Error);
    ByteArray notZlib(std::vector<uint8_t>{'n', 'o'});
    EXPECT_THROW(uncompressByteArray(notZlib), Error);
}

}  // namespace
}  // namespace kalvo::platform
