/*
 * Checks enumerations whose values are objects wrapping a text, as shared constants, as new
 * instances and after a trip through AMF3. Identity and equality differ here: decoding yields a
 * new object, so callers have to compare with equals and not by pointer.
 */
#include <gtest/gtest.h>

#include "domain/Log.gen.h"
#include "domain/fixtures/Observables.gen.h"
#include "domain/support/ChecksumBuilder.h"
#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/value/BuiltinClasses.h"

namespace kalvo {
namespace {

TEST(WireEnum, ConstantsHoldTheirOwnNameAndANewValueReadsUnset) {
    EXPECT_EQ(LogSeverity::Critical_VALUE, "Critical");
    EXPECT_EQ(LogSeverity::Warning->val(), "Warning");
    LogSeverity fresh;
    EXPECT_EQ(fresh.val(), "unset");
    EXPECT_EQ(fresh.toString(), "unset");
    ChecksumBuilder b;
    b.addUnknown(Value(std::make_shared<LogSeverity>()));
    // An unset enumeration adds one checksum value, the hash of the text "unset", so it is not
    // skipped.
    EXPECT_EQ(b.checksumValues, std::vector<int32_t>{Text("unset").hashUtf16()});
    // Any text is kept, also one that names no constant.
    LogSeverity odd(Text("Catastrophic"));
    EXPECT_EQ(odd.val(), "Catastrophic");
}

TEST(WireEnum, EqualsComparesTextAndExactClass) {
    EXPECT_TRUE(Colour::Red->equals(Value(std::make_shared<Colour>(Text("Red")))));
    EXPECT_FALSE(Colour::Red->equals(Value(Colour::Green)));
    EXPECT_FALSE(Colour::Red->equals(Value(Shade::Red)));  // the same text, another enumeration
    // A bare text is refused even when it spells the constant, and null gives false without
    // throwing.
    EXPECT_FALSE(Colour::Red->equals(Value("Red")));
    EXPECT_FALSE(Colour::Red->equals(Value::null()));
}

TEST(WireEnum, DecodingGivesAFreshInstanceEqualToTheConstant) {
    ClassRegistry registry;
    registerBuiltinClasses(registry);
    // The alias has to be registered before encoding, since the same registry serves both
    // directions and ties the wire name to the class.
    registry.registerAlias(LogSeverity::ALIAS, LogSeverity::classInfoStatic());
    auto bytes = encodeAmf3(Value(LogSeverity::Error), registry);
    Value decoded = decodeAmf3(bytes, registry);
    auto severity = decoded.as<LogSeverity>();
    ASSERT_TRUE(severity);
    EXPECT_NE(severity.get(), LogSeverity::Error.get());
    EXPECT_TRUE(severity->equals(Value(LogSeverity::Error)));
    EXPECT_EQ(LogSeverity::Error->val(), "Error");  // the constant is never written
    // An unknown text survives the wire.
    auto odd = decodeAmf3(encodeAmf3(Value(std::make_shared<LogSeverity>(Text("Fresh"))), registry), registry);
    EXPECT_EQ(odd.as<LogSeverity>()->val(), "Fresh");
}

}  // namespace
}  // namespace kalvo
