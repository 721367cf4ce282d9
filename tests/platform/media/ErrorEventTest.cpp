/*
 * Checks that error events keep their class, text and number when cloned, print these in a fixed
 * form, and share a base class that a common listener can rely on.
 */
#include <gtest/gtest.h>

#include "platform/events/IOErrorEvent.h"
#include "platform/events/SecurityErrorEvent.h"

namespace kalvo::platform {
namespace {

TEST(ErrorEventTest, ClonesKeepTheirClassTextAndNumber) {
    IOErrorEvent io(Text(IOErrorEvent::IO_ERROR), Text("not found"), 7);
    // The cast yields null if clone() returned an object of a base class, so it tests the class as
    // well.
    auto copy = std::dynamic_pointer_cast<IOErrorEvent>(io.clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->text, "not found");
    EXPECT_EQ(copy->errorID, 7);
    EXPECT_EQ(io.toString(), "[IOErrorEvent type=\"ioError\" text=\"not found\"]");

    SecurityErrorEvent security(Text(SecurityErrorEvent::SECURITY_ERROR), Text("denied"));
    EXPECT_TRUE(std::dynamic_pointer_cast<SecurityErrorEvent>(security.clone()));
    EXPECT_EQ(security.toString(), "[SecurityErrorEvent type=\"securityError\" text=\"denied\"]");
    // Both are error events, so one listener can read either.
    EXPECT_TRUE(security.classInfo().isSubclassOf(ErrorEvent::classInfoStatic()));
}

}  // namespace
}  // namespace kalvo::platform
