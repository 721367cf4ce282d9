/*
 * Checks profile and pet records in three respects: how they are read from AMF3 bytes, which
 * fields they feed to a checksum and which notices their setters dispatch. The reading of a VIP
 * status is tested apart from the records. Some setters dispatch an event of their own name,
 * others the general propertyChange and others nothing, so a test listens for both kinds at once
 * and compares the whole sequence. Decoded enumeration values are new instances, which is why the
 * text and not the pointer decides whether two of them are equal.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "domain/profile/BaseProfile.api.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "domain/profile/ProfileTestSupport.h"
#include "domain/profile/VipMembership.h"

namespace kalvo {
namespace {

using profiletest::Amf3Bytes;
using profiletest::EventLog;
using profiletest::feeds;
using profiletest::feedsOf;

TEST(BaseProfileInfo, DecodesUnderItsAliasThroughItsSetters) {
    // A uint beyond 2^28 and a negative int both travel as doubles.
    const Value v = Amf3Bytes()
                        .object("com.kalvo.domain.BaseProfileInfo",
                                {"profileId", "name", "vipStatus", "decoration", "level", "homeValue"})
                        .number(3000000000.0)
                        .text("Ann")
                        .enumValue("com.kalvo.domain.VipStatus", "HIDDEN_GOLD")
                        .number(-2147483648.0)
                        .integer(7)
                        .number(12.5)
                        .decode();
    auto p = v.as<BaseProfileInfo>();
    ASSERT_TRUE(p);
    // Beyond the largest int32, 2147483647, so the id has to come back unsigned.
    EXPECT_EQ(p->profileId(), 3000000000u);
    EXPECT_EQ(p->name(), "Ann");
    ASSERT_TRUE(p->vipStatus());
    EXPECT_NE(p->vipStatus(), VipStatus::HIDDEN_GOLD);  // a fresh instance
    // As decoding creates a new instance, comparing pointers with the shared constant would fail.
    // Equality has to go through equals.
    EXPECT_TRUE(p->vipStatus()->equals(Value(VipStatus::HIDDEN_GOLD)));
    // The same 32 bits as the encoded -2147483648, the smallest int32. The cast gives the expected
    // value its signed type.
    EXPECT_EQ(p->decoration(), static_cast<int32_t>(0x80000000u));
    EXPECT_EQ(p->level(), 7);
    EXPECT_EQ(p->homeValue(), 12.5);
    // Client-only fields never travel.
    EXPECT_FALSE(p->isDeleted());
    EXPECT_FALSE(p->isBlockingMe());
    // The cache reaches it through its interface.
    IBaseProfileInfo& i = *p;
    i.setCity(Text("Graz"));
    EXPECT_EQ(i.city(), "Graz");
}

TEST(BaseProfileInfo, FreshValuesAndChecksumOrderWithoutTheClientOnlyFlags) {
    BaseProfileInfo p;
    EXPECT_FALSE(p.vipStatus());
    EXPECT_FALSE(p.sex());
    // The picture version and the home value start as NaN, so an unset one can be told from a real
    // 0.
    EXPECT_TRUE(std::isnan(p.pictureVersion()));
    EXPECT_TRUE(std::isnan(p.homeValue()));

    // The values differ from one another, so two fields fed in the wrong order cannot pass
    // unnoticed.
    p.setProfileId(42);
    p.setName(Text("Bo"));
    p.setAvatarDir(Text("http://x/swf"));
    p.setAppearanceEffectSku(Text("fx1"));
    p.setPictureVersion(3);
    p.setCity(Text("Linz"));
    p.setSex(Sex::FEMALE);
    p.setAge(30);
    p.setVipStatus(VipStatus::VIP);
    p.setDecoration(0x01020304);
    p.setIsrn(Text("0-42-0"));
    p.setLevel(12);
    p.setPrestige(2);
    p.setHomeValue(99.5);
    // Both flags are set to true, and no true appears in the expected list: seventeen setters run,
    // but fifteen values are fed. The language comes last, right after the home value.
    p.setIsDeleted(true);
    p.setIsBlockingMe(true);
    p.setLanguage(Text("de"));
    EXPECT_EQ(feeds(p), feedsOf({Value(42), Value("Bo"), Value("http://x/swf"), Value("fx1"), Value(3), Value("Linz"),
                                 Value("FEMALE"), Value(30), Value("VIP"), Value(0x01020304), Value("0-42-0"),
                                 Value(12), Value(2), Value(99.5), Value("de")}));
}

TEST(BaseProfileInfo, NoticesByKindAndComparison) {
    auto p = std::make_shared<BaseProfileInfo>();
    EventLog log;
    // The general propertyChange is listened for as well, so a setter that dispatched it in
    // addition to its own event would show up.
    log.listen(*p, {"avatarDirChanged", "appearanceEffectSkuChanged", "isVipChanged", "isrnHasChanged",
                    "homeValueChanged", "isDeletedChanged", "isBlockingMeChanged", "propertyChange"});
    // Fields without a notice change silently.
    p->setProfileId(1);
    p->setName(Text("n"));
    p->setCity(Text("c"));
    p->setSex(Sex::MALE);
    p->setAge(3);
    p->setLanguage(Text("en"));
    // Six fields have changed by now and none of them gave a notice.
    EXPECT_TRUE(log.take().empty());

    p->setAvatarDir(Text("a"));
    p->setAvatarDir(Text("a"));  // same text: nothing
    // Three calls, two notices: the first sets the status, the second repeats the same instance
    // and is silent, and the third brings another instance.
    p->setVipStatus(VipStatus::VIP);
    p->setVipStatus(VipStatus::VIP);
    p->setVipStatus(std::make_shared<VipStatus>(Text("VIP")));  // same text, another instance
    p->setHomeValue(std::nan(""));                              // NaN over NaN notifies each time
    p->setHomeValue(std::nan(""));
    // One call is enough for a notice here, since the field is NaN from the start and NaN never
    // equals NaN. It comes as a propertyChange, unlike that of the home value.
    p->setPictureVersion(std::nan(""));
    p->setDecoration(5);
    p->setDecoration(5);
    p->setLevel(2);
    p->setPrestige(1);
    p->setIsrn(Text("r"));
    p->setIsDeleted(true);
    p->setIsBlockingMe(true);
    p->setAppearanceEffectSku(Text());  // null over null: nothing
    EXPECT_EQ(log.take(),
              (std::vector<std::string>{"avatarDirChanged", "isVipChanged", "isVipChanged", "homeValueChanged",
                                        "homeValueChanged", "propertyChange:pictureVersion",
                                        "propertyChange:decoration", "propertyChange:level", "propertyChange:prestige",
                                        "isrnHasChanged", "isDeletedChanged", "isBlockingMeChanged"}));
    // Of the twelve notices only the picture version, decoration, level and prestige carry a
    // property change. Entry 1 is therefore the decoration, going from 0 to 5.
    ASSERT_EQ(log.changes.size(), 4u);
    EXPECT_EQ(log.changes[1]->oldValue().asInt(), 0);
    EXPECT_EQ(log.changes[1]->newValue().asInt(), 5);
    // The source of the change is the record itself.
    EXPECT_EQ(log.changes[1]->source().get(), p.get());
}

TEST(BaseProfileInfo, HoldsWeakListenersStronglyWhileOnlineStatusHonoursThem) {
    auto p = std::make_shared<BaseProfileInfo>();
    auto s = std::make_shared<OnlineStatus>();
    int profileCalls = 0, statusCalls = 0;
    auto l1 = makeListener([&](Event&) { ++profileCalls; });
    auto l2 = makeListener([&](Event&) { ++statusCalls; });
    // Both listeners are added with the same final true, which asks for a weak hold. Only the
    // class of the record differs.
    auto sub1 = p->addEventListener(Text("isrnHasChanged"), l1, false, 0, true);
    auto sub2 = s->addEventListener(Text("propertyChange"), l2, false, 0, true);
    // Drops the owners outside the records. The profile's listener survives and is called once,
    // while that of the online status is gone and its count stays 0.
    l1.reset();
    l2.reset();
    p->setIsrn(Text("r"));
    s->setIsrn(Text("r"));
    EXPECT_EQ(profileCalls, 1);
    EXPECT_EQ(statusCalls, 0);

    // Offline reads as a null room; the checksum feeds profileId then isrn.
    OnlineStatus offline;
    offline.setProfileId(9);
    // No room was set, and the null is still fed as an entry of its own after the profile id.
    EXPECT_TRUE(offline.isrn().isNull());
    EXPECT_EQ(feeds(offline), feedsOf({Value(9), Value(nullptr)}));
}

TEST(VipMembership, OnlyTheFourMembershipTextsCountAsVip) {
    struct Case {
        std::shared_ptr<VipStatus> status;
        bool vip, gold, hidden;
    };
    // HIDDEN_GOLD counts as gold and as hidden at once. The new "GOLD_VIP" instance shows that the
    // text decides, and a null, an unset or an unknown status such as "PLATINUM" gives false three
    // times.
    for (const auto& c : {Case{VipStatus::NONE, false, false, false}, Case{VipStatus::VIP, true, false, false},
                          Case{VipStatus::GOLD_VIP, true, true, false}, Case{VipStatus::HIDDEN, true, false, true},
                          Case{VipStatus::HIDDEN_GOLD, true, true, true},
                          Case{std::make_shared<VipStatus>(Text("GOLD_VIP")), true, true, false},
                          Case{nullptr, false, false, false}, Case{std::make_shared<VipStatus>(), false, false, false},
                          Case{std::make_shared<VipStatus>(Text("PLATINUM")), false, false, false}}) {
        // Added to the failure messages so that the failing row can be told apart. A null status
        // needs its own name because val cannot be read from it.
        const std::string name = c.status ? c.status->val().str() : "null";
        EXPECT_EQ(VipMembership::isVip(c.status), c.vip) << name;
        EXPECT_EQ(VipMembership::isGoldVip(c.status), c.gold) << name;
        EXPECT_EQ(VipMembership::isHidden(c.status), c.hidden) << name;
    }
}

TEST(PetProfiles, NameNoticeCarriesOldAndNewAndTheLevelHasItsOwnName) {
    auto base = std::make_shared<BasePetProfile>();
    EXPECT_TRUE(base->name().isNull());
    EXPECT_FALSE(base->sex());
    EventLog log;
    log.listen(*base, {"nameChanged", "avatarDirChanged", "propertyChange"});
    // The first name replaces null and notifies, the repeat is silent, and "Max" notifies with
    // "Rex" as the old value. Profile id, sex and owner add no notice.
    base->setName(Text("Rex"));
    base->setName(Text("Rex"));
    base->setName(Text("Max"));
    base->setProfileId(Text("5-7"));
    base->setSex(AvatarSex::MALE);
    base->setOwner(5);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"nameChanged:name", "nameChanged:name"}));
    EXPECT_TRUE(log.changes[1]->oldValue().asText() == Text("Rex"));
    EXPECT_TRUE(log.changes[1]->newValue().asText() == Text("Max"));
    // The avatar directory was never set and is fed as null. The owner 5 is no part of the list.
    EXPECT_EQ(feeds(*base), feedsOf({Value("5-7"), Value(nullptr), Value("Max"), Value("MALE")}));

    auto pet = std::make_shared<PetProfile>();
    EventLog petLog;
    // The name "levelChanged" is listened for to prove that it does not come: the pet's level is
    // announced as "petLevelChanged" only.
    petLog.listen(*pet, {PetProfile::PET_LEVEL_CHANGED, "energyChanged", "happinessChanged", "xpChanged",
                         "totalStrokesChanged", "localStrokeCountChanged", "levelChanged"});
    pet->setLevel(3);
    // The same level again, so it gives no second notice.
    pet->setLevel(3);
    pet->setEnergy(100);
    pet->setHappiness(50);
    pet->setXp(7);
    pet->setTotalStrokes(1);
    pet->setLocalStrokeCount(1);
    pet->setIsrn(Text("r"));
    pet->setAge(2);
    pet->setPetType(Text("dog"));
    EXPECT_EQ(petLog.take(), (std::vector<std::string>{"petLevelChanged", "energyChanged", "happinessChanged",
                                                       "xpChanged", "totalStrokesChanged", "localStrokeCountChanged"}));
    pet->setProfileId(Text("5-7"));
    pet->setOwner(5);
    // In order: room, profile id, energy 100, happiness 50, level 3, experience 7, total strokes
    // 1, age 2 and pet type. The owner and the local stroke count were set too but are not fed.
    EXPECT_EQ(feeds(*pet), feedsOf({Value("r"), Value("5-7"), Value(100), Value(50), Value(3), Value(7), Value(1),
                                    Value(2), Value("dog")}));

    // Decoded pets carry no owner and no local stroke count.
    auto decoded = Amf3Bytes()
                       .object("com.kalvo.domain.PetProfile", {"profileId", "level"})
                       .text("5-7")
                       .integer(4)
                       .decode()
                       .as<PetProfile>();
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->level(), 4);
    // Neither field was in the bytes, so both keep their initial 0.
    EXPECT_EQ(decoded->owner(), 0);
    EXPECT_EQ(decoded->localStrokeCount(), 0);
}

}  // namespace
}  // namespace kalvo
