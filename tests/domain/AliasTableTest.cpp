#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "domain/Core.gen.h"
#include "domain/DefaultClassMappings.gen.h"
#include "domain/Messages.gen.h"
#include "domain/Profile.gen.h"
#include "domain/Shared.gen.h"
#include "domain/World.gen.h"
#include "domain/forms/Forms.gen.h"
#include "domain/room/Room.gen.h"
#include "domain/support/ChecksumBuilder.h"
#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/value/BuiltinClasses.h"
#include "platform/value/Runtime.h"

namespace kalvo {
namespace {

class AliasTable : public ::testing::Test {
protected:
    AliasTable() {
        registerBuiltinClasses(registry);
        DefaultClassMappings::registerDefaultClassMappings(registry);
    }
    ClassRegistry registry;
};

TEST_F(AliasTable, HoldsEveryClassOnceInItsFourGroups) {
    const auto entries = DefaultClassMappings::entries();
    ASSERT_EQ(entries.size(), 742u);
    std::set<std::string_view> aliases, classes;
    int domain = 0, forms = 0, services = 0, serverNamed = 0;
    for (const auto& e : entries) {
        const ClassInfo& cls = e.classInfo();
        EXPECT_TRUE(aliases.insert(e.alias).second) << e.alias;
        EXPECT_TRUE(classes.insert(cls.qualifiedName()).second) << cls.qualifiedName();
        EXPECT_EQ(cls.declaredAlias(), e.alias);
        const std::string name(cls.simpleName());
        if (e.alias == "com.kalvo.domain.forms." + name + "Impl")
            ++forms;
        else if (e.alias == "com.kalvo.domain.services." + name)
            ++services;
        else if (e.alias == "com.kalvo.domain." + name)
            ++domain;
        else
            ++serverNamed;
    }
    EXPECT_EQ(domain, 659);
    EXPECT_EQ(forms, 43);
    EXPECT_EQ(services, 33);
    EXPECT_EQ(serverNamed, 7);
    EXPECT_EQ(DefaultClassMappings::LineItem, "com.kalvo.domain.LineItem");
    EXPECT_EQ(DefaultClassMappings::StornateCoinsForm, "com.kalvo.domain.forms.StornateCoinsFormImpl");
    EXPECT_EQ(DefaultClassMappings::ServiceInfo, "com.kalvo.service.ServiceInfoImpl");
    EXPECT_EQ(DefaultClassMappings::TransientBalance, "com.kalvo.user.accounting.TransientBalanceImpl");
    EXPECT_EQ(DefaultClassMappings::CoinsBundleKanzaloo, "com.kalvo.domain.CoinsBundleKanzaloo");
}

TEST_F(AliasTable, EveryAliasReadsIntoItsClassAndEveryClassWritesItsAlias) {
    for (const auto& e : DefaultClassMappings::entries()) {
        const ClassInfo& cls = e.classInfo();
        EXPECT_EQ(registry.classForAlias(e.alias), &cls) << e.alias;
        EXPECT_EQ(registry.aliasForClass(cls), e.alias);
        auto bytes = encodeAmf3(Value(cls.create()), registry);
        Value back = decodeAmf3(bytes, registry);
        ASSERT_TRUE(back.isObject()) << e.alias;
        EXPECT_EQ(&back.asObject()->classInfo(), &cls) << e.alias;
    }
    // A form is read and written under its "Impl" name.
    auto form = decodeAmf3(encodeAmf3(Value(std::make_shared<LoginForm>()), registry), registry);
    EXPECT_TRUE(form.as<LoginForm>());
}

TEST_F(AliasTable, TypedBodiesRoundTripWithTheirFields) {
    auto balance = std::make_shared<TransientBalance>();
    balance->setBalance(-5);
    balance->setRate(3);
    balance->setTid(7.5);
    auto bytes = encodeAmf3(Value(balance), registry);
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_NE(text.find("com.kalvo.user.accounting.TransientBalanceImpl"), std::string::npos);
    auto back = decodeAmf3(bytes, registry).as<TransientBalance>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->balance(), -5);
    EXPECT_EQ(back->rate(), 3);
    EXPECT_EQ(back->tid(), 7.5);

