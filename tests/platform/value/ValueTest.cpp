/*
 * Covers the value layer from the bottom up: Text, strict equality, conversions, objects, errors
 * and the Runtime that owns per-runtime state. The runtime tests lean on one rule: constructing a
 * Runtime makes it current, a Scope makes another one current for a block, and lookups such as
 * perRuntime go to the current one. The order in which runtimes are made and ended is therefore
 * part of what they check.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/Object.h"
#include "platform/value/PerRuntime.h"
#include "platform/value/Runtime.h"

namespace kalvo::platform {
namespace {

TEST(TextTest, NullIsDistinctFromEmpty) {
    Text null;
    Text empty("");
    EXPECT_TRUE(null.isNull());
    EXPECT_FALSE(empty.isNull());
    EXPECT_FALSE(null == empty);
    EXPECT_TRUE(Text("a") == "a");
    // The difference carries over into Value: a null Text becomes a null value, while an empty one
    // is still text.
    EXPECT_TRUE(Value(Text()).isNull());
    EXPECT_TRUE(Value("").isText());
}

TEST(TextTest, Utf16LengthHashAndOrder) {
    Text t("a\xF0\x9F\x98\x80z");  // a, U+1F600 (two units), z
    EXPECT_EQ(t.utf16Length(), 4);
    EXPECT_EQ(Text("abc").hashUtf16(), 96354);  // Java's "abc".hashCode()
    // U+FF21 sorts after U+1F600 by code point but before it by UTF-16 unit (0xD83D < 0xFF21).
    EXPECT_GT(Text::compareUtf16(Text("\xEF\xBC\xA1"), Text("\xF0\x9F\x98\x80")), 0);
    EXPECT_LT(Text::compareUtf16(Text("ab"), Text("abc")), 0);
    EXPECT_EQ(Text::compareUtf16(Text("x"), Text("x")), 0);
    EXPECT_EQ(Text::fromUtf16(t.toUtf16()), t);
}

TEST(ValueTest, StrictEqualsAcrossNumberKinds) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        Value a, b;
        bool equal;
    } cases[] = {
        {Value(1), Value(1.0), true},     {Value(0.0), Value(-0.0), true},
        {Value(nan), Value(nan), false},  {Value::fromUint(4000000000u), Value(4000000000.0), true},
        {Value("a"), Value("a"), true},   {Value("1"), Value(1), false},
        {Value(), Value(nullptr), false}, {Value(nullptr), Value(nullptr), true},
        {Value(true), Value(1), false},
    };
    // Numbers compare by amount whatever their kind; 4000000000 is above INT32_MAX and so needs
    // the unsigned form. Text, booleans, undefined and null do not convert to match another type.
    for (const auto& c : cases) EXPECT_EQ(strictEquals(c.a, c.b), c.equal);
    auto o = makeObject();
    EXPECT_TRUE(strictEquals(Value(o), Value(o)));
    EXPECT_FALSE(strictEquals(Value(o), Value(makeObject())));
}

TEST(CoerceTest, NumbersPrintAsTheRuntimeDid) {
    // Pairs sit on both sides of the switch to exponents: 0.000001 is still written out but 1e-7
    // is not, and 123456789012345680000 is written out while 1e21 is not. Negative zero loses its
    // sign.
    struct Case {
        double d;
        const char* text;
    } cases[] = {{1e-7, "1e-7"},         {0.1, "0.1"},
                 {123, "123"},           {1.5e21, "1.5e+21"},
                 {1e21, "1e+21"},        {-0.0, "0"},
                 {0.000001, "0.000001"}, {123456789012345680000.0, "123456789012345680000"},
                 {-2.5, "-2.5"},         {std::nan(""), "NaN"}};
    for (const auto& c : cases) EXPECT_EQ(numberToString(c.d), c.text) << c.text;
}

TEST(CoerceTest, Conversions) {
    EXPECT_EQ(toInt32(Value(nullptr)), 0);
    EXPECT_TRUE(std::isnan(toNumber(Value())));
    // Conversion wraps modulo 2^32: 4294967295 is 2^32 - 1 and becomes -1, and the next line goes
    // the other way.
    EXPECT_EQ(toInt32(4294967295.0), -1);
    EXPECT_EQ(toUint32(-1.0), 4294967295u);
    // Surrounding spaces are skipped and empty text counts as 0, but a stray letter makes the
    // whole text NaN.
    EXPECT_EQ(toInt32(Value(" 42 ")), 42);
    EXPECT_EQ(toNumber(Value("")), 0);
    EXPECT_TRUE(std::isnan(toNumber(Value("4x"))));
    EXPECT_EQ(toDisplayText(Value()), "undefined");
    // Undefined becomes a null Text here, unlike the line above, where it is spelled out for
    // display.
    EXPECT_TRUE(coerceText(Value()).isNull());
    EXPECT_FALSE(toBoolean(Value("")));
    EXPECT_TRUE(toBoolean(Value(makeObject())));
}

TEST(ObjectTest, UndeclaredMembersKeepTheirOrder) {
    auto o = makeObject();
    o->set("b", 1);
    o->set("a", 2);
    o->set("b", 3);
    ASSERT_EQ(o->members().size(), 2u);
    // Setting b again replaced its value in place, so it is still ahead of a.
    EXPECT_EQ(o->members().entries()[0].first, "b");
    EXPECT_EQ(o->get("b").asInt(), 3);
    EXPECT_TRUE(o->get("missing").isUndefined());
}

TEST(ObjectTest, UnlinkGraphBreaksCycles) {
    std::weak_ptr<Object> watch;
    {
        auto a = makeObject();
        auto b = makeArray();
        a->set("b", Value(b));
        b->push(Value(a));
        watch = a;
        // The two objects own each other, so dropping the local pointers alone would leave both
        // alive. The links have to be cut while the graph can still be reached.
        unlinkGraph(Value(a));
    }
    EXPECT_TRUE(watch.expired());
}

TEST(ErrorTest, CarriesMessageAndStack) {
    try {
        throw Error("boom");
    } catch (const Error& e) {
        EXPECT_EQ(e.message(), "boom");
        EXPECT_NE(e.stackTrace().find("Error: boom"), std::string::npos);
        // std::current_exception() is only set while an exception is being handled, so this has to
        // stay inside the catch block.
        auto v = errorValue(std::current_exception());
        EXPECT_EQ(v.as<ErrorObject>()->message(), "boom");
    }
}

// Holds nothing, as the test only compares the addresses of its instances.
struct Single {};

TEST(RuntimeTest, SingletonSlotsArePerRuntime) {
    Single s1, s2;
    {
        Runtime rt;
        Runtime::current().claim(&s1, "twice");
        // A second claim for the same type throws and leaves the first in place, as the next line
        // shows.
        EXPECT_THROW(Runtime::current().claim(&s2, "twice"), Error);
        EXPECT_EQ(Runtime::current().instance<Single>(), &s1);
        Runtime other;
        EXPECT_EQ(&Runtime::current(), &other);
        // The claim was made in rt, so the slot of the newer runtime is still empty.
        EXPECT_EQ(Runtime::current().instance<Single>(), nullptr);
        {
            Runtime::Scope scope(rt);
            EXPECT_EQ(Runtime::current().instance<Single>(), &s1);
        }
    }
    EXPECT_EQ(Runtime::currentOrNull(), nullptr);
}

// The counters are static and span the runtimes, and nothing resets them, so using this type in
// another test would shift the exact counts expected below.
struct Counted {
    Counted() { ++made; }
    ~Counted() { ++ended; }
    int value = 0;
    static inline int made = 0;
    static inline int ended = 0;
};

// File-level state: one default-made instance per runtime, on first use, ended with its runtime.
TEST(RuntimeTest, PerRuntimeStateIsOneInstanceOfEachRuntime) {
    {
        Runtime rt;
        perRuntime<Counted>().value = 7;
        EXPECT_EQ(&perRuntime<Counted>(), &perRuntime<Counted>());
        EXPECT_EQ(perRuntime<Counted>().value, 7);
        {
            Runtime other;
            EXPECT_EQ(perRuntime<Counted>().value, 0);
            // One for rt and one for other; the repeated calls on rt made no more.
            EXPECT_EQ(Counted::made, 2);
        }
        EXPECT_EQ(Counted::ended, 1);
        EXPECT_EQ(perRuntime<Counted>().value, 7);
    }
    EXPECT_EQ(Counted::made, 2);
    EXPECT_EQ(Counted::ended, 2);
}

// Clients of one test end in any order, also while another client's scope is entered: what is
// current afterwards is a runtime that still lives, and none once all have ended (a dangling
// current runtime is what ASan reports on the next use).
TEST(RuntimeTest, RuntimesEndInAnyOrder) {
    struct Case {
        const char* name;
        bool firstMadeEndsFirst;
        bool endsInsideScopeOfOther;
    };
    for (const Case& c : {Case{"first made ends first", true, false}, Case{"last made ends first", false, false},
                          Case{"first made ends in the other's scope", true, true},
                          Case{"last made ends in the other's scope", false, true}}) {
        SCOPED_TRACE(c.name);
        auto a = std::make_unique<Runtime>();
        auto b = std::make_unique<Runtime>();
        // References to the two owners, so that reset() below ends the chosen runtime itself and
        // one body serves both orders.
        std::unique_ptr<Runtime>& first = c.firstMadeEndsFirst ? a : b;
        std::unique_ptr<Runtime>& second = c.firstMadeEndsFirst ? b : a;
        Runtime* survivor = second.get();
        if (c.endsInsideScopeOfOther) {
            // When the last made one ends in here, it is also the runtime that was current before
            // the scope. Leaving the scope must then not bring it back.
            Runtime::Scope scope(*survivor);
            first.reset();
            EXPECT_EQ(Runtime::currentOrNull(), survivor);
        } else {
            first.reset();
        }
        EXPECT_EQ(Runtime::currentOrNull(), survivor);
        { Runtime::Scope scope(*survivor); }
        // Entering and leaving a scope of the runtime that is already current must change nothing.
        EXPECT_EQ(Runtime::currentOrNull(), survivor);
        second.reset();
        EXPECT_EQ(Runtime::currentOrNull(), nullptr);
    }
}

// What a runtime owns may ask, as it ends, for another of the runtime's objects: it reaches its
// own runtime's, even when another runtime is current, and never one that already ended.
TEST(RuntimeTest, AnObjectEndingWithItsRuntimeReachesOnlyLiveObjectsOfItsOwnRuntime) {
    // The default 7 tells a fresh instance from the 9 set in the ending runtime and the 1 set in
    // the other one.
    struct Late {
        int value = 7;
    };
    struct Early {
        int* seen = nullptr;
        // Runs while its runtime is ending and asks for a Late whose first instance is already
        // gone, so a new one has to be made.
        ~Early() {
            if (seen) *seen = perRuntime<Late>().value;
        }
    };
    for (bool otherCurrent : {false, true}) {
        SCOPED_TRACE(otherCurrent ? "another runtime current" : "its runtime current");
        int seen = 0;
        Runtime other;
        // Goes to other, the current runtime at this point. The runtime made next becomes current,
        // so the Early and the Late below belong to that one.
        perRuntime<Late>().value = 1;
        auto runtime = std::make_unique<Runtime>();
        perRuntime<Early>().seen = &seen;
        perRuntime<Late>().value = 9;  // made after Early, so it ends first
        if (otherCurrent) {
            // With other current during the reset, a lookup that only followed the current runtime
            // would give 1.
            Runtime::Scope scope(other);
            runtime.reset();
        } else {
            runtime.reset();
        }
        EXPECT_EQ(seen, 7) << "a fresh Late of the ending runtime";
        EXPECT_EQ(perRuntime<Late>().value, 1) << "the other runtime's is untouched";
    }
}

}  // namespace
}  // namespace kalvo::platform
