/*
 * Passes a leaderboard row and the user's own profile through AMF3 between two class registries.
 * The wire registry resolves an alias to the plain domain class, the client registry to the
 * derived client class, so one byte stream yields different types on each side. Each object goes
 * out from the wire side, is decoded as the client class, then is encoded again and read back as
 * the plain class.
 */
#include <gtest/gtest.h>

#include <string>

#include "domain/DefaultClassMappings.gen.h"
#include "domain/profile/HighscoreEntryImpl.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/value/BuiltinClasses.h"
#include "platform/value/Runtime.h"

namespace kalvo {
namespace {

TEST(ProfileClientClasses, RowsAndTheOwnProfileDecodeToTheClientClassAndGoOutUnderTheWireAlias) {
    Runtime runtime;  // the own profile's setters read the loop's clock
    ClassRegistry wire, client;
    for (ClassRegistry* r : {&wire, &client}) {
        registerBuiltinClasses(*r);
        DefaultClassMappings::registerDefaultClassMappings(*r);
    }
    // Must follow the default mappings: the later registration takes over the alias, so client now
    // builds the Impl classes while wire keeps the plain ones.
    for (const ClassInfo* cls : {&HighscoreEntryImpl::classInfoStatic(), &MyProfileInfoImpl::classInfoStatic()}) {
        client.registerClass(*cls);
        client.registerAlias(cls->declaredAlias(), *cls);
    }

    auto row = std::make_shared<HighscoreEntry>();
    row->setRank(3);
    row->setProfileId(4711);
    row->setScore(12.5);
    auto decodedRow = decodeAmf3(encodeAmf3(Value(row), wire), client).as<HighscoreEntryImpl>();
    ASSERT_NE(decodedRow, nullptr);
    EXPECT_EQ(decodedRow->rank(), 3);
    EXPECT_EQ(decodedRow->profileId(), 4711);
    EXPECT_EQ(decodedRow->score(), 12.5);
    // Encoding with client has to write the shared alias for the Impl class, or wire could not
    // turn the bytes into a plain HighscoreEntry.
    auto back = decodeAmf3(encodeAmf3(Value(decodedRow), client), wire);
    EXPECT_EQ(&back.asObject()->classInfo(), &HighscoreEntry::classInfoStatic());
    EXPECT_EQ(back.as<HighscoreEntry>()->profileId(), 4711);

    auto profile = std::make_shared<MyProfileInfo>();
    profile->setSessionCount(2);
    profile->setTargetIsrn(Text("R:17"));
    profile->setLanguage(Text("fr_FR"));
    auto decodedProfile = decodeAmf3(encodeAmf3(Value(profile), wire), client).as<MyProfileInfoImpl>();
    ASSERT_NE(decodedProfile, nullptr);
    EXPECT_EQ(decodedProfile->sessionCount(), 2);
    EXPECT_EQ(decodedProfile->targetIsrn(), "R:17");
    // Nobody set this before encoding; 20 is what the client object holds by itself.
    EXPECT_EQ(decodedProfile->vipDiscount(), 20);
    EXPECT_EQ(decodedProfile->language(), "fr_FR");  // applied, but never sent again
    auto resent = decodeAmf3(encodeAmf3(Value(decodedProfile), client), wire);
    EXPECT_EQ(&resent.asObject()->classInfo(), &MyProfileInfo::classInfoStatic());
    EXPECT_TRUE(resent.as<MyProfileInfo>()->language().isNull());
}

}  // namespace
}  // namespace kalvo
