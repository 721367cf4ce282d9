/*
 * Checks two containers through their public calls. The ByteArray tests write and read through one
 * shared position, so they rewind before reading back. The Dictionary tests cover which keys count
 * as the same, then compare removal and reinsertion with a plain vector that models the expected
 * order, and last use weak pointers to see when a removed entry lets go of its objects.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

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
    // In order: int 4, short 2, double 8, the UTF length prefix 2, its text 3 (one byte for h, two
    // for the accented letter) and boolean 1, 20 in all.
    EXPECT_EQ(b.length(), 4u + 2 + 8 + 2 + 3 + 1);
    // Big-endian is the default: -2 is FF FF FF FE, so its low byte comes last, at index 3, and
    // the short starts at index 4 with its high byte.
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
    // 0.25 is exact in a float, so plain equality holds after the narrowing.
    EXPECT_EQ(le.readFloat(), 0.25);
}

TEST(ByteArrayTest, ReadsPastTheEndFailWithoutMoving) {
    ByteArray b(std::vector<uint8_t>{0x00, 0x05, 'a'});
    EXPECT_THROW(b.readInt(), Error);
    EXPECT_EQ(b.position(), 0u);
    // The two prefix bytes can be read, so position 0 afterwards shows that a failed readUTF gives
    // them back too.
    EXPECT_THROW(b.readUTF(), Error);  // declares 5 bytes, 1 is there
    EXPECT_EQ(b.position(), 0u);
    b.setPosition(2);
    b.writeByte(0x41);
    b.writeByte(0x42);  // writing past the end grows the buffer
    // The first write replaced the 'a' at index 2 and the second added index 3. The literal is
    // split because \x05 would otherwise take the A and B as further hex digits, and the length is
    // given because the text starts with a NUL.
    EXPECT_EQ(b.toString(), std::string_view("\0\x05"
                                             "AB",
                                             4));
    // The position was 4, beyond the new end, so shortening pulls it back to 1.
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
    // Nine sets leave six keys: a, b, 1 (shared with 1.0), "1", NaN (set twice) and zero.
    EXPECT_EQ(d.size(), 6u);
    EXPECT_EQ(d.get(Value(a)).asInt(), 1);
    EXPECT_EQ(d.get(Value(1)).asText(), "double");
    EXPECT_EQ(d.get(Value(std::nan(""))).asText(), "nan again");
    // Another object is another key, even though it is as empty as a and b.
    EXPECT_TRUE(d.get(Value(makeObject())).isUndefined());
    EXPECT_TRUE(d.remove(Value(a)));
    EXPECT_EQ(d.entries()[0].first.identity(), b.get());  // insertion order kept
    EXPECT_EQ(d.get(Value("1")).asText(), "text");
}

// Entries removed in any order leave the others in their insertion order and findable; a key
// set again after its removal goes to the end.
TEST(DictionaryTest, RemovalsKeepTheOrderAndTheLookupsOfTheRest) {
    struct Case {
        const char* name;
        std::vector<int> removed;
        bool readBetween;  // the entries are read after each removal
        std::vector<int> readded;
    };
    const std::vector<Case> cases{
        {"from the front", {0, 1, 2, 3, 4, 5, 6}, false, {}},
        {"from the back", {9, 8, 7}, false, {}},
        {"every other", {1, 3, 5, 7, 9}, false, {}},
        {"every other, read between", {0, 2, 4, 6, 8}, true, {}},
        {"all", {4, 0, 9, 1, 8, 2, 7, 3, 6, 5}, false, {}},
        {"middle, then set again", {5, 2, 6}, false, {5, 11}},
        {"all, then set again", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, false, {3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Dictionary d;
        std::vector<int> expected;
        for (int i = 0; i < 10; ++i) {
            d.set(Value(i), Value(i * 10));
            expected.push_back(i);
        }
        for (int key : c.removed) {
            EXPECT_TRUE(d.remove(Value(key)));
            // The second removal finds nothing and has to say so.
            EXPECT_FALSE(d.remove(Value(key)));
            std::erase(expected, key);
            if (c.readBetween) {
                EXPECT_EQ(d.entries().size(), expected.size());
            }
        }
        // In the "middle" row 0 1 3 4 7 8 9 are left, and setting 5 and 11 gives 0 1 3 4 7 8 9 5
        // 11.
        for (int key : c.readded) {
            d.set(Value(key), Value(key * 10));
            expected.push_back(key);
        }
        ASSERT_EQ(d.size(), expected.size());
        std::vector<int> order;
        for (const auto& [key, value] : d.entries()) {
            order.push_back(key.asInt());
            EXPECT_EQ(value.asInt(), key.asInt() * 10);
        }
        EXPECT_EQ(order, expected);
        // Goes past the ten starting keys: 11 is present in one row only, and 10 in none.
        for (int key = 0; key < 12; ++key) {
            const bool present = std::find(expected.begin(), expected.end(), key) != expected.end();
            EXPECT_EQ(d.find(Value(key)) != nullptr, present) << key;
            if (present) {
                EXPECT_EQ(d.get(Value(key)).asInt(), key * 10) << key;
            }
        }
        // A value set in place after the removals lands on its own entry.
        if (!expected.empty()) {
            d.set(Value(expected.back()), Value(-1));
            EXPECT_EQ(d.entries().back().second.asInt(), -1);
        }
    }
}

// A removed entry lets go of its key and value at once, not only when the holes close.
TEST(DictionaryTest, ARemovedEntryReleasesWhatItHeld) {
    Dictionary d;
    auto key = makeObject();
    auto value = makeObject();
    d.set(Value(key), Value(value));
    d.set(Value(1), Value(1));
    std::weak_ptr<Object> weakKey = key, weakValue = value;
    key.reset();
    value.reset();
    // Lookup is by identity, so the key has to be the same object. The owner made by lock() is a
    // temporary that is gone after this statement, so it does not keep the key alive for the
    // checks below.
    EXPECT_TRUE(d.remove(Value(weakKey.lock())));
    EXPECT_TRUE(weakKey.expired());
    EXPECT_TRUE(weakValue.expired());
    EXPECT_EQ(d.size(), 1u);
}

}  // namespace
}  // namespace kalvo::platform
