/*
 * Runs texts through parseInteger as three integer types and in base 16, comparing optionals so
 * that a refusal is told apart from a parsed zero. Then it has callSlot run a closure that clears
 * the very slot it is stored in.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/util/CallSlot.h"
#include "platform/util/ParseNumber.h"

namespace kalvo::platform {
namespace {

// Digits from outside: every text that is not exactly a number of the type gives nothing.
TEST(ParseNumberTest, OnlyAWholeNumberInTheTypesRangeIsRead) {
    // 25 digits exceed the 20 of the largest uint64_t, so the overflow comes well before the last
    // digit.
    const std::string twentyFive(25, '9');
    const struct {
        std::string text;
        std::optional<int32_t> asInt32;
        std::optional<int64_t> asInt64;
        std::optional<uint64_t> asUint64;
    } cases[] = {
        {"0", 0, 0, 0u},
        {"42", 42, 42, 42u},
        {"007", 7, 7, 7u},
        {"-5", -5, -5, std::nullopt},
        {"2147483647", 2147483647, 2147483647, 2147483647u},
        {"2147483648", std::nullopt, 2147483648, 2147483648u},
        {"9223372036854775807", std::nullopt, INT64_MAX, 9223372036854775807u},
        {"9223372036854775808", std::nullopt, std::nullopt, 9223372036854775808u},
        {"18446744073709551616", std::nullopt, std::nullopt, std::nullopt},
        {twentyFive, std::nullopt, std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt, std::nullopt},
        {"+5", std::nullopt, std::nullopt, std::nullopt},
        {" 5", std::nullopt, std::nullopt, std::nullopt},
        {"5 ", std::nullopt, std::nullopt, std::nullopt},
        {"12a", std::nullopt, std::nullopt, std::nullopt},
        {"1.5", std::nullopt, std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        // The same text is read as three types: 2147483648 is one above INT32_MAX, so int32_t
        // gives nothing while both 64-bit types read it.
        EXPECT_EQ(parseInteger<int32_t>(c.text), c.asInt32);
        EXPECT_EQ(parseInteger<int64_t>(c.text), c.asInt64);
        EXPECT_EQ(parseInteger<uint64_t>(c.text), c.asUint64);
    }
    EXPECT_EQ(parseInteger<uint32_t>("ff", 16), 255u);
    // Base 16 does not bring prefix handling with it: the x is no digit, so the whole text is
    // refused.
    EXPECT_EQ(parseInteger<uint32_t>("0xff", 16), std::nullopt);
}

// The slot's closure, with what it captured, outlives the call that resets the slot.
TEST(CallSlotTest, ACallbackMayResetItsOwnSlotAndGoOnWithItsCaptures) {
    std::function<void(int)> slot;
    std::string seen;
    const std::string note(64, 'n');
    // The slot is captured by reference so the closure can clear it, but note is a copy inside the
    // closure. If clearing the slot destroyed the running closure, the next line would read a dead
    // string.
    slot = [&slot, &seen, note](int n) {
        slot = nullptr;
        seen = note + std::to_string(n);
    };
    callSlot(slot, 7);
    EXPECT_EQ(seen, note + "7");
    EXPECT_FALSE(slot);
    callSlot(slot, 8);  // an empty slot calls nothing
    EXPECT_EQ(seen, note + "7");
}

}  // namespace
}  // namespace kalvo::platform
