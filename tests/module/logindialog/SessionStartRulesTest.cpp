#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "domain/catalogue/Appearance.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/FameLevelTable.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/profile/PetProfile.gen.h"
#include "module/logindialog/controller/AvatarDirResetTool.h"
#include "module/logindialog/controller/LoginMediator.h"
#include "module/logindialog/controller/MyStuffInitializer.h"
#include "module/logindialog/view/SetAvatarSexIntoProfile.h"
#include "platform/remoting/ResultEvent.h"
#include "support/client/CoreTest.h"

namespace kalvo {
namespace {

TEST(SessionStartRulesTest, FameLevelIsTheLastLevelWhosePointsAreReached) {
    const double level1 = *FameLevelTable::entry(1);
    const double level57 = *FameLevelTable::entry(57);
    const double level400 = *FameLevelTable::entry(400);
    const struct {
        double points;
        int32_t level;
    } cases[] = {
        {0, 0},
        {level1 - 1, 0},
        {level1, 1},
        {level57 - 1, 56},
        {level57, 57},
        {level400, 400},
        {4294967295.0, 400},
        {-1, 400},                     // taken as unsigned: -1 is the largest total
        {4294967296.0 + level57, 57},  // and a total wraps at 2^32
    };
    for (const auto& c : cases) EXPECT_EQ(LoginMediator::calculateLevel(c.points), c.level) << c.points;
}

TEST(SessionStartRulesTest, AvatarDirectoriesOfTheUserPassAndOthersAreReset) {
    const struct {
        const char* dir;
        uint32_t id;
        bool valid;
    } cases[] = {
        {"http://files.kalvo.test/User/001/234/567/Avatars/3/swf", 1234567, true},
        {"/User/001/234/567/Avatars/3/swf", 1234567, true},
        {"/User/001/234/567/Avatars/Mobile/3/swf", 1234567, true},
        {"/User/001/234/567/Avatars/3/swf", 1234568, false},    // another user's
        {"/User/000/000/007/Avatars/3/swf", 7, true},           // leading zeros do not count
        {"/User/001/234/567/Styles/3/swf", 1234567, false},     // not the avatar folder
        {"/User/001/234/567/Avatars/3/4/swf", 1234567, false},  // one part too many
        {"234/567/Avatars/3/swf", 234567, false},               // too short for the number
        {"/x/FirstRun/y", 99, true},                            // first run, whoever's
        {"/Shared/AvatarTemplates/Fem01/swf", 5, true},         // a template
        {"/User/abc/234/567/Avatars/3/swf", 0, true},           // no number reads as 0
        {"", 1234567, false},
    };
    for (const auto& c : cases) EXPECT_EQ(AvatarDirResetTool::isValidAvatarDir(c.dir, c.id), c.valid) << c.dir;
}

TEST(SessionStartRulesTest, TheThumbnailReplacesTheFirstSwfFolder) {
    const std::pair<const char*, const char*> cases[] = {
        {"https://a.test/T/swf", "https://a.test/T/thumb/preview_300.png"},
        {"/swf/T/swf", "/thumb/T/swf/preview_300.png"},
        {"/T/files", "/T/files/preview_300.png"},
    };
    for (const auto& [dir, thumb] : cases) EXPECT_EQ(AvatarDirResetTool::thumbOf(dir).str(), thumb);
}

std::shared_ptr<Product> product(std::map<std::string, std::string> attributes) {
    auto p = std::make_shared<Product>();
    p->setSku(Text("S"));
    auto map = makeObject();
    for (const auto& [k, v] : attributes) map->set(Text(k), Value(Text(v)));
    p->setAttributes(map);
    return p;
}

TEST(SessionStartRulesTest, StarterItemsAreOnlyThoseFreeForEverybody) {
    const struct {
        std::map<std::string, std::string> attributes;
        bool given;
    } cases[] = {
        {{{"price", "0"}}, true},
        {{{"price", " 0"}, {"isVip", "no"}}, true},
        {{{"price", "0"}, {"reqLevel", ""}}, false},  // any required level keeps it out
        {{{"price", "0"}, {"reqLevel", "0"}}, false},
        {{{"price", "0"}, {"isVip", "yes"}}, false},
        {{{"price", "0"}, {"isVip", "TRUE"}}, false},
        {{{"price", "10"}}, false},
        {{{"price", "free"}}, false},  // no number: not known to be free
        {{{"price", ""}}, false},
        {{}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MyStuffInitializer::isFreeForEverybody(*product(c.attributes)), c.given)
            << (c.attributes.count("price") ? c.attributes.at("price") : "(no price)");
}

TEST(SessionStartRulesTest, StarterSkusOfTheSexThenTheRoom) {
    const auto female = MyStuffInitializer::skusFor(true);
    ASSERT_EQ(female.size(), 11u);
    EXPECT_EQ(female.front(), "F_AC_Basic_trouser_capri01");
    EXPECT_EQ(female[9], "F_AC_Extra_Bag_stripes");
    const auto male = MyStuffInitializer::skusFor(false);
    ASSERT_EQ(male.size(), 10u);
    EXPECT_EQ(male.front(), "M_AC_Beach_Shoes_Flipflop");
    EXPECT_EQ(male[8], "_Extra_Schal02");
    EXPECT_EQ(male.back(), "UR_DEC_Vase_Bambus_01");
    EXPECT_EQ(female.back(), "UR_DEC_Vase_Bambus_01");
}

TEST(SessionStartRulesTest, AvatarSexFromTheSelectedConfiguration) {
    Runtime runtime;
    const struct {
        std::shared_ptr<Sex> profileSex;
        std::shared_ptr<AvatarSex> configSex;  // none: the configuration has no sex
        bool fault;
        const char* expected;
    } cases[] = {
        {Sex::MALE, nullptr, false, "MALE"},
        {Sex::FEMALE, nullptr, false, "FEMALE"},
        {Sex::UNKNOWN, nullptr, false, "FEMALE"},
        {Sex::MALE, AvatarSex::FEMALE, false, "FEMALE"},
        {Sex::UNKNOWN, AvatarSex::MALE, false, "MALE"},
        {Sex::MALE, AvatarSex::FEMALE, true, "before"},
    };
    for (const auto& c : cases) {
        auto profile = std::make_shared<MyProfileInfoImpl>();
        profile->setSex(c.profileSex);
        profile->setAvatarSex(std::make_shared<AvatarSex>(Text("before")));
        auto config = std::make_shared<AvatarConfig>();
        if (c.configSex) config->setSex(c.configSex);
        SetAvatarSexIntoProfile correction(profile);
        const Value answer(std::make_shared<ResultEvent>(Value(config), nullptr, nullptr));
        if (c.fault)
            correction.avatarConfigFault(Value());
        else
            correction.avatarConfigComplete(answer);
        EXPECT_EQ(profile->avatarSex()->val().str(), c.expected) << c.profileSex->val().str();
    }
}

}  // namespace
}  // namespace kalvo
