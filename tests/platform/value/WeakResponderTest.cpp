/*
 * Checks that a responder made from an owner and its member functions calls that owner while it
 * lives and does nothing once it is gone. Each entry of kWays builds a fresh owner together with a
 * responder for it, so the same two tests run over a raw this, a weak pointer and a WeakSelf. The
 * owner's methods append to its heard list, and the tests compare that list to see which calls
 * arrived and in what order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/value/WeakResponder.h"

namespace kalvo::platform {
namespace {

// Records what reached it.
struct Heard {
    std::vector<std::string> heard;
    void loaded(const Value&) { heard.push_back("result"); }
    void loadedFor(const std::string& what, const Value&) { heard.push_back("result " + what); }
    void failed(const Value&) { heard.push_back("fault"); }
    void failedFor(const std::string& what) { heard.push_back("fault " + what); }
};
// Owned by a shared_ptr (as views are), or anchored by a WeakSelf member (as a unique_ptr member is).
struct Shared : Heard, std::enable_shared_from_this<Shared> {};
struct Anchored : Heard {
    WeakSelf<Anchored> self{*this};
};

// An owner, kept alive by `owner`, and the responder it asked for.
struct Asked {
    std::shared_ptr<Heard> owner;
    std::shared_ptr<IResponder> answer;
};

// Functions rather than ready-made pairs: one test destroys the owner, so every run needs its own.
const std::vector<std::pair<const char*, std::function<Asked()>>> kWays = {
    {"this",
     [] {
         auto o = std::make_shared<Shared>();
         return Asked{o, responder(o.get(), &Heard::loaded, &Heard::failed)};
     }},
    {"weak pointer",
     [] {
         auto o = std::make_shared<Shared>();
         return Asked{o, responder(o->weak_from_this(), &Heard::loaded, &Heard::failed)};
     }},
    {"WeakSelf",
     [] {
         auto o = std::make_shared<Anchored>();
         return Asked{o, responder(o->self, &Heard::loaded, &Heard::failed)};
     }},
};

TEST(WeakResponderTest, ResultAndFaultReachTheirMethodsWhileTheOwnerLives) {
    for (const auto& [way, ask] : kWays) {
        SCOPED_TRACE(way);
        auto [owner, answer] = ask();
        answer->result(Value());
        answer->fault(Value());
        EXPECT_EQ(owner->heard, (std::vector<std::string>{"result", "fault"}));
    }
}

TEST(WeakResponderTest, AnAnswerAfterTheOwnerIsGoneDoesNothing) {
    for (const auto& [way, ask] : kWays) {
        SCOPED_TRACE(way);
        auto [owner, answer] = ask();
        std::weak_ptr<Heard> watch = owner;
        // The lambda's local pointer ended with its return, so this drops the last strong
        // reference unless the responder holds one.
        owner.reset();
        EXPECT_TRUE(watch.expired()) << "the responder must not keep its owner alive";
        answer->result(Value());  // would touch freed memory (the sanitizer says so) if it called
        answer->fault(Value());
    }
}

TEST(WeakResponderTest, BoundArgumentsComeFirstAndANullFaultIgnoresFaults) {
    auto owner = std::make_shared<Shared>();
    // The bound "room" is passed ahead of the answer's value. The fault method takes no value at
    // all, so a handler may leave it out.
    auto bound = responder(owner.get(), &Heard::loadedFor, &Heard::failedFor, std::string("room"));
    bound->result(Value());
    bound->fault(Value());
    auto quiet = responder(owner.get(), &Heard::loaded, nullptr);
    quiet->fault(Value());
    quiet->result(Value());
    EXPECT_EQ(owner->heard, (std::vector<std::string>{"result room", "fault room", "result"}));
}

TEST(WeakResponderTest, AnOwnerNoSharedPointerHoldsYetGetsAResponderThatDoesNothing) {
    // On the stack no shared_ptr owns it, so its weak_from_this is empty although the object is
    // alive.
    Shared unshared;  // as in its constructor
    auto answer = responder(&unshared, &Heard::loaded, &Heard::failed);
    answer->result(Value());
    EXPECT_TRUE(unshared.heard.empty());
}

}  // namespace
}  // namespace kalvo::platform
