#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/util/Listeners.h"

namespace kalvo::platform {
namespace {

TEST(ListenersTest, EveryLiveListenerHearsEachNotifyInRegistrationOrder) {
    Listeners<int> listeners;
    std::vector<std::string> heard;
    Subscription a = listeners.add([&](int v) { heard.push_back("a" + std::to_string(v)); });
    Subscription b = listeners.add([&](int v) { heard.push_back("b" + std::to_string(v)); });
    listeners.notify(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1"}));

    // A dropped registration is never called again; the other one still is.
    heard.clear();
    a.reset();
    listeners.notify(2);
    EXPECT_EQ(heard, (std::vector<std::string>{"b2"}));
    b = Subscription();
    EXPECT_TRUE(listeners.empty());
    listeners.notify(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"b2"}));
}

TEST(ListenersTest, ChangesDuringANotifyFollowTheSnapshotRules) {
    Listeners<> listeners;
    std::vector<std::string> heard;
    Subscription second;
    Subscription late;
    Subscription first = listeners.add([&] {
        heard.push_back("first");
        second.reset();  // removed mid-walk: not called even in this walk
        if (!late.active()) late = listeners.add([&] { heard.push_back("late"); });
    });
    second = listeners.add([&] { heard.push_back("second"); });
    listeners.notify();
    EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
    heard.clear();
    listeners.notify();
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "late"}));
}

TEST(ListenersTest, AListenerMayDropTheListAndItsOwnRegistration) {
    struct Owner {
        Listeners<const std::string&> changed;
    };
    auto owner = std::make_unique<Owner>();
    std::string heard;
    Subscription self;
    self = owner->changed.add([&](const std::string& v) {
        owner.reset();
        self.reset();
        heard += v;  // the running listener's captures are still there
    });
    Subscription other = owner->changed.add([&](const std::string& v) { heard += "+" + v; });
    owner->changed.notify(std::string("x"));
    // The list is gone with its owner: nothing after the running listener hears from it.
    EXPECT_EQ(heard, "x");
    // Subscriptions that outlive their list unregister from nothing.
    other.reset();
}

}  // namespace
}  // namespace kalvo::platform
