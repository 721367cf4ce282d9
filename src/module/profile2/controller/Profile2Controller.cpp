/*
 * Opens profile windows, keeps the private chat lists behind them and fetches badges.
 * showProfile() gives each profile one window context, and either brings it forward or creates it
 * with a ProfileProxy2 carrying the opening choices and the chat list. An incoming message runs
 * through receivePrivateChatMessage() and nameAndDeliver() to deliver(), which stores it and
 * informs the alert context, the world bus and an open window. Lists and history states are kept
 * per profile id and outlive a window. initialize() has to run first, as it supplies the user that
 * the own-profile and privilege checks need.
 */
#include "module/profile2/controller/Profile2Controller.h"

#include <algorithm>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/emergency/ClientCloseDispatcher.h"
#include "core/profile/UserProfileData.h"
#include "core/rpc/MessageHandlerDescriptor.h"
#include "core/utils/ProfileOpeningOptions.h"
#include "core/utils/TimeUtils.h"
#include "domain/Messages.gen.h"
#include "domain/Shared.gen.h"
#include "domain/profile/Badge.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/profile/ProfileInfo.gen.h"
#include "domain/room/Geometry.gen.h"
#include "domain/services/ProfileService.gen.h"
#include "module/profile2/model/ProfileProxy2.h"
#include "platform/log/Swallow.h"
#include "platform/remoting/AbstractMessage.h"
#include "platform/remoting/MessageEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "platform/value/Pending.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

namespace {

bool contains(const std::shared_ptr<ArrayCollection>& list, int32_t profileId) {
    if (!list) return false;
    const Value id(profileId);
    return std::any_of(list->items().begin(), list->items().end(), [&](const Value& v) { return strictEquals(v, id); });
}

// Ordering for both the sort and the search below. A badge against a non-badge gives true, the
// reverse gives false, and two non-badges give false both ways, so they tie and stable_sort leaves
// them in their order.
bool badgeBefore(const Value& a, const Value& b) {
    auto x = a.as<DetailedBadge>();
    auto y = b.as<DetailedBadge>();
    // Items that are no badges go last, in list order.
    if (!x || !y) return x && !y;
    return MyProfileInfoImpl::compareAchievedBadges(*x, *y) < 0;
}

// Another user's achieved badges: kept in the badge order, also for items added later.
class OrderedBadges final : public ArrayCollection {
public:
    explicit OrderedBadges(ValueList items) : ArrayCollection(sorted(std::move(items))) {}
    void addItem(Value v) override { ArrayCollection::addItemAt(v, placeOf(v)); }
    // The requested index is ignored, since honouring it could break the order that the binary
    // search in placeOf() relies on. The call names ArrayCollection explicitly, because an
    // unqualified one would enter this override again without end.
    void addItemAt(Value v, std::size_t) override { ArrayCollection::addItemAt(v, placeOf(v)); }

private:
    static ValueList sorted(ValueList items) {
        std::stable_sort(items.begin(), items.end(), badgeBefore);
        return items;
    }
    std::size_t placeOf(const Value& v) const {
        // upper_bound puts a new badge behind those of equal rank: in a list ranked 1, 2, 2, 3
        // another 2 lands at index 3.
        const auto& list = items();
        return static_cast<std::size_t>(std::upper_bound(list.begin(), list.end(), v, badgeBefore) - list.begin());
    }
};

// Accepts a service result as an ArrayCollection or as an Array; anything else, null included,
// yields an empty list instead of an error.
ValueList itemsOf(const Value& result) {
    if (auto list = result.as<ArrayCollection>()) return list->items();
    if (auto array = result.as<Array>()) return array->items();
    return {};
}

}  // namespace

Profile2Controller::Profile2Controller() = default;
Profile2Controller::~Profile2Controller() = default;

// --- start and end

void Profile2Controller::clientClosed() {
    if (auto own = facade()) own->removeMediator(Text(NAME));
}

