/*
 * Makes each proxy's data and descriptor in initialize and lets go of them in dispose. Outside
 * that span both getters return null, so callers must read them in between.
 */
#include "module/userStreamBar/model/MatchesDataProxy.h"

#include "module/userStreamBar/model/MatchesData.h"
#include "module/userStreamBar/model/UserStreamBarSubViewDescriptor.h"

namespace kalvo {

MatchesDataProxy::MatchesDataProxy() = default;
MatchesDataProxy::~MatchesDataProxy() = default;

void MatchesDataProxy::initialize() {
    description_ = std::make_shared<UserStreamBarSubViewDescriptorMutable>();
    // The friends' descriptor below is given no count and stays at 0.
    description_->setDefaultItemCount(10);
    data_ = std::make_shared<MatchesDataMutable>();
}

void MatchesDataProxy::dispose() {
    description_.reset();
    data_.reset();
}

FriendListDataProxy::FriendListDataProxy() = default;
FriendListDataProxy::~FriendListDataProxy() = default;

void FriendListDataProxy::initialize() {
    data_ = std::make_shared<FriendListDataMutable>();
    description_ = std::make_shared<UserStreamBarSubViewDescriptorMutable>();
}

void FriendListDataProxy::dispose() {
    description_.reset();
    data_.reset();
}

}  // namespace kalvo
