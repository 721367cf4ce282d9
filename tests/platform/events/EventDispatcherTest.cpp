/*
 * Pins down the contract of event dispatch: listener order, the path through capture, target and
 * bubble phases, removal in the middle of a dispatch, and who keeps what alive. Node supplies the
 * ancestor chain that a plain EventDispatcher lacks, and ev builds the events. Listeners append to
 * strings, counters or records, which the tests then compare. A listener lives as long as its
 * Subscription unless it is detached, so the tests hold subscriptions in variables or vectors even
 * where they never use them again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/events/EventDispatcher.h"

namespace kalvo::platform {
namespace {

// A node with a parent, so dispatch has a capture and bubble path as a display list has.
class Node : public EventDispatcher {
public:
    // The child owns its parent, so a chain stays alive through its leaf and a test may create the
    // root inline.
    explicit Node(std::string name, std::shared_ptr<Node> parent = nullptr)
        : name_(std::move(name)), parent_(std::move(parent)) {}
    const std::string& name() const { return name_; }

protected:
    // The order matters: nearest parent first, root last. Bubbling follows the list as it stands
    // and capture runs through it backwards, so for leaf the list is mid, root and the capture
    // phase visits root, mid.
    void eventAncestors(std::vector<std::shared_ptr<EventDispatcher>>& out) const override {
        for (auto p = parent_; p; p = p->parent_) out.push_back(p);
    }

private:
    std::string name_;
    std::shared_ptr<Node> parent_;
};

class PayloadEvent : public Event {
public:
    // Bubbling and cancelable, so that a listener's preventDefault shows in the result of
    // dispatchEvent.
    PayloadEvent(Text type, int payload) : Event(std::move(type), true, true), payload_(payload) {}
    int payload() const { return payload_; }
    // Needed for redispatch: the copy must again be a PayloadEvent with the same payload, because
    // the receiving listener casts to that type. The copy is built from type and payload alone and
    // takes over nothing else from this event.
    std::shared_ptr<Event> clone() const override { return std::make_shared<PayloadEvent>(type(), payload_); }

private:
    int payload_;
};

// Defaults to an event that neither bubbles nor can be cancelled; tests of those two features
// switch them on.
EventPtr ev(const char* type, bool bubbles = false, bool cancelable = false) {
    return std::make_shared<Event>(type, bubbles, cancelable);
}

TEST(EventDispatcherTest, PriorityThenRegistrationOrder) {
    auto d = std::make_shared<EventDispatcher>();
    std::string order;
    // Holds the registrations; dropping a Subscription would remove its listener before the
    // dispatch.
    std::vector<Subscription> subs;
    subs.push_back(d->addEventListener("x", [&](Event&) { order += "a"; }));
    subs.push_back(d->addEventListener(
        "x", [&](Event&) { order += "b"; }, false, 5));
    subs.push_back(d->addEventListener("x", [&](Event&) { order += "c"; }));
    subs.push_back(d->addEventListener(
        "x", [&](Event&) { order += "d"; }, false, 5));
    subs.push_back(d->addEventListener(
        "x", [&](Event&) { order += "e"; }, false, -1));
    subs.push_back(d->addEventListener("y", [&](Event&) { order += "Y"; }));
    // A capture registration is not called on the target itself.
    subs.push_back(d->addEventListener(
        "x", [&](Event&) { order += "C"; }, true, 100));
    EXPECT_TRUE(d->dispatchEvent(ev("x")));
    // Higher priority goes first and equal priorities keep registration order: b and d at 5, a and
    // c at the default, e at -1. "Y" belongs to another type, and "C" is left out in spite of its
    // priority of 100.
    EXPECT_EQ(order, "bdace");
}

TEST(EventDispatcherTest, SubscriptionRemovesAndMayOutliveDispatcher) {
    int calls = 0;
    // Declared outside the block so that it is still there after the dispatcher has been
    // destroyed.
    Subscription keep;
    {
        auto d = std::make_shared<EventDispatcher>();
        auto sub = d->addEventListener("x", [&](Event&) { ++calls; });
        keep = d->addEventListener("x", [&](Event&) { calls += 10; });
        EXPECT_TRUE(d->hasEventListener("x"));
        // Ends just this registration; the other one still adds its 10.
        sub.reset();
        d->dispatchEvent(ev("x"));
        EXPECT_EQ(calls, 10);
        keep.reset();
        EXPECT_FALSE(d->hasEventListener("x"));
        // A live registration again, so the reset after the block meets a dispatcher that has gone
        // and not merely an empty subscription.
        keep = d->addEventListener("x", [&](Event&) {});
    }
    keep.reset();  // the dispatcher is gone: nothing to do, nothing to crash
    EXPECT_FALSE(keep.active());
}

TEST(EventDispatcherTest, ChangesDuringDispatchUseASnapshot) {
    auto d = std::make_shared<EventDispatcher>();
    std::string order;
    // Declared before the listeners, which capture them by reference and change them while
    // running.
    Subscription later, added, self;
    self = d->addEventListener("x", [&](Event&) {
        order += "1";
        later.reset();  // removed mid-dispatch: not called in this dispatch
        added = d->addEventListener(
            "x", [&](Event&) { order += "N"; }, false, 10);
        self.reset();  // a listener removing itself finishes its own call
        // Reads a capture after the listener has removed itself, so the dispatcher has to keep the
        // callable alive until the call returns.
        order += "!";
    });
    later = d->addEventListener("x", [&](Event&) { order += "2"; });
    d->dispatchEvent(ev("x"));
    EXPECT_EQ(order, "1!");
    d->dispatchEvent(ev("x"));
    // The second dispatch finds only the listener added during the first one, as the other two
    // were removed there.
    EXPECT_EQ(order, "1!N");
}

// A dispatcher that no shared_ptr owns (a unique_ptr member) may be destroyed by its own listener:
// the running listener finishes and no other one is called.
TEST(EventDispatcherTest, AListenerMayDestroyADispatcherThatNoSharedPtrOwns) {
    auto d = std::make_unique<EventDispatcher>();
    std::string order;
    Subscription first = d->addEventListener("x", [&](Event&) {
        // Destroys the dispatcher while its dispatchEvent is still on the stack. The next line
        // uses a capture, so the callable must outlive the dispatcher, and the dispatch must not
        // touch its own members afterwards.
        d.reset();
        order += "1";
    });
    // Both subscriptions outlive the dispatcher here, so their destructors run with nothing left
    // to remove.
    Subscription second = d->addEventListener("x", [&](Event&) { order += "2"; });
    d->dispatchEvent(ev("x"));
    EXPECT_EQ(order, "1");
}

TEST(EventDispatcherTest, RemovalOfANamedListenerDuringDispatchIsNotCalledAgain) {
    auto d = std::make_shared<EventDispatcher>();
    int second = 0;
    auto l2 = makeListener([&](Event&) { ++second; });
    // Runs before l2, being registered first, and so removes it before its turn in the same
    // dispatch.
    auto l1 = makeListener([&](Event&) { d->removeEventListener("x", l2); });
    // Without detach the returned temporary would remove the listener at the end of this
    // statement. A detached registration is taken off by naming its listener object, as l1 does
    // with l2.
    d->addEventListener("x", l1).detach();
    d->addEventListener("x", l2).detach();
    d->dispatchEvent(ev("x"));
    d->dispatchEvent(ev("x"));
    EXPECT_EQ(second, 0);
}

TEST(EventDispatcherTest, SameListenerTwiceKeepsOneRegistrationPerPhase) {
    auto d = std::make_shared<Node>("child", std::make_shared<Node>("root"));
    int calls = 0;
    auto l = makeListener([&](Event&) { ++calls; });
    auto a = d->addEventListener("x", l);
    // Same listener and same phase: the different priority does not make it a second registration,
    // so one dispatch calls it once.
    auto b = d->addEventListener("x", l, false, 7);
    auto c = d->addEventListener("x", l, true);  // another phase: another registration
    d->dispatchEvent(ev("x"));
    EXPECT_EQ(calls, 1);                    // capture registrations of the target are not called at the target
    b.reset();                              // both subscriptions name the one registration
    EXPECT_TRUE(d->hasEventListener("x"));  // the capture one remains
    d->removeEventListener("x", l, true);
    EXPECT_FALSE(d->hasEventListener("x"));
    d->dispatchEvent(ev("x"));
    EXPECT_EQ(calls, 1);
}

TEST(EventDispatcherTest, WeakRegistrationsArePrunedWhenTheirOwnerDies) {
    auto d = std::make_shared<EventDispatcher>();
    int calls = 0;
    auto owner = std::make_shared<int>(0);
    auto listener = makeListener([&](Event&) { calls += 10; });
    // Two ways to register weakly: here the callable is tied to the life of an unrelated owner,
    // below the final argument makes the dispatcher hold the listener object itself weakly.
    auto s1 = d->addEventListener(
        "x", [&](Event&) { ++calls; }, std::weak_ptr<void>(owner));
    auto s2 = d->addEventListener("y", listener, false, 0, true);
    d->dispatchEvent(ev("x"));
    d->dispatchEvent(ev("y"));
    EXPECT_EQ(calls, 11);
    owner.reset();
    listener.reset();  // weak: the dispatcher did not keep it alive
    // The query itself must notice the dead owner, since no dispatch has run in between to clear
    // the entry.
    EXPECT_FALSE(d->hasEventListener("x"));
    EXPECT_FALSE(d->hasEventListener("y"));
    EXPECT_FALSE(d->willTrigger("y"));
    d->dispatchEvent(ev("x"));
    d->dispatchEvent(ev("y"));
    EXPECT_EQ(calls, 11);
    // A strong registration of a listener object keeps it alive.
    auto strong = makeListener([&](Event&) { calls += 100; });
    auto s3 = d->addEventListener("z", strong);
    strong.reset();
    d->dispatchEvent(ev("z"));
    EXPECT_EQ(calls, 111);
}

TEST(EventDispatcherTest, DefaultPreventedOnlyForCancelable) {
    auto d = std::make_shared<EventDispatcher>();
    auto s = d->addEventListener("x", [](Event& e) { e.preventDefault(); });
    // dispatchEvent returns false when the default was prevented; on an event that is not
    // cancelable preventDefault has no effect and the result stays true.
    EXPECT_FALSE(d->dispatchEvent(ev("x", false, true)));
    EXPECT_TRUE(d->dispatchEvent(ev("x", false, false)));
}

struct Record {
    std::string node;
    EventPhase phase;
};

// Gives each test a fresh chain root, mid, leaf and a place to record calls. The members are
// initialised in declaration order, so a parent has to be declared before its child.
class EventPropagationTest : public ::testing::Test {
protected:
    std::shared_ptr<Node> root = std::make_shared<Node>("root");
    std::shared_ptr<Node> mid = std::make_shared<Node>("mid", root);
    std::shared_ptr<Node> leaf = std::make_shared<Node>("leaf", mid);
    std::vector<Record> seen;
    std::vector<Subscription> subs;

    // Registers for both phases on the three nodes and checks the targets inside each call. Events
    // must be dispatched from leaf, because the listeners expect it as the target.
    void listenAll(const char* type) {
        for (const auto& n : {root, mid, leaf}) {
            for (bool capture : {true, false}) {
                subs.push_back(n->addEventListener(
                    type,
                    [this, node = n.get()](Event& e) {
                        EXPECT_EQ(e.target(), leaf.get());
                        EXPECT_EQ(e.currentTarget(), node);
                        // currentTarget is a plain Object; the cast holds because listenAll
                        // registers on Nodes alone.
                        seen.push_back({static_cast<Node*>(e.currentTarget())->name(), e.eventPhase()});
                    },
                    capture));
            }
        }
    }
    // Writes phases as numbers: 1 is capture, 2 the target, 3 bubbling. Each entry ends in a
    // space, hence the trailing space in the expected strings.
    std::string trace() const {
        std::string s;
        for (const auto& r : seen) s += r.node + ":" + std::to_string(static_cast<int>(r.phase)) + " ";
        return s;
    }
};

TEST_F(EventPropagationTest, CaptureTargetBubbleInOrder) {
    listenAll("x");
    leaf->dispatchEvent(ev("x", true));
    EXPECT_EQ(trace(), "root:1 mid:1 leaf:2 mid:3 root:3 ");
    seen.clear();
    leaf->dispatchEvent(ev("x", false));
    // An event that does not bubble still passes through the capture phase of its ancestors.
    EXPECT_EQ(trace(), "root:1 mid:1 leaf:2 ");
    EXPECT_TRUE(leaf->willTrigger("x"));
    EXPECT_FALSE(leaf->willTrigger("nothing"));
}

TEST_F(EventPropagationTest, StopPropagationFinishesTheNodeStopImmediateDoesNot) {
    struct Case {
        bool immediate;
        const char* expected;
    };
    for (const Case& c : {Case{false, "mid:1 mid:1b "}, Case{true, "mid:1 "}}) {
        seen.clear();
        // Drops the listeners of the previous case, which would otherwise run again in this one.
        subs.clear();
        subs.push_back(mid->addEventListener(
            "x",
            [&](Event& e) {
                seen.push_back({"mid", e.eventPhase()});
                c.immediate ? e.stopImmediatePropagation() : e.stopPropagation();
            },
            true));
        subs.push_back(mid->addEventListener(
            "x",
            [&](Event& e) {
                seen.push_back({"mid", e.eventPhase()});
            },
            true));
        // Never expected in the trace: either way of stopping at mid during capture keeps the
        // event from its target.
        subs.push_back(leaf->addEventListener("x", [&](Event& e) { seen.push_back({"leaf", e.eventPhase()}); }));
        leaf->dispatchEvent(ev("x", true));
        std::string s;
        // Marks the second record with "b", to tell mid's second listener from its first, as both
        // report the same phase.
        for (std::size_t i = 0; i < seen.size(); ++i)
            s += seen[i].node + ":" + std::to_string(static_cast<int>(seen[i].phase)) + (i == 1 ? "b " : " ");
        EXPECT_EQ(s, c.expected) << "immediate=" << c.immediate;
    }
}

TEST_F(EventPropagationTest, ListenerExceptionReachesTheCallerAndStateIsRestored) {
    auto event = ev("x", true);
    int after = 0;
    // Throws while the event bubbles, after the target phase, so root is the node that must not be
    // reached.
    subs.push_back(mid->addEventListener("x", [](Event&) { throw std::runtime_error("boom"); }));
    subs.push_back(root->addEventListener("x", [&](Event&) { ++after; }));
    EXPECT_THROW(leaf->dispatchEvent(event), std::runtime_error);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(event->currentTarget(), nullptr);
    EXPECT_EQ(event->eventPhase(), EventPhase::None);
    // The first entry is the throwing listener; erasing its subscription removes it and the next
    // dispatch reaches root.
    subs.erase(subs.begin());
    EXPECT_TRUE(leaf->dispatchEvent(ev("x", true)));
    EXPECT_EQ(after, 1);
}

TEST_F(EventPropagationTest, RedispatchSendsACloneWithItsPayload) {
    auto other = std::make_shared<Node>("other");
    int payload = 0;
    Object* target = nullptr;
    subs.push_back(other->addEventListener("p", [&](Event& e) {
        payload = static_cast<PayloadEvent&>(e).payload();
        target = e.target();
    }));
    // Forward the event from a listener, as a relay would.
    subs.push_back(leaf->addEventListener("p", [&](Event& e) {
        // The event is already being dispatched by leaf, so other receives a clone. False comes
        // back because a listener there prevents the clone's default; that leaves the original as
        // it was, and the relay has to prevent it separately.
        EXPECT_FALSE(other->dispatchEvent(std::static_pointer_cast<Event>(e.shared_from_this())));
        e.preventDefault();
    }));
    auto forwarded = std::make_shared<PayloadEvent>("p", 42);
    subs.push_back(other->addEventListener("p", [](Event& e) { e.preventDefault(); }));
    EXPECT_FALSE(leaf->dispatchEvent(forwarded));
    EXPECT_EQ(payload, 42);
    EXPECT_EQ(target, other.get());
    EXPECT_EQ(forwarded->target(), leaf.get());  // the original keeps its own target
}

TEST(EventDispatcherTest, MemberDispatcherNamesItsOwnerAndEventsTravelAsValues) {
    struct Owner : Object {
        // Built with its owner, so events name the Owner as their target and not this member.
        EventDispatcher events{this};
    };
    auto owner = std::make_shared<Owner>();
    Value carried;
    auto s = owner->events.addEventListener("x", [&](Event& e) {
        EXPECT_EQ(e.currentTarget(), owner.get());
        // Keeps the event alive beyond the dispatch, so that its target can be examined after the
        // owner has died.
        carried = Value(std::static_pointer_cast<Event>(e.shared_from_this()));
    });
    owner->events.dispatchEvent(ev("x"));
    ASSERT_TRUE(carried.isObject());
    auto back = carried.as<Event>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->type(), "x");
    EXPECT_EQ(back->target(), owner.get());
    EXPECT_EQ(back->classInfo().qualifiedName(), "kalvo.platform.events::Event");
    owner.reset();
    EXPECT_EQ(back->target(), nullptr);  // the target died: no dangling pointer
}

}  // namespace
}  // namespace kalvo::platform
