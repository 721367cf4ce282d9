/*
 * Decides, step by step, whether the friend dialog appears at all, and turns its outcome into
 * friendship requests. initialize() either goes straight to askForOpenRequests() or waits for the
 * import flag; the service's answer then reaches openRequests(), which filters the friends and
 * calls show(). Every step that finds nothing to offer goes to end(), which deletes the context a
 * turn later, while the close button disposes directly. Both ways can meet in dispose(), so
 * disposed_ lets its body run once. The panel only raises events; the requests and the modal stack
 * are handled here.
 */
#include "module/share/FriendSyncMediator.h"

#include <algorithm>
#include <string>
#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/external/SocialNetworkUtils.h"
#include "core/mapping/Mapping.h"
#include "core/mapping/MappingChangeEvent.h"
#include "core/rpc/FireAndForgetResponder.h"
#include "domain/Log.gen.h"
#include "domain/Shared.gen.h"
#include "domain/content/DictionaryCollection.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "domain/services/ProfileService.gen.h"
#include "domain/services/Services.gen.h"
#include "module/share/FriendSyncEvent.h"
#include "module/share/FriendSyncPanel.h"
#include "module/share/Share.texts.h"
#include "platform/loop/EventLoop.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/Coerce.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

FriendSyncMediator::FriendSyncMediator() = default;

FriendSyncMediator::~FriendSyncMediator() = default;

void FriendSyncMediator::initialize() {
    panel_ = FriendSyncPanel::create();
    viewComponent_ = Value(std::static_pointer_cast<Object>(panel_));
    if (auto host = available<IUserHost>(contexts::User)) user_ = host->authUser();
    auto profile = user_ ? user_->profile() : nullptr;
    // Only a profile with exactly one session counts as a first visit; without a user or profile
    // the flag stays false and nothing is tracked.
    isFirstTime_ = profile && profile->sessionCount() == 1;
    panel_->firstVisit = isFirstTime_;
    panel_->networkAbbreviation = SocialNetworkUtils::socialNetworkInternalAbbr();
    panel_->setHost(weakSelf<FriendSyncMediator>());
    listening_.push_back(panel_->addEventListener(Text(FriendSyncPanel::CLOSE), weakly(&FriendSyncMediator::onClose)));
    listening_.push_back(
        panel_->addEventListener(Text(FriendSyncEvent::ADD_FRIENDS_CLICK), weakly(&FriendSyncMediator::onConfirm)));
    panel_->clearList();
    // Without a connected network no import comes: the end, and the promotions, need not wait.
    if (!SocialNetworkUtils::isSomeSocialNetworkConnected()) {
        end();
        return;
    }
    auto& mapping = Mapping::getInstance();
    // The flag is looked at before any listener is added: if it is already set, no further change
    // may come, and waiting for one would leave the dialog unopened.
    if (mapping.socialNetworkFriendInfosLoaded()) {
        askForOpenRequests();
        return;
    }
    // Two signals race from here: the flag turning true leads on to the dialog, the importer's
    // context going away leads to end(). Whichever handler acts resets importWait_, so the other
    // one finds nothing left to do.
    importWait_ = mapping.staticEventDispatcher().addEventListener(Text(MappingChangeEvent::PROPERTY_CHANGE),
                                                                   weakly(&FriendSyncMediator::importDone));
    // The importer deletes its context when it is done, with its flag set or after a fault.
    if (auto importer = Contexts::available(contexts::SocialNetworkFriendsLoader))
        if (auto context = importer->facade())
            importerGone_ = context->addEventListener(Text(KalvoVMEvent::CONTEXT_DELETED),
                                                      weakly(&FriendSyncMediator::importerGone));
}

void FriendSyncMediator::importerGone(platform::Event&) {
    importerGone_.reset();
    // An importer that succeeded also deletes its context, so a set flag means importDone() has
    // the matter in hand. An inactive importWait_ means the wait was already settled or dispose()
    // has run.
    if (Mapping::getInstance().socialNetworkFriendInfosLoaded() || !importWait_.active()) return;
    importWait_.reset();
    end();
}

void FriendSyncMediator::importDone(platform::Event& e) {
    auto* change = dynamic_cast<MappingChangeEvent*>(&e);
    // The dispatcher reports changes of other properties too, and this flag may also change to
    // false; only its change to true counts as a finished import.
    if (!change || change->property() != "socialNetworkFriendInfosLoaded" || !change->newValue().asBool()) return;
    importWait_.reset();
    // Dropped before going on, so that the importer's own departure, which follows a finished
    // import, cannot reach importerGone().
    importerGone_.reset();
    askForOpenRequests();
}

