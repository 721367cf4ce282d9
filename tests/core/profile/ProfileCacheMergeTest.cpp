/*
 * Feeds new records to the profile cache and checks how they combine with what it holds. The first
 * record for an id becomes the held object, and later ones are copied into it, so pointers and
 * listeners stay valid. Updates also reach related data: compact and full profiles pass deleted
 * and blocking flags to each other, and friend data follows the level. Most records are pushed in
 * directly, which needs no frame, while those fetched from the service arrive through a lookup or
 * refresh.
 */
#include "domain/profile/PetProfile.gen.h"
#include "domain/profile/ProfileInfo.gen.h"
#include "platform/events/PropertyChangeEvent.h"
#include "support/client/ProfileCacheTest.h"

namespace kalvo::profiletest {
namespace {

// Sets just the id and the name. Flags are left alone, so a test that needs a deleted or blocking
// profile sets them itself before passing it in.
std::shared_ptr<ExternalProfileInfo> full(uint32_t id, const char* name) {
    auto f = std::make_shared<ExternalProfileInfo>();
    f->setProfileId(id);
    f->setName(Text(name));
    return f;
}

TEST_F(ProfileCacheTest, FreshDataIsCopiedIntoTheHeldRecordThroughItsSetters) {
    auto friendNine = addFriend(9, true, false);
    auto held = compact(9, "nine", 3);
    host->updateBaseProfileInfo(held);
    ASSERT_EQ(host->getBaseProfileInfo(9), held);
    // Collects property names rather than a count, because the update below changes both name and
    // level and only the level is expected to be raised.
    std::vector<std::string> changed;
    auto sub = held->addEventListener(Text(PropertyChangeEvent::PROPERTY_CHANGE), [&](Event& e) {
        changed.push_back(static_cast<PropertyChangeEvent&>(e).property().str());
    });
    int levelChanges = 0;
    auto levels = held->addEventListener(Text(ProfileHost::HAS_LEVEL_CHANGED), [&](Event&) { ++levelChanges; });

    // Level 3 becomes 5, which counts as a new level. The next update carries 5 again and must
    // stay silent.
    auto fresh = compact(9, "nine again", 5);
    host->updateBaseProfileInfo(fresh);
    EXPECT_EQ(host->getBaseProfileInfo(9), held) << "the held record keeps its identity";
    EXPECT_EQ(held->name(), "nine again");
    EXPECT_EQ(held->level(), 5);
    EXPECT_EQ(changed, std::vector<std::string>{"level"}) << "its own setters raised the change";
    EXPECT_EQ(levelChanges, 1) << "a new level is announced";
    host->updateBaseProfileInfo(compact(9, "nine again", 5));
    EXPECT_EQ(levelChanges, 1) << "the same level is not";
    // The friend entry was never updated directly; its level came along with the compact profile.
    EXPECT_EQ(friendNine->level(), 5);

    // Through the world: a refresh merges the answer into the same record.
    profiles.setUser({.id = 9, .name = "nine from the server", .level = 6});
    // The held record is returned at once and refreshed in the background. Level 5 then becomes 6,
    // the second level change.
    EXPECT_EQ(host->getBaseProfileInfo(9, true, true), held);
    ASSERT_TRUE(frameThen([&] { return held->level() == 6; }));
    EXPECT_EQ(levelChanges, 2);
    EXPECT_EQ(held->name(), "nine from the server");
    EXPECT_EQ(host->getBaseProfileInfo(9), held);
}

TEST_F(ProfileCacheTest, DeletedAndBlockingUsersAreNormalisedAndTheirFlagsCrossOverOnceEachWay) {
    // A nameless record is a deleted user.
    auto nameless = compact(4, nullptr);
    host->updateBaseProfileInfo(nameless);
    EXPECT_TRUE(nameless->isDeleted());
    EXPECT_EQ(nameless->name(), "Deleted user");
    EXPECT_EQ(nameless->pictureVersion(), 0);

    // Keep-block: a held block stays against an answer saying otherwise, unless the flag is cleared.
    auto blocker = compact(5, "five");
    blocker->setIsBlockingMe(true);
    host->updateBaseProfileInfo(blocker);
    host->updateBaseProfileInfo(compact(5, "five"));
    EXPECT_TRUE(blocker->isBlockingMe());
    // Passing false lets the answer clear the flag; the update above, without it, could not.
    host->updateBaseProfileInfo(compact(5, "five"), false);
    EXPECT_FALSE(blocker->isBlockingMe());

    // Compact to full: a blocking compact profile makes the held full profile blocking.
    auto base = compact(6, "six");
    auto profile = full(6, "six");
    host->updateBaseProfileInfo(base);
    host->updateExternalProfileInfo(profile);
    // The listener is attached after both records are stored, so it counts just the change caused
    // by the blocking update.
    int baseBlocks = 0;
    auto s2 = base->addEventListener(Text("isBlockingMeChanged"), [&](Event&) { ++baseBlocks; });
    auto blocking = compact(6, "six");
    blocking->setIsBlockingMe(true);
    // The false permits clearing a block but does not stop one from being set. Marking the full
    // profile as well must not echo back, hence a single event on the compact one.
    host->updateBaseProfileInfo(blocking, false);
    EXPECT_TRUE(profile->isBlockingMe());
    EXPECT_TRUE(base->isBlockingMe());
    EXPECT_EQ(base->pictureVersion(), 0);
    EXPECT_EQ(baseBlocks, 1);

    // Full to compact: a deleted full profile deletes the held compact profile.
    auto deleted = full(6, "six");
    deleted->setIsDeleted(true);
    deleted->setIsBlockingMe(true);
    host->updateExternalProfileInfo(deleted);
    EXPECT_TRUE(base->isDeleted());
    EXPECT_EQ(base->name(), "Deleted user");
    // The incoming object is normalised too, although the cache keeps the earlier full profile and
    // merges into it.
    EXPECT_EQ(deleted->name(), "Deleted user");
    EXPECT_EQ(host->getExternalProfileInfo(6), profile) << "merged into the held full profile";

    // A record that is neither changes nothing on the other side.
    auto plain = compact(7, "seven");
    auto plainFull = full(7, "seven");
    host->updateBaseProfileInfo(plain);
    host->updateExternalProfileInfo(plainFull);
    // The second full profile takes the merge path, so both storing and merging are shown to leave
    // the compact record alone. Its picture version stays 4, where a deleted or blocking user's
    // becomes 0.
    host->updateExternalProfileInfo(full(7, "seven"));
    EXPECT_FALSE(plain->isDeleted());
    EXPECT_FALSE(plain->isBlockingMe());
    EXPECT_EQ(plain->pictureVersion(), 4);
}

TEST_F(ProfileCacheTest, AFullProfilesFriendshipStatusComesFromTheOwnFriendData) {
    addFriend(21, true, false);
    addFriend(22, false, true);
    // Both ids are listed as offers, but 21 is already a friend, and friendship wins over the
    // offer. 23 appears in neither place and gets NONE.
    me->friendshipOfferProfileIds()->addItem(Value(21));
    me->friendshipOfferProfileIds()->addItem(Value(22));
    const struct {
        uint32_t id;
        const char* status;
    } cases[] = {{21, "FRIENDS"}, {22, "APPLIED_BY_OTHER"}, {23, "NONE"}};
    for (const auto& c : cases) {
        auto profile = full(c.id, "someone");
        host->updateExternalProfileInfo(profile);
        ASSERT_TRUE(profile->friendshipStatus()) << c.id;
        EXPECT_EQ(profile->friendshipStatus()->val(), c.status) << c.id;
    }
}

TEST_F(ProfileCacheTest, APetThatEndsAWaitTakesItsOwnerFromItsId) {
    profiles.setPet({.id = "123-456", .name = "Rex"});
    profiles.setPet({.id = "77-1", .name = ""});
    auto rex = listen(*pendingOf([&] { host->getBasePetProfile(Text("123-456")); }));
    pendingOf([&] { host->getBasePetProfile(Text("77-1")); });
    // The wait for 77-1 has no listener, so its arrival is read from the cache instead.
    ASSERT_TRUE(frameThen([&] { return !rex->events.empty() && host->hasBasePetProfile(Text("77-1")); }));
    EXPECT_EQ(profiles.requests("getBasePetProfiles"), (std::vector<std::vector<std::string>>{{"123-456", "77-1"}}));
    auto held = host->getBasePetProfile(Text("123-456"));
    EXPECT_EQ(rex->record.asObject(), std::static_pointer_cast<Object>(held));
    // The owner is the part of the id before the dash: 123-456 gives 123.
    EXPECT_EQ(held->owner(), 123);
    EXPECT_EQ(held->name(), "Rex");
    EXPECT_EQ(host->getBasePetProfile(Text("77-1"))->name(), "Deleted user") << "a nameless pet";

    // A fresh record is merged without touching the owner; one that nobody waited for is
    // stored with the owner it carries.
    auto fresh = std::make_shared<BasePetProfile>();
    fresh->setProfileId(Text("123-456"));
    fresh->setName(Text("Rex II"));
    // The owner differs from the 123 in the id, so a merge that copied it would show.
    fresh->setOwner(5);
    host->updateBasePetProfile(fresh);
    EXPECT_EQ(host->getBasePetProfile(Text("123-456")), held);
    EXPECT_EQ(held->name(), "Rex II");
    EXPECT_EQ(held->owner(), 123);
    auto unasked = std::make_shared<BasePetProfile>();
    unasked->setProfileId(Text("9-9"));
    unasked->setName(Text("Tom"));
    // The id 9-9 would give owner 9. The 4 stays because no wait was ended by this record.
    unasked->setOwner(4);
    host->updateBasePetProfile(unasked);
    EXPECT_EQ(host->getBasePetProfile(Text("9-9"))->owner(), 4);

    // The full pet profile: asked at once, owner from the id, later versions merged in place.
    profiles.setPet({.id = "123-456", .name = "Rex", .level = 3});
    // The compact pet is already held, yet this lookup is still pending: full pet profiles are
    // kept separately.
    auto profile = listen(*pendingOf([&] { host->getPetProfile(Text("123-456")); }));
    ASSERT_TRUE(wait([&] { return !profile->events.empty(); }));
    auto pet = host->getPetProfile(Text("123-456"));
    EXPECT_EQ(pet->owner(), 123);
    EXPECT_EQ(pet->level(), 3);
    auto next = std::make_shared<PetProfile>();
    next->setProfileId(Text("123-456"));
    // Level 3 becomes 4 in the object fetched above, so a holder of that pointer sees the newer
    // version.
    next->setLevel(4);
    next->setLocalStrokeCount(2);
    host->updatePetProfile(next);
    EXPECT_EQ(host->getPetProfile(Text("123-456")), pet);
    EXPECT_EQ(pet->level(), 4);
    EXPECT_EQ(pet->localStrokeCount(), 2);
}

}  // namespace
}  // namespace kalvo::profiletest
