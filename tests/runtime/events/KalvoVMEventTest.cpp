/*
 * Checks what a clone of a VM event carries over and when preventing an event's default takes
 * effect.
 */
#include <gtest/gtest.h>

#include "callproxy/Contexts.gen.h"
#include "platform/value/Runtime.h"
#include "runtime/events/KalvoVMEvent.h"

namespace kalvo {
namespace {

TEST(KalvoVMEventTest, ClonesKeepTypeNameAndFlags) {
    KalvoVMEvent e(Text(KalvoVMEvent::CONTEXT_COMPLETE), contexts::User, true, true);
    // The clone comes back through a base pointer; the cast shows that it kept its concrete class.
    auto c = std::dynamic_pointer_cast<KalvoVMEvent>(e.clone());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->type(), "contextComplete");
    EXPECT_EQ(c->trgName, contexts::User);
    EXPECT_TRUE(c->bubbles());
    EXPECT_TRUE(c->cancelable());
}

TEST(KalvoVMEventTest, AClonedDataEventHasNoResponder) {
    KalvoVMDataEvent e(Text("sendMessage"), Value(42), false, true);
    // Set so that the null check below means something: data and flags are copied, but the
    // responder stays with the original event.
    e.responder = makeResponder([](const Value&) {});
    auto c = std::dynamic_pointer_cast<KalvoVMDataEvent>(e.clone());
    ASSERT_TRUE(c);
    EXPECT_EQ(c->data.asInt(), 42);
    EXPECT_TRUE(c->cancelable());
    EXPECT_EQ(c->responder, nullptr);
}

TEST(KalvoVMEventTest, ACancelableDataEventCanHaveItsDefaultPrevented) {
    KalvoVMDataEvent loading(Text("startLoading_room"), Value(), false, true);
    loading.preventDefault();
    EXPECT_TRUE(loading.isDefaultPrevented());
    // Without the flags the event is not cancelable, so preventDefault is ignored without an
    // error.
    KalvoVMDataEvent plain(Text("x"), Value());
    plain.preventDefault();
    EXPECT_FALSE(plain.isDefaultPrevented());
}

}  // namespace
}  // namespace kalvo
