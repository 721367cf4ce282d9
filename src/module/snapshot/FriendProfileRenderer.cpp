#include "module/snapshot/FriendProfileRenderer.h"

#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "module/snapshot/SnapshotMediator.h"
#include "runtime/events/KalvoVMEvent.h"

namespace kalvo::snapshot {

FriendProfileRenderer::FriendProfileRenderer() {
    enableOpenProfile = true;
}

void FriendProfileRenderer::setData(const Value& item) {
    friendData_ = item;
    // An entry of the friend list is shown by its profile id: one batched lookup per frame.
    if (auto entry = item.as<SocialNetworkFriendInfo>())
        return BaseProfileRendererWithLevel::setData(Value(static_cast<double>(entry->profileId())));
    BaseProfileRendererWithLevel::setData(item);
}

void FriendProfileRenderer::openProfile(platform::Event&) {
    if (!profileInfo()) return;
    dispatchEvent(std::make_shared<KalvoVMDataEvent>(
        Text(SnapshotMediator::ADD_THAT_FRIEND), Value(std::dynamic_pointer_cast<Object>(profileInfo())), true, true));
}

}  // namespace kalvo::snapshot
