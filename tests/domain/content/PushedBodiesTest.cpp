/*
 * Encodes pushed messages to AMF3 with one class registry and decodes them with another, checking
 * that the type name selects the outer message class while the body keeps its own class and scalar
 * fields. PushedMessage is that outer class, and kTypes pairs each type name with the body class
 * expected under it. Further tests cover enumerations that compare by text, a change map written
 * into a profile through its property descriptors, and the bridges that carry interface pointers
 * into a Value and back.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "callproxy/TypeBridge.h"
#include "domain/DefaultClassMappings.gen.h"
#include "domain/DomainTypeBridges.h"
#include "domain/Messages.gen.h"
#include "domain/Profile.gen.h"
#include "domain/content/IChatMessage.h"
#include "domain/content/NotificationEnvelopes.gen.h"
#include "domain/content/ProfileChangeMap.h"
#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/log/Log.h"
#include "platform/value/BuiltinClasses.h"
#include "platform/value/Runtime.h"

namespace kalvo {
namespace {

// Stands for the messaging client's asynchronous message: headers and one body.
class PushedMessage : public Object {
public:
    // Both tables are function-local statics, built on the first call, so each call returns the
    // same descriptor object and props lives as long as the descriptor made from it.
    static const ClassInfo& info() {
        static const PropertyInfo props[] = {
            {"body", "any", false, [](const Object& o) { return static_cast<const PushedMessage&>(o).body; },
             [](Object& o, const Value& v) { static_cast<PushedMessage&>(o).body = v; }},
            {"headers", "any", false, [](const Object& o) { return static_cast<const PushedMessage&>(o).headers; },
             [](Object& o, const Value& v) { static_cast<PushedMessage&>(o).headers = v; }},
        };
        // The factory lets a decoder create an instance knowing only the descriptor. It returns
        // the object as Object, and the property setters then cast back to PushedMessage.
        static const ClassInfo i(
            {.qualifiedName = "test::PushedMessage",
             .base = &Object::classInfoStatic(),
             .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<PushedMessage>()); },
             .properties = props});
        return i;
    }
    const ClassInfo& classInfo() const override { return info(); }
    // Both fields are plain Values, so any body class fits and the setters store what arrives
    // without converting it.
    Value body;
    Value headers;
};

// The class is held as a function pointer, so building the table runs no descriptor code; the
// descriptor is fetched when the test calls bodyClass().
struct PushedType {
    std::string_view typeName;
    const ClassInfo& (*bodyClass)();
};

// The type name and the body class are separate facts: the name is registered as an alias of
// PushedMessage, while the body travels under its class's declared alias. The two need not
// resemble each other, as with TransientBalanceChanged carrying a TransientBalance.
const PushedType kTypes[] = {
    {"com.kalvo.service.room.message.EnergyChangedMessage", &EnergyChangedMessage::classInfoStatic},
    {"com.kalvo.service.room.message.DimesBalanceChangedMessage", &DimesBalanceChangedMessage::classInfoStatic},
    {"com.kalvo.service.room.message.GroupCoinsBalanceChangedMessage",
     &GroupCoinsBalanceChangedMessage::classInfoStatic},
    {"com.kalvo.service.room.message.HomeValueChangedMessage", &HomeValueChangedMessage::classInfoStatic},
    {"com.kalvo.service.room.message.TransientBalanceChanged", &TransientBalance::classInfoStatic},
    {"com.kalvo.service.room.message.FamePointsChangedMessage", &FamePointsChangedMessage::classInfoStatic},
    {"com.kalvo.service.room.message.SocialPointsChangedMessage", &SocialPointsChangedMessage::classInfoStatic},
    {"com.kalvo.service.room.message.TaskCompletedMessage", &TaskCompletedMessage::classInfoStatic},
    {"com.kalvo.service.room.message.FunctionalItemIncrementedMessage",
     &FunctionalItemIncrementedMessage::classInfoStatic},
    {"com.kalvo.service.room.message.HelpInfoChangedMessage", &HelpInfoChangedMessage::classInfoStatic},
    {"com.kalvo.service.room.message.BlackListEntryAddedMessage", &BlackListEntryAddedMessage::classInfoStatic},
    {"com.kalvo.service.room.message.BlackListEntryRemovedMessage", &BlackListEntryRemovedMessage::classInfoStatic},
    {"com.kalvo.service.usrmsg.BlackListedByUserMessage", &BlackListedByUserMessage::classInfoStatic},
    {"com.kalvo.service.notification.UserRoomEnteredMessage", &UserRoomEnteredMessage::classInfoStatic},
    {"com.kalvo.service.notification.UserProfileVisitedMessage", &UserProfileVisitedMessage::classInfoStatic},
    {"com.kalvo.service.verification.NewEmailVerifiedMessage", &NewEmailVerifiedMessage::classInfoStatic},
    {"com.kalvo.service.room.message.MyProfileChangedMessage", &MyProfileChangedMessage::classInfoStatic},
    {"com.kalvo.service.room.message.OnlineStatusChangedMessage", &OnlineStatusChangedMessage::classInfoStatic},
    {"com.kalvo.badges.BadgeUpdateMessage", &BadgeUpdate::classInfoStatic},
    {"com.kalvo.service.usrmsg.AvatarContestResultMessage", &AvatarContestResult::classInfoStatic},
    {"com.kalvo.service.usrmsg.ServerStateChangedMessage", &ServerState::classInfoStatic},
    {"com.kalvo.service.notification.UserNotificationMessage", &NotificationEnvelope::classInfoStatic},
    {"com.kalvo.activity.ActivityEnvelopeMessage", &ActivityEnvelope::classInfoStatic},
};

// A value of each scalar kind that survives only its own width: 2.5 read back from an int field is 2.
Value sample(std::string_view type) {
    // A negative number, so a reader that loses the sign of an integer is noticed.
    if (type == "int") return Value(-7);
    if (type == "real") return Value(2.5);
    if (type == "text") return Value(Text("t"));
    if (type == "flag") return Value(true);
    // Undefined means that there is no sample for this type. Both property loops below test for it
    // and leave such fields alone, so lists and nested objects are not compared.
    return Value();
}

// Runs one full round per entry of kTypes: fill a body through its setters, encode it with a
// server registry, decode it with the client registry, then compare through the getters. An ASSERT
// that fails ends the whole test, so later entries are not run; the scoped trace tells which entry
// it was.
TEST(PushedBodies, EachDecodesUnderEachOfItsTypeNamesIntoItsOwnClassWithEveryScalarField) {
    ClassRegistry client;
    registerBuiltinClasses(client);
    DefaultClassMappings::registerDefaultClassMappings(client);
    // One client registry serves all rounds, so it has to know every type name of the table at
    // once and resolve each to PushedMessage.
    DefaultClassMappings::registerMessageTypes(client, PushedMessage::info());
    for (const auto& t : kTypes) {
        SCOPED_TRACE(std::string(t.typeName));
        // The server side writes the message under the type name.
        ClassRegistry server;
        // A fresh registry per round means PushedMessage has just this round's alias when it is
        // encoded. With a shared one, aliases of earlier rounds would pile up on the same class.
        registerBuiltinClasses(server);
        DefaultClassMappings::registerDefaultClassMappings(server);
        server.registerAlias(t.typeName, PushedMessage::info());

        const ClassInfo& cls = t.bodyClass();
        // The body is made and filled through the descriptor alone, so a newly added scalar
        // property is covered without touching this test. It does require that a scalar property
        // which is not transient has a setter.
        auto body = cls.create();
        for (const auto* p : cls.allProperties())
            if (!p->transient && !sample(p->type).isUndefined()) p->setter(*body, sample(p->type));
        auto message = std::make_shared<PushedMessage>();
        message->body = Value(body);
        auto headers = makeObject();
        // The type name also travels as a header, next to its use as the class alias of the
        // message.
        headers->set(Text("KalvoType"), Value(Text(t.typeName)));
        message->headers = Value(headers);

        const auto bytes = encodeAmf3(Value(message), server);
        const std::string text(bytes.begin(), bytes.end());
        EXPECT_NE(text.find(std::string(t.typeName)), std::string::npos);
        // The body's alias must be readable in the bytes as well, which shows that the body went
        // out as a typed object of its own and not as an anonymous one.
        EXPECT_NE(text.find(std::string(cls.declaredAlias())), std::string::npos);
        auto read = decodeAmf3(bytes, client).as<PushedMessage>();
        ASSERT_TRUE(read);
        EXPECT_EQ(read->headers.asObject()->get("KalvoType").asText(), t.typeName);
        ASSERT_TRUE(read->body.isObject());
        const auto& got = *read->body.asObject();
        // Compares addresses: a class has one descriptor object, so the same address means exactly
        // this class and not a base or a lookalike.
        EXPECT_EQ(&got.classInfo(), &cls);
        for (const auto* p : cls.allProperties()) {
            // The same filter as in the filling loop, so a field is compared only if a sample was
            // written to it.
            if (p->transient || sample(p->type).isUndefined()) continue;
            EXPECT_TRUE(strictEquals(p->getter(got), sample(p->type))) << p->name;
        }
    }
}

// Covers enumeration objects, which a decoder builds anew. Identity with the constants is
// therefore lost on the wire and code has to compare with equals().
TEST(PushedBodies, ServerStateReadsItsStateByTextAndAnUnsetStateIsNoConstant) {
    ClassRegistry registry;
    registerBuiltinClasses(registry);
    DefaultClassMappings::registerDefaultClassMappings(registry);
    auto s = std::make_shared<ServerState>();
    s->setUuid(Text("srv-1"));
    // Built from text and not taken from the constant, so the comparison after decoding rests on
    // the text from the start.
    s->setState(std::make_shared<LifeCycleState>(Text("SHUTTING_DOWN")));
    s->setTemporary(true);
    auto back = decodeAmf3(encodeAmf3(Value(s), registry), registry).as<ServerState>();
    ASSERT_TRUE(back && back->state());
    EXPECT_NE(back->state(), LifeCycleState::SHUTTING_DOWN);                   // a new instance ...
    EXPECT_TRUE(back->state()->equals(Value(LifeCycleState::SHUTTING_DOWN)));  // ... equal by its text
    EXPECT_FALSE(back->state()->equals(Value(LifeCycleState::STARTED)));
    EXPECT_TRUE(back->temporary());
    EXPECT_EQ(back->uuid(), "srv-1");

    // A default-constructed state carries the text "unset", which equals neither of the two
    // constants, so a state that was never filled in cannot pass for either of them.
    LifeCycleState unset;
    EXPECT_EQ(unset.val(), "unset");
    EXPECT_FALSE(unset.equals(Value(LifeCycleState::STARTED)));
    EXPECT_FALSE(unset.equals(Value(LifeCycleState::SHUTTING_DOWN)));
    ChatBubbleType bubble(Text("PUBLIC"));
    EXPECT_TRUE(bubble.equals(Value(ChatBubbleType::PUBLIC)));
    EXPECT_FALSE(bubble.equals(Value(ChatBubbleType::PRIVATE)));
    EXPECT_FALSE(ChatBubbleType().equals(Value(ChatBubbleType::PROTO)));
    // The same text in another enumeration is another value.
    EXPECT_FALSE(LifeCycleState(Text("PUBLIC")).equals(Value(ChatBubbleType::PUBLIC)));
}

// An own-profile record as the change map meets it: sent fields, a client-only one, a read-only one.
class OwnProfile : public Object {
public:
    // The third entry of a row marks a field as client-only and a null setter marks it as
    // read-only. The change map must respect both, so vipDiscount has the flag and profileId has
    // no setter.
    static const ClassInfo& info() {
        static const PropertyInfo props[] = {
            {"roomSlotLimit", "int", false, [](const Object& o) { return Value(self(o).roomSlotLimit); },
             [](Object& o, const Value& v) { self(o).roomSlotLimit = toInt32(v); }},
            {"payingUser", "flag", false, [](const Object& o) { return Value(self(o).payingUser); },
             [](Object& o, const Value& v) { self(o).payingUser = toBoolean(v); }},
            {"nick", "text", false, [](const Object& o) { return Value(self(o).nick); },
             [](Object& o, const Value& v) {
                 // Refuses instead of converting, unlike the toInt32 and toBoolean setters above.
                 // The throw comes before the assignment, so a refused value leaves nick as it
                 // was.
                 if (!v.isText()) throw Error(Text("Type Coercion failed"));
                 self(o).nick = v.asText();
             }},
            {"vipDiscount", "int", true, [](const Object& o) { return Value(self(o).vipDiscount); },
             [](Object& o, const Value& v) { self(o).vipDiscount = toInt32(v); }},
            {"profileId", "int", false, [](const Object& o) { return Value(self(o).profileId); }, nullptr},
        };
        static const ClassInfo i(
            {.qualifiedName = "test::OwnProfile",
             .base = &Object::classInfoStatic(),
             .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<OwnProfile>()); },
             .properties = props});
        return i;
    }
    const ClassInfo& classInfo() const override { return info(); }
    // Unchecked casts shared by the property lambdas; they hold only because these lambdas are
    // reached through OwnProfile's own descriptor.
    static OwnProfile& self(Object& o) { return static_cast<OwnProfile&>(o); }
    static const OwnProfile& self(const Object& o) { return static_cast<const OwnProfile&>(o); }
    // The starting values differ from those the test sends (1 against 4, 20 against 100, 5 against
    // 6), so a write that should not happen shows up.
    int32_t roomSlotLimit = 1;
    bool payingUser = false;
    Text nick = Text("old");
    int32_t vipDiscount = 20;
    int32_t profileId = 5;
};

// Keeps the text of entries at WARN level or above in the order they were logged, which lets the
// test address a warning by its index.
class WarningRecorder : public LogTarget {
public:
    void logEvent(const LogEntry& entry) override {
        if (entry.level >= LogEventLevel::WARN) lines.push_back(entry.message.str());
    }
    std::vector<std::string> lines;
};

// Applies a map that mixes acceptable and unacceptable entries. The names returned are those
// really written, and each rejected entry costs one warning without stopping the others.
TEST(PushedBodies, AnOwnProfileChangeWritesOnlyTheProfilesSentFieldsAndWarnsOfTheRest) {
    Runtime rt;
    auto warnings = std::make_shared<WarningRecorder>();
    Log::instance().addTarget(warnings);
    OwnProfile profile;
    MyProfileChangedMessage message;
    EXPECT_TRUE(ProfileChangeMap::apply(message, profile).empty());  // no map at all
    // An empty map behaves like a missing one: nothing is written and nothing is logged.
    message.setChangeMap(makeObject());
    EXPECT_TRUE(ProfileChangeMap::apply(message, profile).empty());
    EXPECT_TRUE(warnings->lines.empty());

    // The order of these calls matters to the checks below, which index both results. Of the six
    // entries, roomSlotLimit and payingUser are written, and isAdmin, vipDiscount, profileId and
    // nick give warnings 0 to 3.
    auto changes = makeObject();
    changes->set(Text("roomSlotLimit"), Value(4));
    changes->set(Text("isAdmin"), Value(true));     // no such field
    changes->set(Text("vipDiscount"), Value(100));  // client-only
    changes->set(Text("profileId"), Value(6));      // read-only
    changes->set(Text("nick"), Value(3));           // a value the field refuses
    // Comes after the refused nick on purpose of the check: it is still written, so an exception
    // from one setter must not end the loop over the map.
    changes->set(Text("payingUser"), Value(true));
    message.setChangeMap(changes);
    const auto written = ProfileChangeMap::apply(message, profile);
    // Asserted, not just expected, because the next lines index into the vector and would read
    // past its end if it were shorter.
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0], "roomSlotLimit");
    EXPECT_EQ(written[1], "payingUser");
    EXPECT_EQ(profile.roomSlotLimit, 4);
    EXPECT_TRUE(profile.payingUser);
    EXPECT_EQ(profile.vipDiscount, 20);
    EXPECT_EQ(profile.profileId, 5);
    EXPECT_EQ(profile.nick, "old");
    ASSERT_EQ(warnings->lines.size(), 4u);
    EXPECT_NE(warnings->lines[0].find("isAdmin"), std::string::npos);
    EXPECT_NE(warnings->lines[3].find("nick"), std::string::npos);
}

// A chat line class of the chat would implement the interface like this.
class ChatLine : public Object, public IChatMessage {
public:
    // Plain storage behind the interface; the class adds no descriptor of its own, and the bridge
    // test needs only its two base classes.
    int32_t senderId() const override { return senderId_; }
    void setSenderId(int32_t v) override { senderId_ = v; }
    const Text& sender() const override { return sender_; }
    void setSender(Text v) override { sender_ = std::move(v); }
    const Text& message() const override { return message_; }
    void setMessage(Text v) override { message_ = std::move(v); }
    int32_t chatColor() const override { return chatColor_; }
    void setChatColor(int32_t v) override { chatColor_ = v; }
    bool isLink() const override { return isLink_; }
    void setIsLink(bool v) override { isLink_ = v; }

private:
    int32_t senderId_ = 0;
    Text sender_, message_;
    int32_t chatColor_ = 0;
    bool isLink_ = false;
};

// Sends interface pointers through a Value and back. The bridge is chosen by the interface's name,
// so the bridges must be registered with the runtime before the first crossing.
TEST(PushedBodies, ChatLinesAndMessageContentsCrossCallInterfacesThroughTheirBridges) {
    Runtime rt;
    registerDomainTypeBridges(TypeBridges::of(rt));
    auto line = std::make_shared<ChatLine>();
    line->setMessage(Text("hi"));
    std::shared_ptr<IChatMessage> asInterface = line;
    Value v = bridgedToValue("kalvo::IChatMessage", asInterface);
    // ChatLine has two bases, and a pointer to its IChatMessage part need not equal a pointer to
    // its Object part. The cast picks the Object part, which is what a Value holds, so this proves
    // that the same object crossed and not a copy.
    EXPECT_EQ(v.asObject().get(), static_cast<Object*>(line.get()));
    auto back = bridgedFromValue<IChatMessage>("kalvo::IChatMessage", v);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->message(), "hi");
    // An object that is no chat line is refused.
    EXPECT_THROW(bridgedFromValue<IChatMessage>("kalvo::IChatMessage", Value(makeObject())), Error);

    std::shared_ptr<IMessage> content = std::make_shared<EnergyChangedMessage>();
    // The static type is just IMessage here, yet the Value must still give access to the concrete
    // class.
    EXPECT_TRUE(bridgedToValue("kalvo::IMessage", content).as<EnergyChangedMessage>());
}

}  // namespace
}  // namespace kalvo