void FriendSyncMediator::askForOpenRequests() {
    // Without a connected network there is nobody to offer.
    if (!SocialNetworkUtils::isSomeSocialNetworkConnected()) {
        end();
        return;
    }
    // The service can be unavailable, for which the mediator ends just as it does for a failed
    // call: without the open requests it could offer people who were already asked.
    auto profiles = remote<ProfileService>();
    if (!profiles) {
        end();
        return;
    }
    profiles->getOpenFriendshipRequests(
        responder(&FriendSyncMediator::openRequests, &FriendSyncMediator::requestsFailed));
}

void FriendSyncMediator::requestsFailed(const Value&) {
    end();
}

// Builds the offer from the user's network friends, leaving out those with an open request. With
// open requests [7] and friends 7, 9 and 9 again, 7 is skipped, the first 9 is added and the
// second is dropped, so the dialog shows one row.
void FriendSyncMediator::openRequests(const Value& result) {
    std::vector<int32_t> asked;
    // The ids may come as a plain array or as a collection; any other result counts as no open
    // requests. The lambda returns its list by value, which the loop keeps alive until it is done.
    for (const Value& v : [&] {
             const Value list = resultOf(result);
             if (auto a = list.as<Array>()) return a->items();
             if (auto c = list.as<ArrayCollection>()) return ValueList(c->items());
             return ValueList{};
         }())
        asked.push_back(platform::toInt32(v));
    auto profile = user_ ? user_->profile() : nullptr;
    auto friends = profile ? profile->socialNetworkFriendInfos() : nullptr;
    auto candidates = std::make_shared<DictionaryCollection>(Text("profileId"));
    if (friends)
        for (const Value& v : friends->items()) {
            auto entry = v.as<SocialNetworkFriendInfo>();
            if (!entry || !entry->isSocialNetworkFriend() || entry->isKalvoFriend()) continue;
            const auto id = static_cast<int32_t>(entry->profileId());
            if (std::find(asked.begin(), asked.end(), id) != asked.end()) continue;
            // Only one entry per profile fits the keyed list.
            if (candidates->itemByKey(Value(id)).isObject()) continue;
            candidates->addItem(v);
        }
    // After dispose() user_ is empty, so a late answer has no candidates and leaves here, before
    // panel_ is dereferenced below.
    if (candidates->length() == 0) {
        end();
        return;
    }
    panel_->setSocialNetworkFriendInfos(candidates);
    show();
}

void FriendSyncMediator::show() {
    // A panel with a parent is already on display, and adding it again would also track the page
    // twice.
    if (!panel_ || panel_->parent()) return;
    if (isFirstTime_)
        if (auto analytics = available<IAnalytics>(contexts::Analytics))
            analytics->trackPage(
                Text("/Client/" + SocialNetworkUtils::socialNetworkInternalAbbr().str() + "_Invite/display"));
    auto gui = available<IGuiManager>(contexts::GuiManager);
    if (!gui) return;
    // At the bottom of the modal stack: it waits until every other dialog is gone.
    gui->addModalDialog(panel_, true);
    panel_->setX(static_cast<int32_t>((gui->stageWidth() - FriendSyncPanel::WIDTH) / 2));
    // The 100 taken off before halving puts the dialog 50 above the middle: a stage 915 high gives
    // (915 - 415 - 100) / 2 = 200, where the exact centre would be 250.
    panel_->setY(static_cast<int32_t>((gui->stageHeight() - FriendSyncPanel::HEIGHT - 100) / 2));
}

// The affiliate's own text wins over the one with the name. A null Text stands for the default
// greeting, so callers must pass it on rather than treat it as an error.
Text FriendSyncMediator::greeting() const {
    auto profile = user_ ? user_->profile() : nullptr;
    if (user_ && user_->affiliate() == "sorvat") {
        // A key that comes back as its own name is treated like an empty text, so that the key is
        // not sent to a friend as a greeting.
        const Text sorvat = texts::share::SelectFriendsSorvatMessage();
        // The bundle has no text for it in every language: then the user data's default greeting.
        if (sorvat.isNull() || sorvat.view().empty() || sorvat == "SelectFriendsSorvatMessage") return Text();
        return sorvat;
    }
    std::string name;
    if (auto own = profile ? profile->mySocialNetworkFriendInfo() : nullptr)
        if (auto info = own->socialNetworkInfo()) {
            const Text& first = info->socialNetworkFirstname();
            const Text& last = info->socialNetworkLastname();
            // Missing parts become empty but the space stays: "Ann" without a last name gives "Ann
            // ".
            name = (first.isNull() ? std::string() : first.str()) + " " + (last.isNull() ? std::string() : last.str());
        }
    return texts::share::SelectFriendsMessage(Value(Text(std::move(name))));
}

