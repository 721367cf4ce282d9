/*
 * Sends emotigrams through an AMF3 encode and decode between two class registries to check that
 * the client's subclass arrives and leaves under the alias of its base class. The wire registry
 * has the default mappings alone, while the client one also maps the alias to
 * ActivityEmotigramImpl, so the same bytes become a different class on each side. The size
 * readings are clamped on the client, yet the received numbers survive the way back.
 */
#include <gtest/gtest.h>

#include "domain/DefaultClassMappings.gen.h"
#include "module/activity/ActivityEmotigramImpl.h"
#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/value/BuiltinClasses.h"

namespace kalvo {
namespace {

TEST(ActivityEmotigramImpl, DecodesFromTheWireAliasAndGoesOutUnderIt) {
    ClassRegistry wire, client;
    for (ClassRegistry* r : {&wire, &client}) {
        registerBuiltinClasses(*r);
        DefaultClassMappings::registerDefaultClassMappings(*r);
    }
    const ClassInfo& cls = ActivityEmotigramImpl::classInfoStatic();
    client.registerClass(cls);
    // Registered after the defaults, which also know this alias, so that the client resolves it to
    // the subclass.
    client.registerAlias(cls.declaredAlias(), cls);
    EXPECT_EQ(cls.declaredAlias(), "com.kalvo.domain.ActivityEmotigram");

    auto sent = std::make_shared<ActivityEmotigram>();
    sent->setWidth(120);
    sent->setHeight(80);
    sent->setSku(Text("emo_wink"));
    auto decoded = decodeAmf3(encodeAmf3(Value(sent), wire), client).as<ActivityEmotigramImpl>();
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(decoded->width(), 120);
    EXPECT_EQ(decoded->height(), 80);
    EXPECT_EQ(decoded->sku(), "emo_wink");

    auto back = decodeAmf3(encodeAmf3(Value(decoded), client), wire);
    // Compared by address: the wire side must build the plain base class, not merely something
    // that casts to it.
    EXPECT_EQ(&back.asObject()->classInfo(), &ActivityEmotigram::classInfoStatic());
    EXPECT_EQ(back.as<ActivityEmotigram>()->sku(), "emo_wink");
    EXPECT_EQ(&cls.create()->classInfo(), &cls);
}

// The readings stay within 80..170 by 80..140 (0 or less: the largest); what was received goes
// out again unchanged.
TEST(ActivityEmotigramImpl, ReadsItsSizeWithinBoundsAndSendsWhatItReceived) {
    struct Case {
        int32_t width, height, shownWidth, shownHeight;
    };
    ClassRegistry wire, client;
    for (ClassRegistry* r : {&wire, &client}) {
        registerBuiltinClasses(*r);
        DefaultClassMappings::registerDefaultClassMappings(*r);
    }
    const ClassInfo& cls = ActivityEmotigramImpl::classInfoStatic();
    client.registerClass(cls);
    client.registerAlias(cls.declaredAlias(), cls);
    // 500 is cut to 170 and 20 is raised to 80, 141 is cut to 140, while 0 and -3 read as the
    // largest size instead of the smallest.
    for (const Case& c :
         {Case{0, 0, 170, 140}, Case{500, 20, 170, 80}, Case{100, 100, 100, 100}, Case{-3, 141, 170, 140}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        auto sent = std::make_shared<ActivityEmotigram>();
        sent->setWidth(c.width);
        sent->setHeight(c.height);
        auto decoded = decodeAmf3(encodeAmf3(Value(sent), wire), client).as<ActivityEmotigramImpl>();
        ASSERT_NE(decoded, nullptr);
        EXPECT_EQ(decoded->width(), c.shownWidth);
        EXPECT_EQ(decoded->height(), c.shownHeight);
        auto back = decodeAmf3(encodeAmf3(Value(decoded), client), wire).as<ActivityEmotigram>();
        EXPECT_EQ(back->width(), c.width);
        EXPECT_EQ(back->height(), c.height);
    }
}

}  // namespace
}  // namespace kalvo
