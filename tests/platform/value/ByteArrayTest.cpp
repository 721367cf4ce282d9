#include <gtest/gtest.h>

#include <cmath>

#include "platform/value/ByteArray.h"
#include "platform/value/Dictionary.h"
#include "platform/value/Error.h"

namespace kalvo::platform {
namespace {

TEST(ByteArrayTest, PrimitivesInBothByteOrders) {
    ByteArray b;
    b.writeInt(-2);
    b.writeShort(0x1234);
    b.writeDouble(1.5);
    b.writeUTF("h\xC3\xA9");
    b.writeBoolean(true);
    EXPECT_EQ(b.length(), 4u + 2 + 8 + 2 + 3 + 1);
    EXPECT_EQ(b.bytes()[3], 0xFE);
    EXPECT_EQ(b.bytes()[4], 0x12);
    b.setPosition(0);
    EXPECT_EQ(b.readInt(), -2);
    EXPECT_EQ(b.readUnsignedShort(), 0x1234);
    EXPECT_EQ(b.readDouble(), 1.5);
    EXPECT_EQ(b.readUTF(), "h\xC3\xA9");
    EXPECT_TRUE(b.readBoolean());
    EXPECT_EQ(b.bytesAvailable(), 0u);

    ByteArray le;
    le.setEndian(Endian::LittleEndian);
    le.writeUnsignedInt(0x01020304);
    le.writeFloat(0.25);
    EXPECT_EQ(le.bytes()[0], 0x04);
    le.setPosition(0);
    EXPECT_EQ(le.readUnsignedInt(), 0x01020304u);
    EXPECT_EQ(le.readFloat(), 0.25);
}

TEST(ByteArrayTest, ReadsPastTheEndFailWithoutMoving) {
    ByteArray b(std::vector<uint8_t>{0x00, 0x05, 'a'});
    EXPECT_THROW(b.readInt(), Error);
    EXPECT_EQ(b.position(), 0u);
    EXPECT_THROW(b.readUTF(), Error);  // declares 5 bytes, 1 is there
    EXPECT_EQ(b.position(), 0u);
    b.setPosition(2);
    b.writeByte(0x41);
    b.writeByte(0x42);  // writing past the end grows the buffer
    EXPECT_EQ(b.toString(), std::string_view("\0\x05"
                                             "AB",
                                             4));
    b.setLength(1);
    EXPECT_EQ(b.position(), 1u);
}

TEST(DictionaryTest, ObjectsByIdentityOthersByValue) {
    Dictionary d;
    auto a = makeObject();
    auto b = makeObject();
    d.set(Value(a), Value(1));
    d.set(Value(b), Value(2));
    d.set(Value(1), Value("int"));
    d.set(Value(1.0), Value("double"));  // the same key as 1
    d.set(Value("1"), Value("text"));    // not the same as 1
    d.set(Value(std::nan("")), Value("nan"));
    d.set(Value(std::nan("")), Value("nan again"));
    d.set(Value(-0.0), Value("zero"));
    EXPECT_EQ(d.get(Value(0)).asText(), "zero");
    EXPECT_EQ(d.size(), 6u);
    EXPECT_EQ(d.get(Value(a)).asInt(), 1);
    EXPECT_EQ(d.get(Value(1)).asText(), "double");
    EXPECT_EQ(d.get(Value(std::nan(""))).asText(), "nan again");
    EXPECT_TRUE(d.get(Value(makeObject())).isUndefined());
    EXPECT_TRUE(d.remove(Value(a)));
    EXPECT_EQ(d.entries()[0].first.identity(), b.get());  // insertion order kept
    EXPECT_EQ(d.get(Value("1")).asText(), "text");
}

}  // namespace
}  // namespace kalvo::platform