    auto update = std::make_shared<BadgeUpdate>();
    update->setNewStatus(BadgeStatus::GOLD);
    update->setName(Text("n"));
    auto u = decodeAmf3(encodeAmf3(Value(update), registry), registry).as<BadgeUpdate>();
    ASSERT_TRUE(u && u->newStatus());
    EXPECT_TRUE(u->newStatus()->equals(Value(BadgeStatus::GOLD)));
    EXPECT_EQ(u->name(), "n");
}

TEST_F(AliasTable, MessageTypeNamesAllReadAsTheMessageClassAndTheLastRegistrationWins) {
    static const ClassInfo message(
        {.qualifiedName = "com.kalvo.test::PushedMessage", .factory = [] { return makeObject(); }});
    const auto names = DefaultClassMappings::messageTypeNames();
    EXPECT_EQ(names.size(), 56u);
    EXPECT_EQ(std::set<std::string_view>(names.begin(), names.end()).size(), 55u);
    EXPECT_EQ(names[0], names[2]);
    DefaultClassMappings::registerMessageTypes(registry, message);
    for (auto name : names) EXPECT_EQ(registry.classForAlias(name), &message) << name;
    EXPECT_EQ(registry.aliasForClass(message), "com.kalvo.auth.AuthCookieChangedMessage");
    registry.registerAlias("flex.messaging.messages.AsyncMessage", message);
    EXPECT_EQ(registry.aliasForClass(message), "flex.messaging.messages.AsyncMessage");
    // Bodies keep their own names.
    EXPECT_EQ(registry.classForAlias("com.kalvo.domain.EnergyChangedMessage"),
              &EnergyChangedMessage::classInfoStatic());
}

TEST_F(AliasTable, ARegistrationOfTheCurrentRuntimeUsesItsRegistry) {
    Runtime rt;
    DefaultClassMappings::registerDefaultClassMappings();
    EXPECT_EQ(rt.classes().classForAlias("com.kalvo.domain.World2Room"), &World2Room::classInfoStatic());
}

// AMF3 bytes as a server writes them: two objects of a class the client declares by name only
// (the second by a traits reference), and one with sealed and dynamic members.
std::vector<uint8_t> serverBytes() {
    std::vector<uint8_t> b;
    auto put = [&](std::initializer_list<int> xs) {
        for (int x : xs) b.push_back(static_cast<uint8_t>(x));
    };
    auto str = [&](std::string_view s) {
        b.push_back(static_cast<uint8_t>(s.size() << 1 | 1));
        b.insert(b.end(), s.begin(), s.end());
    };
    put({0x09, 0x07, 0x01});  // an array of three
    put({0x0A, 0x23});        // inline traits, two sealed members
    str("com.kalvo.domain.SkillBasedGameResultType");
    str("sku");
    str("price");
    put({0x06});
    str("x1");
    put({0x04, 0x2A});
    put({0x0A, 0x01});  // traits reference 0
    put({0x06});
    str("x2");
    put({0x05, 0x3F, 0xF8, 0, 0, 0, 0, 0, 0});
    put({0x0A, 0x1B});  // inline traits, one sealed member, dynamic
    str("com.kalvo.domain.ChatLog");
    str("a");
    put({0x02});
    str("z");
    put({0x06});
    str("q");
    put({0x01});
    return b;
}

TEST_F(AliasTable, ANameOnlyClassKeepsWhatItReceivedAndSendsItBackByteForByte) {
    const auto bytes = serverBytes();
    Value decoded = decodeAmf3(bytes, registry);
    auto list = decoded.as<Array>();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->length(), 3u);
    auto first = list->items()[0].as<SkillBasedGameResultType>();
    ASSERT_TRUE(first);
    ASSERT_EQ(first->members().size(), 2u);
    EXPECT_EQ(first->members().entries()[0].first, "sku");
    EXPECT_EQ(first->members().entries()[1].first, "price");
    EXPECT_EQ(first->get("price").asInt(), 42);
    EXPECT_TRUE(list->items()[1].as<SkillBasedGameResultType>());
    EXPECT_TRUE(list->items()[2].as<ChatLog>());
    EXPECT_EQ(encodeAmf3(decoded, registry), bytes);

    // Its checksum feeds what it received, in that order.
    ChecksumBuilder b;
    b.addUnknown(list->items()[0]);
    EXPECT_EQ(b.checksumValues, (std::vector<int32_t>{Text("x1").hashUtf16(), Text("42").hashUtf16()}));
}

}  // namespace
}  // namespace kalvo
