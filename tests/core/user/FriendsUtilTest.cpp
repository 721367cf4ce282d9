/*
 * Checks the static friend lookups, which find the signed-on user through the user context and
 * search the friend list of that user's own profile. The fixture registers a user without a
 * profile, and signOn later supplies one with four entries covering each mix of the two friend
 * flags. The name check is separate and works on a single entry.
 */
#include <gtest/gtest.h>

#include "core/user/FriendsUtil.h"
#include "core/user/UserHost.h"
#include "domain/content/DictionaryCollection.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/profile/ReadOnlyMyProfileInfo.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "support/client/CoreTest.h"

namespace kalvo {
namespace {

class SignedOnUser : public IUserData::Unbuilt {
public:
    std::shared_ptr<IMyProfileInfo> profile() override { return view; }
    // Null until signOn, which is the state before the own profile has arrived.
    std::shared_ptr<IMyProfileInfo> view;
};

std::shared_ptr<SocialNetworkFriendInfo> entry(int32_t id, bool inWorld, bool network) {
    auto f = std::make_shared<SocialNetworkFriendInfo>();
    f->setProfileId(id);
    f->setIsKalvoFriend(inWorld);
    f->setIsSocialNetworkFriend(network);
    return f;
}

class FriendsUtilTest : public testing::CoreTest {
protected:
    FriendsUtilTest() {
        auto host = std::make_shared<UserHost>();
        host->setAuthUser(user);
        facade->createContext(Text(FriendsUtil::USER_CONTEXT), Text(), {}, {host});
    }
    void signOn() {
        profile = std::make_shared<MyProfileInfoImpl>();
        profile->setSocialNetworkFriendInfos(std::make_shared<DictionaryCollection>(
            Text("profileId"), makeArray({Value(entry(1, true, false)), Value(entry(2, false, true)),
                                          Value(entry(3, true, true)), Value(entry(4, false, false))})));
        // The user gets a read-only view over the profile, while the test keeps the writable one
        // so that it can add friends later.
        user->view = ReadOnlyMyProfileInfo::create(profile);
    }
    std::shared_ptr<SignedOnUser> user = std::make_shared<SignedOnUser>();
    std::shared_ptr<MyProfileInfoImpl> profile;
};

TEST_F(FriendsUtilTest, FriendsAreLookedUpInTheOwnFriendListByKind) {
    // The context exists but the profile is still null; the lookup must answer false and not fail.
    EXPECT_FALSE(FriendsUtil::isKalvoOrSocialNetworkFriend(1));  // before the own profile
    signOn();
    struct Case {
        uint32_t id;
        bool inWorld, network, either;
    } cases[] = {{1, true, false, true},
                 {2, false, true, true},
                 {3, true, true, true},
                 {4, false, false, false},
                 {99, false, false, false}};
    // Id 4 is in the list with neither flag and id 99 is not in it; both must give false three
    // times.
    for (const Case& c : cases) {
        EXPECT_EQ(FriendsUtil::isKalvoFriend(c.id), c.inWorld) << c.id;
        EXPECT_EQ(FriendsUtil::isSocialNetworkFriend(c.id), c.network) << c.id;
        EXPECT_EQ(FriendsUtil::isKalvoOrSocialNetworkFriend(c.id), c.either) << c.id;
    }
    EXPECT_EQ(FriendsUtil::getKalvoFriend(3)->profileId(), 3);
    EXPECT_EQ(FriendsUtil::getSocialNetworkFriend(99), nullptr);

    // A friend added later is found at once.
    profile->socialNetworkFriendInfos()->addItem(Value(entry(5, true, false)));
    // Id 5 went in through the writable profile after the view was made, so neither the view nor
    // the lookup may work on an old copy.
    EXPECT_TRUE(FriendsUtil::isKalvoFriend(5));
}

TEST_F(FriendsUtilTest, ASocialNetworkNameIsAFirstOrLastNameThatIsNotEmpty) {
    // A null argument leaves that name unset, which is a different case from setting an empty
    // text.
    auto named = [](const char* first, const char* last) {
        auto e = entry(1, false, true);
        auto info = std::make_shared<SocialNetworkInfo>();
        if (first) info->setSocialNetworkFirstname(Text(first));
        if (last) info->setSocialNetworkLastname(Text(last));
        e->setSocialNetworkInfo(info);
        return e;
    };
    EXPECT_TRUE(FriendsUtil::hasSocialNetworkName(named("", "A")));
    EXPECT_TRUE(FriendsUtil::hasSocialNetworkName(named("Ann", nullptr)));
    EXPECT_FALSE(FriendsUtil::hasSocialNetworkName(named("", "")));
    EXPECT_FALSE(FriendsUtil::hasSocialNetworkName(named(nullptr, nullptr)));
    // This entry has no network info at all, and the next call has no entry; both count as having
    // no name.
    EXPECT_FALSE(FriendsUtil::hasSocialNetworkName(entry(1, true, false)));
    EXPECT_FALSE(FriendsUtil::hasSocialNetworkName(nullptr));
}

}  // namespace
}  // namespace kalvo
