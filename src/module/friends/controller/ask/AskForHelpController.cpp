/*
 * Sorts the user's friends into those who can be asked now and those who cannot, lets the server
 * pick the helpful ones, and sends the request for the chosen ids. After initialize, control runs
 * through the base class, which loads the cool-downs and profiles and comes back through
 * friendsDataLoaded. That method fills online_ and unaskable_, which finishList joins once the
 * server has answered, has failed or was not needed. Answers can arrive after disposal, so each
 * answer handler checks disposed() before it touches any state.
 */
#include "module/friends/controller/ask/AskForHelpController.h"

#include <algorithm>
#include <string>

#include "callproxy/interfaces/core/Core.gen.h"
#include "domain/profile/Friends.gen.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "domain/room/RoomDescriptions.gen.h"
#include "domain/services/ProfileService.gen.h"
#include "module/friends/model/AskFriendInfo.h"
#include "platform/events/Event.h"
#include "platform/log/Log.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"

namespace kalvo {

namespace {

// Accepts the list as an Array or as an ArrayCollection; an answer of any other kind gives an
// empty vector.
std::vector<uint32_t> idsOf(const Value& answer) {
    std::vector<uint32_t> ids;
    const Value list = resultOf(answer);
    ValueList items;
    if (auto a = list.as<Array>()) items = a->items();
    if (auto c = list.as<ArrayCollection>()) items = ValueList(c->items());
    for (const Value& v : items) ids.push_back(platform::toUint32(v));
    return ids;
}

std::string faultText(const Value& fault) {
    const Text code = faultCodeOf(fault);
    const Text text = faultStringOf(fault);
    return (code.isNull() ? std::string() : code.str()) + " " + (text.isNull() ? std::string() : text.str());
}

}  // namespace

// Passes false to the base so that friends in cool-down still get their profiles loaded: they are
// shown at the end of the list rather than left out.
AskForHelpController::AskForHelpController(int32_t neededHelpsCount,
                                           std::shared_ptr<BaseRoomDescription> roomDescription, Text objectKey)
    : BaseAskController(false),
      neededHelpsCount_(neededHelpsCount),
      roomDescription_(std::move(roomDescription)),
      objectKey_(std::move(objectKey)) {}

AskForHelpController::~AskForHelpController() = default;

// The base call has to come first: it sets user_, which the friend loading that follows the
// cool-downs reads.
void AskForHelpController::initialize() {
    BaseAskController::initialize();
    loadCooldowns(CooldownType::HELP);
}

void AskForHelpController::friendsDataLoaded(const std::map<uint32_t, std::shared_ptr<IBaseProfileInfo>>& profiles) {
    online_.clear();
    unaskable_.clear();
    std::vector<std::shared_ptr<AskFriendInfo>> cooling;
    auto profile = user_ ? user_->profile() : nullptr;
    auto friends = profile ? profile->socialNetworkFriendInfos() : nullptr;
    if (friends)
        for (const Value& v : friends->items()) {
            auto entry = v.as<SocialNetworkFriendInfo>();
            if (!entry || v.as<InviteInfo>()) continue;
            const auto found = profiles.find(entry->profileId());
            // A friend whose profile could not be loaded is missing from the map and is left out
            // of the list.
            if (found == profiles.end() || !found->second) continue;
            // The cool-down is tested before the online state, so an online friend in cool-down is
            // not among the ids sent to the server and cannot come out preselected.
            if (inCooldown(entry->profileId()))
                cooling.push_back(std::make_shared<AskCooldownFriendInfo>(found->second, entry));
            else if (entry->isOnline())
                online_.push_back(std::make_shared<AskFriendInfo>(found->second, entry));
            else
                unaskable_.push_back(std::make_shared<AskFriendInfo>(found->second, entry));
        }
    unaskable_.insert(unaskable_.end(), cooling.begin(), cooling.end());
    // With nobody online, or without the service, there is nothing to wait for and the list is
    // finished at once with no helpful ids.
    auto service = online_.empty() ? nullptr : remote<ProfileService>();
    if (!service) {
        finishList({});
        return;
    }
    auto ids = std::make_shared<ArrayCollection>();
    for (const auto& info : online_) ids->addItem(Value(static_cast<double>(info->profileId())));
    service->getHelpfulFriends(
        responder(&AskForHelpController::helpfulFriends, &AskForHelpController::helpfulFriendsFailed), ids,
        neededHelpsCount_);
}

void AskForHelpController::helpfulFriends(const Value& answer) {
    if (!disposed()) finishList(idsOf(answer));
}

// A failed lookup costs only the preselection: the online friends are still listed and can be
// chosen by hand.
void AskForHelpController::helpfulFriendsFailed(const Value& fault) {
    if (disposed()) return;
    log().error("Fault at loading helpful friends to request help for HLO! fault: " + faultText(fault));
    finishList({});
}

// Within each group the order of online_ is kept, not that of the server. With online ids 5, 7, 9
// and helpful ids 9, 5 the list starts 5, 9, 7 and the selected indices are 0 and 1.
void AskForHelpController::finishList(const std::vector<uint32_t>& helpfulIds) {
    std::vector<std::shared_ptr<AskFriendInfo>> list;
    std::vector<std::shared_ptr<AskFriendInfo>> rest;
    for (const auto& info : online_) {
        info->isHelpful = std::find(helpfulIds.begin(), helpfulIds.end(), info->profileId()) != helpfulIds.end();
        info->selected = info->isHelpful;
        (info->isHelpful ? list : rest).push_back(info);
    }
    std::vector<int32_t> selected;
    // Has to run while list holds only the helpful friends; after the appends below it would
    // select everyone.
    for (std::size_t i = 0; i < list.size(); ++i) selected.push_back(static_cast<int32_t>(i));
    list.insert(list.end(), rest.begin(), rest.end());
    list.insert(list.end(), unaskable_.begin(), unaskable_.end());
    handleFriendsLoadingFinished(list, selected);
}

void AskForHelpController::askFriends(const std::vector<uint32_t>& profileIds) {
    auto service = remote<ProfileService>();
    if (!service || disposed()) return;
    auto ids = std::make_shared<ArrayCollection>();
    for (uint32_t id : profileIds) ids->addItem(Value(static_cast<double>(id)));
    const Text isrn = roomDescription_ ? roomDescription_->isrn() : Text();
    Text name = roomDescription_ ? roomDescription_->name() : Text();
    if ((name.isNull() || name.empty()) && roomDescription_) name = roomDescription_->templateName();
    service->askFriendsForHelp(responder(&AskForHelpController::asked, &AskForHelpController::askFailed), ids, isrn,
                               name, objectKey_);
}

void AskForHelpController::asked(const Value& answer) {
    if (disposed()) return;
    // The server decides who was asked: only its ids enter the cool-down.
    addFriendsToCooldown(idsOf(answer), CooldownType::HELP);
    // Dispatched last, because the listener ends this controller, and a disposed controller has no
    // cool-down proxy left to record the ids with.
    dispatch(std::make_shared<platform::Event>(Text(FRIENDS_ASKED)));
}

// Sends the same event as a successful request, so the window closes here too, but no friend
// enters the cool-down.
void AskForHelpController::askFailed(const Value& fault) {
    if (disposed()) return;
    log().error("Fault at asking friends for Helps at hlo: " + faultText(fault));
    dispatch(std::make_shared<platform::Event>(Text(FRIENDS_ASKED)));
}

}  // namespace kalvo