void Profile2Controller::initialize() {
    // Has to come before openLaunchProfile(), which needs the user to turn id 0 into the own
    // profile.
    if (auto users = available<IUserHost>(contexts::User)) authUser_ = users->authUser();
    clientClose_ = ClientCloseDispatcher::getInstance().addEventListener(Text(ClientCloseDispatcher::CLOSE),
                                                                         weakly(&Profile2Controller::clientClosed));
    if (auto bus = Contexts::available(contexts::WorldBus); bus && facade())
        bus->as<IBus>().registerInterest(Text("showProfile"), facade()->getContext());
    openLaunchProfile();
    // Kept as a member because dispose() hands the same object to removeUserHandlers().
    handlerMap_ = makeObject();
    auto fn = std::make_shared<Function>(
        [handler = weakly(&Profile2Controller::privateChatMessageHandler)](Args args) mutable -> Value {
            handler(args.empty() ? Value() : args[0]);
            return Value();
        },
        Text(PRIVATE_CHAT_TYPE));
    handlerMap_->set(Text(PRIVATE_CHAT_TYPE), Value(std::make_shared<MessageHandlerDescriptor>(fn)));
    if (auto rpc = Contexts::available(contexts::RPCManager))
        rpc->as<IMessagingManager>().addUserHandlers(handlerMap_, true);
}

void Profile2Controller::dispose() {
    // Set first, so that replies still under way, such as a sender's name or the alert context,
    // find the flag and stop.
    disposed_ = true;
    if (auto rpc = Contexts::available(contexts::RPCManager); rpc && handlerMap_)
        rpc->as<IMessagingManager>().removeUserHandlers(handlerMap_, true);
    handlerMap_.reset();
    clientClose_.reset();
    if (auto bus = Contexts::available(contexts::WorldBus); bus && facade())
        bus->as<IBus>().unregisterInterest(Text("showProfile"), facade()->getContext());
    authUser_.reset();
}

void Profile2Controller::openLaunchProfile() {
    auto context = facade();
    const Text launch = context ? context->getParameter(Text("viewProfile")) : Text();
    if (launch.isNull()) return;
    // The leading digits; none gives 0, the own profile.
    const std::string text = launch.str();
    // At most nine digits are taken, so the largest value is 999999999 and std::stoi cannot
    // overflow an int32_t. For example "123abc" gives 123.
    std::size_t digits = 0;
    while (digits < text.size() && digits < 9 && text[digits] >= '0' && text[digits] <= '9') ++digits;
    const int32_t id = digits == 0 ? 0 : std::stoi(text.substr(0, digits));
    // This runs inside initialize(), so an exception that escaped would skip the registration of
    // the chat handler that follows there.
    try {
        showProfile(id, Text(), nullptr, Text(), Value());
    } catch (...) {
        platform::swallow(log(), "a profile named at launch that cannot open leaves the start as it is");
    }
}

// --- opening

Text Profile2Controller::windowContextName(int32_t profileId) const {
    // The name is the key for "is this profile's window open", used by showProfile() and deliver()
    // alike, so both must build it here. Profile 42 gives the context's URI followed by
    // "::profile42".
    auto context = facade();
    const std::string uri = context ? context->getContextUri().str() : std::string("com.kalvo.profile.controller");
    return Text(uri + "::profile" + std::to_string(profileId));
}

int32_t Profile2Controller::ownProfileId() const {
    return authUser_ ? authUser_->profileId() : 0;
}

std::shared_ptr<ArrayCollection> Profile2Controller::privateChatMessages(int32_t profileId) {
    // Creates the list on first use, so callers never get null. The history state is made along
    // with it; emplace() leaves a state alone that chatHistoryState() has already stored for this
    // id.
    auto& list = chatLists_[profileId];
    if (!list) {
        list = std::make_shared<ArrayCollection>();
        historyStates_.emplace(profileId, CHAT_HISTORY_REQUIRED);
    }
    return list;
}

