/*
 * Sets up the photo booth on both sides: one function plants shop data and stored looks in the
 * test world, the other fills the friend list held by the signed-on client.
 */
#include "support/smallworld/PhotoBooth.h"

#include <memory>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "domain/profile/FriendList.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "runtime/context/Contexts.h"
#include "support/smallworld/AvatarShop.h"
#include "support/smallworld/SmallWorld.h"

namespace kalvo::testing {

void PhotoBooth::plant(TestWorld& world, SmallWorld& small) {
    AvatarShop::plant(world, small);
    AvatarShop::plantLook(world, small, SmallWorld::kBobbaId, {"av-shirt-print"});
    AvatarShop::plantLook(world, small, SmallWorld::kCettaId, {"av-shirt-small"});
}

// Each call makes new entries and does not look for friends already listed, so a second call adds
// the four people again; only the invitation entry is checked first.
void PhotoBooth::putFriendList() {
    auto profile = Contexts::get(contexts::User)->as<IUserHost>().authUser()->profile();
    auto add = [&](const std::shared_ptr<SocialNetworkFriendInfo>& entry) {
        profile->socialNetworkFriendInfos()->addItem(Value(std::static_pointer_cast<Object>(entry)));
    };
    for (const auto& [id, level] :
         {std::pair{SmallWorld::kBobbaId, kBobbaLevel}, std::pair{SmallWorld::kAliceId, kAliceLevel},
          std::pair{SmallWorld::kCettaId, kCettaLevel}}) {
        auto entry = std::make_shared<SocialNetworkFriendInfo>();
        entry->setProfileId(id);
        entry->setLevel(level);
        entry->setIsKalvoFriend(true);
        // True for Bobba and Alice, false for Cetta, so the list holds both online and offline
        // friends.
        entry->setIsOnline(id != SmallWorld::kCettaId);
        add(entry);
    }
    auto contact = std::make_shared<SocialNetworkFriendInfo>();
    contact->setProfileId(kContactId);
    // Above the levels of the three friends (12, 30 and 5), so the contact has the highest level
    // of the entries added here.
    contact->setLevel(99);
    contact->setIsSocialNetworkFriend(true);
    contact->setIsKalvoFriend(false);
    add(contact);
    // The sign-on puts the invitation entry in; a list without one gets it here.
    for (const Value& v : profile->socialNetworkFriendInfos()->items())
        if (v.as<InviteInfo>()) return;
    // Reached only when the loop found no invitation, which keeps the list at one.
    add(FriendList::makeInviteEntry());
}

}  // namespace kalvo::testing