void FriendSyncMediator::onConfirm(platform::Event& e) {
    auto* confirm = dynamic_cast<FriendSyncEvent*>(&e);
    if (!confirm || !user_) return;
    // Built once, since the same text goes with each request of this confirmation.
    const Text text = greeting();
    if (confirm->socialNetworkInfos)
        for (const Value& v : confirm->socialNetworkInfos->items()) {
            auto entry = v.as<SocialNetworkFriendInfo>();
            if (!entry) continue;
            const auto id = static_cast<int32_t>(entry->profileId());
            // A request without a profile reaches nobody: only the record of it goes to the server.
            if (id == 0) {
                logMissingProfileId(entry->socialNetworkInfo() ? entry->socialNetworkInfo()->socialNetworkId()
                                                               : Text(""));
                continue;
            }
            user_->requestFriendship(id, text, true);
        }
    // The visit's tracking ends with the confirmation. The dialog is only taken off the modal
    // stack here; the mediator is not disposed, so its panel and listeners remain.
    isFirstTime_ = false;
    panel_->firstVisit = false;
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->removeModalDialog(panel_);
}

void FriendSyncMediator::logMissingProfileId(const Text& networkId) {
    // Through the manager's interceptable call: refused after a logout, its fault handled there.
    auto rpc = available<IRPCManager>(contexts::RPCManager);
    if (!rpc) return;
    auto record = std::make_shared<LogMessage>();
    record->setShortMessage(Text("Calling requestFriendship without profileId"));
    std::string message = "FriendSyncMediator: requestFriendship called without profileId, socialNetworkId: " +
                          (networkId.isNull() ? std::string() : networkId.str()) +
                          " caller's profileId: " + std::to_string(user_ ? user_->profileId() : 0);
    const Text& runtimeVersion = Mapping::getInstance().runtimeVersion;
    // The version is added only when one was set; "unset" is the placeholder for none.
    if (!runtimeVersion.isNull() && runtimeVersion != "unset") message += "\nruntime: " + runtimeVersion.str();
    record->setMessage(Text(message));
    record->setLogSeverity(std::make_shared<LogSeverity>(Text("Warning")));
    record->setFaultCode(Text("IllegalState.missingProfileId"));
    const Value argument(std::static_pointer_cast<Object>(record));
    // The argument list points at the local value above, which therefore has to outlive this call.
    rpc->callRemoteMethod(Text(EmailService::NAME), Text("log"), std::make_shared<FireAndForgetResponder>(),
                          {&argument, 1});
}

void FriendSyncMediator::onClose(platform::Event& e) {
    // Stopped first, because dispose() lets go of the panel that raised the event.
    e.stopPropagation();
    dispose();
}

void FriendSyncMediator::end() {
    // Never from within a call of the context's own start: its deletion waits a turn.
    loop().later(weakly(&FriendSyncMediator::endNow));
}

void FriendSyncMediator::endNow() {
    if (auto context = facade())
        context->deleteContext();
    else
        dispose();
}

void FriendSyncMediator::dispose() {
    // Once only: closing disposes, and the context's deletion may follow.
    if (disposed_) return;
    // Set before anything else, so that a second call arriving while the promotions load returns
    // at once and does not load them again.
    disposed_ = true;
    Contexts::load(PROMOTION_CONTEXT);
    // The dialog has to leave the modal stack before panel_ is reset, since the manager is told
    // which one to remove by that pointer.
    if (panel_)
        if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->removeModalDialog(panel_);
    listening_.clear();
    importWait_.reset();
    importerGone_.reset();
    panel_.reset();
    user_.reset();
}

std::optional<IAnalytics::Stub> FriendSyncMediator::analytics() const {
    return available<IAnalytics>(contexts::Analytics);
}

}  // namespace kalvo