void Profile2Controller::showProfile(int32_t profileId, Text nickname, std::shared_ptr<P2D> position,
                                     Text openingOption, Value optionData) {
    auto context = facade();
    if (!context) return;
    // Resolved before the context name is built, so that 0 and the user's own id lead to the same
    // window.
    if (profileId == 0) profileId = ownProfileId();
    // Moderation options need their right, for open windows too.
    const std::string_view option = openingOption.isNull() ? std::string_view() : openingOption.view();
    if ((option == ProfileOpeningOptions::OPEN_TO_MUTE && !(authUser_ && authUser_->hasPrivilege(Text("MUTE")))) ||
        (option == ProfileOpeningOptions::OPEN_TO_KICK && !(authUser_ && authUser_->hasPrivilege(Text("KICK"))))) {
        // Only the option is dropped, and the profile still opens. Having no signed-in user counts
        // as lacking the right.
        openingOption = Text();
    }
    const Text name = windowContextName(profileId);
    // An existing window is reused: it receives the option and its data, and no second model or
    // context is made.
    if (Contexts::has(name.view())) {
        Contexts::get(name.view())->as<IProfile2>().maximizeWindow(openingOption, optionData);
        return;
    }
    auto model = std::make_shared<ProfileProxy2>();
    model->nickName = nickname;
    model->profileId = profileId;
    // Read anew because openingOption may have been replaced above, which would leave the earlier
    // view pointing at text that is gone.
    const std::string_view chosen = openingOption.isNull() ? std::string_view() : openingOption.view();
    // For the moderation options the mere presence of data selects the reverse action:
    // OPEN_TO_MUTE without data gives "mute", with any value, even false, "unmute". Kick works the
    // same way.
    const bool set = !optionData.isUndefined() && !optionData.isNull();
    if (chosen == ProfileOpeningOptions::OPEN_PRIVATE_CHAT)
        model->showChat = true;
    else if (chosen == ProfileOpeningOptions::OPEN_FRIENDSHIP_DIALOG)
        model->showFriendshipDialog = true;
    else if (chosen == ProfileOpeningOptions::OPEN_FRIENDS_TAB)
        model->openFriendsTab = true;
    else if (chosen == ProfileOpeningOptions::OPEN_GAME_REQUEST)
        model->showGameRequestId = set ? platform::coerceText(optionData) : Text();
    else if (chosen == ProfileOpeningOptions::OPEN_PHOTOS) {
        model->photoToAdd = optionData;
        model->showPhotos = true;
    } else if (chosen == ProfileOpeningOptions::OPEN_TO_MUTE)
        model->showAdminDialog = Text(set ? "unmute" : "mute");
    else if (chosen == ProfileOpeningOptions::OPEN_TO_KICK)
        model->showAdminDialog = Text(set ? "unkick" : "kick");
    if (profileId == ownProfileId()) {
        if (auto topBar = Contexts::available(contexts::TopBar)) topBar->as<ITopBar>().openOwnProfile();
        model->showSettings = chosen == ProfileOpeningOptions::OPEN_SETTINGS;
    }
    // A position given by the caller wins. Otherwise the avatar's cached one is cloned, so the
    // model does not share a point with the cache; if there is none, the position stays null.
    if (!position) {
        if (auto cache = available<IProfileHost>(contexts::ProfileManager))
            if (auto bundle = cache->getUserProfileData(profileId, nullptr))
                if (const auto& at = bundle->avatarScreenPosition()) position = at->clone();
    }
    model->currentp2D = std::move(position);
    // The order matters: privateChatMessages() also creates the history state for a new id, and
    // reading historyStates_ first would insert a plain 0 instead of CHAT_HISTORY_REQUIRED. The
    // model shares the list itself, so lines that deliver() adds to it show up in the window.
    model->chatMessages = privateChatMessages(profileId);
    model->chatHistory = historyStates_[profileId];
    context->createContext(name, Text(contexts::ProfileWindow), {model});
}

// --- private chat

void Profile2Controller::privateChatMessageHandler(const Value& event) {
    auto received = event.as<platform::MessageEvent>();
    if (received && received->message) receivePrivateChatMessage(received->message);
}

bool Profile2Controller::isBlacklisted(int32_t profileId) const {
    // As long as there is no user or no own profile, nobody counts as blacklisted.
    auto own = authUser_ ? authUser_->profile() : nullptr;
    return own && contains(own->blacklistedProfileIds(), profileId);
}

