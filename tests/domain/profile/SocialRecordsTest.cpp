/*
 * Checks the smaller social records and the rules around the friend list. The list tests build
 * entries with a helper, let the functions sort or change the collection in place, and compare the
 * resulting profile ids. The record tests compare checksum steps and events: client-only entries
 * feed nothing, posts feed the base fields before their own, and a value of an unknown kind stops
 * the checksum with an error. The rest covers composed post names and the fixed order of link
 * addresses.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>

#include "domain/profile/CommonLinkInfo.gen.h"
#include "domain/profile/FriendList.h"
#include "domain/profile/ProfileInfo.gen.h"
#include "domain/profile/ProfileTestSupport.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "domain/profile/UserTask.gen.h"
#include "domain/profile/WallPostName.h"
#include "platform/value/Error.h"

namespace kalvo {
namespace {

using profiletest::feeds;
using profiletest::feedsOf;

// A picture object: a kind of value that no checksum knows.
class Picture : public Object {
public:
    static const ClassInfo& classInfoStatic() {
        // The qualified name is what the checksum error prints, so the text expected further down
        // depends on it.
        static const ClassInfo info(
            {.qualifiedName = "kalvo.platform.display::BitmapData", .base = &Object::classInfoStatic()});
        return info;
    }
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// The three flags come in the order of the sort keys: online, friend in the game, friend from a
// social network. The level decides last.
std::shared_ptr<SocialNetworkFriendInfo> entry(int id, bool online, bool kalvo, bool sn, int level) {
    auto f = std::make_shared<SocialNetworkFriendInfo>();
    f->setProfileId(id);
    f->setIsOnline(online);
    f->setIsKalvoFriend(kalvo);
    f->setIsSocialNetworkFriend(sn);
    f->setLevel(level);
    return f;
}

std::vector<int> ids(const ArrayCollection& list) {
    std::vector<int> out;
    for (const Value& v : list.items()) out.push_back(v.as<SocialNetworkFriendInfo>()->profileId());
    return out;
}

TEST(FriendList, OrdersOnlineThenFriendsThenSocialThenLevelWithTheInvitationFirst) {
    ArrayCollection list;
    for (auto f : {entry(1, false, true, false, 50), entry(2, true, false, true, 3), entry(3, true, true, false, 10),
                   entry(4, true, true, true, 10), entry(5, false, false, true, 99), entry(6, true, true, false, 10),
                   entry(7, true, true, true, std::numeric_limits<int32_t>::max()), entry(8, true, true, false, 20)})
        list.addItem(Value(f));
    list.addItem(Value(FriendList::makeInviteEntry()));
    // Online entries lead: among them 7 and 4 are friends in both senses, then 8, 3 and 6 are game
    // friends by level, then 2. Offline come 1, a game friend, and 5, whose level of 99 cannot
    // outweigh the earlier keys.
    FriendList::sort(list);
    // The invitation entry (id 0) ties with 7 on every key and goes first; 3 and 6 tie: lower id first.
    EXPECT_EQ(ids(list), (std::vector<int>{0, 7, 4, 8, 3, 6, 2, 1, 5}));
    // Nine entries less the invitation. Entries 2 and 5 are counted although they are friends from
    // the social network alone.
    EXPECT_EQ(FriendList::friendCount(list), 8u);
    // Sorting again changes nothing.
    FriendList::sort(list);
    EXPECT_EQ(ids(list), (std::vector<int>{0, 7, 4, 8, 3, 6, 2, 1, 5}));
}

TEST(FriendList, EndingAFriendshipKeepsSocialNetworkFriendsOnly) {
    ArrayCollection list;
    auto social = entry(4, true, true, true, 10);
    for (auto f : {entry(3, true, true, false, 10), social, entry(5, false, true, false, 1)}) list.addItem(Value(f));
    // Entry 3 has no other tie and leaves the list. Entry 4 is also a social network friend, so it
    // stays and loses its game friendship and online state; the list holds the same object as
    // social, which is why the change can be read there.
    FriendList::endFriendship(list, 3);
    FriendList::endFriendship(list, 4);
    EXPECT_EQ(ids(list), (std::vector<int>{4, 5}));
    EXPECT_FALSE(social->isKalvoFriend());
    EXPECT_FALSE(social->isOnline());
    EXPECT_TRUE(social->isSocialNetworkFriend());
}

TEST(FriendList, FriendshipStatusOfAReceivedProfile) {
    // The second id is above the int32 limit of 2147483647, so ids have to be compared as doubles
    // to find it.
    ArrayCollection offers(ValueList{Value(17), Value(3000000000.0)});
    // Being a friend outranks an open offer from the same profile.
    EXPECT_EQ(FriendList::friendshipStatusFor(17, true, &offers), FriendshipStatus::FRIENDS);
    EXPECT_EQ(FriendList::friendshipStatusFor(17, false, &offers), FriendshipStatus::APPLIED_BY_OTHER);
    EXPECT_EQ(FriendList::friendshipStatusFor(3000000000.0, false, &offers), FriendshipStatus::APPLIED_BY_OTHER);
    EXPECT_EQ(FriendList::friendshipStatusFor(18, false, &offers), FriendshipStatus::NONE);
    // A missing list of offers is allowed and counts as no offers.
    EXPECT_EQ(FriendList::friendshipStatusFor(18, false, nullptr), FriendshipStatus::NONE);
}

TEST(SocialRecords, ClientOnlyEntriesFeedNothingAndNotifyOnlyTheirListedFields) {
    auto f = entry(4, true, true, true, 10);
    auto sn = std::make_shared<SocialNetworkInfo>();
    sn->setSocialNetworkId(Text("uid"));
    f->setSocialNetworkInfo(sn);
    EXPECT_TRUE(feeds(*f).empty());
    EXPECT_TRUE(feeds(*sn).empty());
    EXPECT_TRUE(feeds(*FriendList::makeInviteEntry()).empty());

    profiletest::EventLog log;
    log.listen(*f, {"propertyChange"});
    // The first two writes repeat the current values. The next three are real changes of fields
    // that raise no notice, so the log must still be empty.
    f->setIsOnline(true);
    f->setLevel(10);
    f->setProfileId(5);
    f->setIsSocialNetworkFriend(false);
    f->setSocialNetworkInfo(nullptr);
    EXPECT_TRUE(log.take().empty());
    f->setIsKalvoFriend(false);
    f->setPrestige(3);
    EXPECT_EQ(log.take(), (std::vector<std::string>{"propertyChange:isKalvoFriend", "propertyChange:prestige"}));
}

TEST(SocialRecords, PostRecordsFeedBaseThenOwnAndAPictureObjectIsNoChecksumValue) {
    auto post = std::make_shared<LinkToChangedUserContentResourceProvider>();
    post->setFacebookName(Text("n"));
    post->setAnalyticsTrackGenlogAction(TrackUserActionType::VIRAL_HOOK_CLICK);
    post->setCopyLinkButtonLabelText(Text("copy"));
    post->setBitmap(Value("http://x/thumb/preview_300.png"));
    post->setDisposeBitmapOnExit(true);
    const Value n{nullptr};
    // Nineteen steps, where n is null and Value("n") is the name set above. Unset fields feed null
    // and keep their place, and the action feeds the text of its enumeration value.
    EXPECT_EQ(feeds(*post), feedsOf({n, Value("n"), n, n, n, n, n, n, Value("VIRAL_HOOK_CLICK"), n, n, Value("copy"), n,
                                     n, n, n, n, Value("http://x/thumb/preview_300.png"), Value(true)}));
    // A picture object in bitmap is a kind the checksum does not know.
    post->setBitmap(Value(std::make_shared<Picture>()));
    // The failure comes when the checksum is built, not when the picture is set, since bitmap
    // accepts an address as well as an object.
    ChecksumBuilder b;
    try {
        post->buildChecksum(b);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "Unknown object type: kalvo.platform.display::BitmapData");
    }
}

TEST(SocialRecords, WallPostNames) {
    // The value is joined to the type with an underscore. If it is left out or empty, the
    // underscore goes too, so PRESTIGE_UP has no trailing one.
    EXPECT_EQ(WallPostName::of(WallPostType::LEVEL_UP_VALUE, "12"), "LEVEL_UP_12");
    EXPECT_EQ(WallPostName::of(WallPostType::AVATAR_CHANGED_VALUE), "AVATAR_CHANGED");
    EXPECT_EQ(WallPostName::of(WallPostType::PRESTIGE_UP_VALUE, ""), "PRESTIGE_UP");
    EXPECT_EQ(WallPostType().val(), "unset");
    EXPECT_EQ(TrackUserActionType().val(), "unset");
}

TEST(CommonLinks, FeedsAllTwentyNineAddressesInOrder) {
    CommonLinkInfo links;
    links.setRoomsLink(Text("first"));
    links.setPortalUrl(Text("last"));
    links.setBaseUrl(Text("base"));
    auto f = feeds(links);
    // Three addresses are set, yet all 29 feed a step, so unset ones keep their place and the
    // fixed indexes below hold.
    ASSERT_EQ(f.size(), 29u);
    EXPECT_EQ(f.front(), feedsOf({Value("first")})[0]);
    EXPECT_EQ(f[27], feedsOf({Value("base")})[0]);
    EXPECT_EQ(f.back(), feedsOf({Value("last")})[0]);
}

}  // namespace
}  // namespace kalvo