void Profile2Controller::receivePrivateChatMessage(std::shared_ptr<platform::AbstractMessage> message) {
    auto body = message ? message->body.as<PrivateChatMessage>() : nullptr;
    if (!body || isBlacklisted(body->senderId())) return;
    // The time of arrival replaces the sender's, so received lines carry this client's clock.
    body->setTimestamp(TimeUtils::currentTime()->time());
    // Called for its side effect: list and history state exist from here on, even if finding the
    // sender's name takes a while.
    privateChatMessages(body->senderId());
    nameAndDeliver(body);
}

void Profile2Controller::nameAndDeliver(std::shared_ptr<PrivateChatMessage> message) {
    // Checked on each run, since this method is also its own retry and may be called again after
    // dispose().
    if (disposed_) return;
    auto cache = available<IProfileHost>(contexts::ProfileManager);
    if (!cache) {
        message->setSender(Text("unknown"));
        deliver(message);
        return;
    }
    const int32_t sender = message->senderId();
    // Passes this method as the retry and, for a failure, a callback that delivers under the name
    // "unknown", so a message is not lost for want of a name. deliver() stands last in the read,
    // after the profile lookups, so an attempt that breaks off in those has not yet added the line
    // and a rerun does not add it twice.
    readOrRetry(
        [&] {
            auto base = cache->getBaseProfileInfo(sender, false, false);
            if (auto bundle = cache->getUserProfileData(sender, nullptr)) bundle->setIsPrivateChatAllowed(true);
            message->setSender(base ? base->name() : Text("unknown"));
            deliver(message);
        },
        weakly(&Profile2Controller::nameAndDeliver, message),
        platform::weakly(weakSelf<Profile2Controller>(), [message](Profile2Controller* self, const Value&) {
            if (self->disposed_) return;
            message->setSender(Text("unknown"));
            self->deliver(message);
        }));
}

void Profile2Controller::deliver(const std::shared_ptr<PrivateChatMessage>& message) {
    const int32_t sender = message->senderId();
    // Fetched by id instead of being passed along, because resetPrivateChatMessages() may have
    // exchanged the list while the name was being looked up.
    auto list = privateChatMessages(sender);
    const Value item(std::static_pointer_cast<Object>(message));
    // A placeholder at the end stands for this very line.
    if (list->length() > 0 && list->items().back().as<ProtoMessage>())
        list->setItemAt(item, list->length() - 1);
    else
        list->addItem(item);
    if (message->isFirstMessage()) {
        auto started = std::make_shared<ConversationStartedNotification>();
        started->setProfileId(sender);
        toAlert(started, false, sender);
    }
    // The pending mark is only wanted while no window shows the line. A first message from a
    // sender without a window thus sends two envelopes, the conversation notice without the mark
    // and the message with it; with a window open only the notice goes out.
    const Text window = windowContextName(sender);
    if (!Contexts::has(window.view())) toAlert(message, true, sender);
    if (auto bus = Contexts::available(contexts::WorldBus))
        bus->as<IChat>().addChatBubble(message->message(), Text("Avatar"), Text(std::to_string(sender)),
                                       ChatBubbleType::PRIVATE);
    if (auto proxy = Contexts::available(window.view())) {
        const Value args[] = {Value(message->message())};
        proxy->as<IProfile2>().privateChatMessageReceived(Args(args, 1));
    }
}

void Profile2Controller::toAlert(std::shared_ptr<Object> content, bool markPending, int32_t sender) {
    // The callback is handed to resolve() before load() is called, and holds the controller
    // weakly, so waiting for the alert context does not keep the controller alive. The content is
    // captured by shared pointer and lasts until then.
    auto weak = weakSelf<Profile2Controller>();
    Contexts::resolve({Text(contexts::Alert)},
                      platform::weakly(weak, [content, markPending, sender](Profile2Controller* self,
                                                                            const std::vector<Value>& proxies) {
                          if (self->disposed_ || proxies.empty()) return;
                          auto alert = proxies.front().as<CallProxy>();
                          if (!alert) return;
                          IMessagingPostOffice::Stub office(alert);
                          office.addNotificationEnvelope(
                              office.createNotificationEnvelope(std::dynamic_pointer_cast<IMessage>(content)));
                          if (!markPending) return;
                          if (auto cache = self->available<IProfileHost>(contexts::ProfileManager))
                              if (auto bundle = cache->getUserProfileData(sender, nullptr))
                                  bundle->setPrivateChatMessagePending(true);
                      }));
    Contexts::load(contexts::Alert);
}

void Profile2Controller::resetPrivateChatMessages(std::shared_ptr<ArrayCollection> messages, double profileId) {
    const auto id = static_cast<int32_t>(profileId);
    // Makes sure that a history state exists for this id before the list is exchanged. A null
    // argument keeps the current list, so the stored pointer never becomes null.
    privateChatMessages(id);
    if (messages) chatLists_[id] = std::move(messages);
}

void Profile2Controller::chatHistoryState(double profileId, int32_t state) {
    // The state reaches a window only through the model, so a value stored here is seen by the
    // next window that showProfile() creates. The id arrives as a double and has to fit an
    // int32_t.
    historyStates_[static_cast<int32_t>(profileId)] = state;
}

// --- badges

void Profile2Controller::retrieveBadgesFromServer(int32_t profileId) {
    // One request per profile at a time. The lock is taken only after the other checks have
    // passed, so an early return leaves none behind, and both the result and the failure handler
    // release it.
    if (badgeLocks_.contains(profileId)) return;
    auto service = remote<ProfileService>();
    if (!service) return;
    if (profileId == ownProfileId()) {
        auto own = authUser_ ? authUser_->profile() : nullptr;
        // Own badges are fetched once: a collection that is already there ends the call.
        if (!own || own->openBadges()) return;
        badgeLocks_.insert(profileId);
        service->getBadges(
            responder(&Profile2Controller::ownBadgesArrived, &Profile2Controller::badgesFailed, profileId));
        return;
    }
    auto cache = available<IProfileHost>(contexts::ProfileManager);
    // Another user's badges are stored in the cached profile info, so without that info there
    // would be nowhere to put the answer.
    if (!cache || !cache->hasExternalProfileInfo(profileId)) return;
    badgeLocks_.insert(profileId);
    service->getAchievedBadges(
        responder(&Profile2Controller::badgesArrived, &Profile2Controller::badgesFailed, profileId), profileId);
}

void Profile2Controller::ownBadgesArrived(int32_t profileId, const Value& event) {
    badgeLocks_.erase(profileId);
    auto own = authUser_ ? authUser_->profile() : nullptr;
    if (!own) return;
    if (auto list = platform::resultOf(event).as<ArrayCollection>())
        own->setOpenBadges(list);
    else
        own->setOpenBadges(std::make_shared<ArrayCollection>(itemsOf(platform::resultOf(event))));
}

void Profile2Controller::badgesArrived(int32_t profileId, const Value& event) {
    badgeLocks_.erase(profileId);
    auto cache = available<IProfileHost>(contexts::ProfileManager);
    // Asked again because the cached info may have gone while the request was under way; the
    // answer is then dropped.
    if (!cache || !cache->hasExternalProfileInfo(profileId)) return;
    // The retry passed here is empty, so unlike in nameAndDeliver() there is nothing to run again.
    readOrRetry(
        [&] {
            if (auto full = cache->getExternalProfileInfo(profileId, false, false))
                full->setAchievedBadges(std::make_shared<OrderedBadges>(itemsOf(platform::resultOf(event))));
        },
        Responder::Fn());
}

void Profile2Controller::badgesFailed(int32_t profileId) {
    // Releasing the lock lets a later call ask again; nothing is repeated from here.
    badgeLocks_.erase(profileId);
}

void Profile2Controller::incrementBadge(Text badge) {
    // Both callbacks are empty, so the caller learns neither of success nor of failure, and
    // without a service the call does nothing.
    if (auto service = remote<ProfileService>())
        service->incrementBadge(makeResponder([](const Value&) {}, [](const Value&) {}), badge);
}

}  // namespace kalvo
