// The help purchase of the top bar and the help suggestions of HLOManager.

#include <algorithm>
#include <string>
#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/features/FeatureHost.h"
#include "domain/Messages.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/InteractiveObjects.gen.h"
#include "domain/content/NotificationEnvelopes.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "domain/services/ShopService.gen.h"
#include "module/world2/hlo/HloServices.h"
#include "module/world2/hlo/controller/HLOAdditionalIconMediator.h"
#include "module/world2/hlo/controller/HLOManager.h"
#include "module/world2/hlo/view/HLOAquireHelpDialog.h"
#include "platform/log/Log.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/ui/containers/Panel.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/ClassObject.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Pending.h"
#include "platform/value/Responder.h"
#include "platform/value/Runtime.h"
#include "platform/value/VectorObject.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/mvc/IContextFacade.h"
#include "runtime/mvc/IProxy.h"
#include "texts/Shared.texts.h"

namespace kalvo {

namespace {

// Sells help items through a dialog and points arrows at room items for which help was suggested.
// For a purchase, aquireHelp creates the dialog unseen, fillHelpDialog shows it once both product
// lists are loaded, and purchaseHelpProducts closes it and sends the chosen SKUs to the shop. For
// suggestions, object keys gather per room until checkSuggestedHloHelp compares them with the
// room's items, adds the arrows and clears the list, which also marks the matching notes read.
// Late callbacks hold dialogs and items weakly, so an answer for something already gone does
// nothing.
constexpr std::string_view kNoCredit = "IllegalState.InsufficientCredit";

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.world2.HLOManager");
}

// Null means either that the object is no IProxy or that it has no facade yet;
// checkSuggestedHloHelp treats both as not ready.
std::shared_ptr<IContextFacade> itemContext(const World2PersistableObject& object) {
    auto* model = dynamic_cast<const IProxy*>(&object);
    return model ? const_cast<IProxy*>(model)->facade() : nullptr;
}

bool inHelp(const World2PersistableObject& object) {
    return HLOManager::stateOf(object) == HLOState::HELP_VALUE;
}

std::shared_ptr<platform::IFlexDisplayObject> modal(const std::shared_ptr<HLOAquireHelpDialog>& dialog) {
    return std::static_pointer_cast<platform::IFlexDisplayObject>(dialog);
}

// A missing event, fault or code gives an empty string, which equals no known code, so the caller
// falls through to its general error.
std::string faultCode(const Value& info) {
    auto event = info.as<FaultEvent>();
    return event && event->fault && !event->fault->faultCode.isNull() ? event->fault->faultCode.str() : std::string();
}

// The result tells the caller whether billing was requested; false, with the feature off, lets it
// show an error instead.
bool showBillingScreen() {
    if (!features::on(features::billing)) return false;
    Contexts::resolve({Text(contexts::Billing)}, [](const std::vector<Value>& proxies) {
        if (auto billing = proxies.empty() ? nullptr : proxies[0].as<CallProxy>())
            billing->as<IBilling>().showBillingScreen();
    });
    return true;
}

// The help dialog is gone when this is shown (a refused purchase, products that did not load):
// the failure would otherwise pass unnoticed.
void showServerError() {
    if (auto errors = Contexts::available(contexts::ErrorManager))
        errors->as<IErrorManager>().showErrorText(ErrorLevel::WARNING, texts::toolbar::generalServerError(Text("")));
}

}  // namespace

// --- the help dialog

void HLOManager::aquireHelp(uint32_t amount) {
    // The member is set from creation on, not from display, so a second call while the products
    // are loading is ignored too.
    if (helpDialog_) return;
    if (auto analytics = Contexts::available(contexts::Analytics))
        analytics->as<IAnalytics>().trackPage(Text(ACQUIRE_HELP_PAGE));
    auto dialog = std::make_shared<HLOAquireHelpDialog>(amount);
    // Stored before the resolve below, because fillHelpDialog accepts only the dialog that equals
    // this member.
    helpDialog_ = dialog;
    helpDialogBuy_ = dialog->addEventListener(Text(BuyEvent::BUY_SKUS), weakly(&HLOManager::helpDialogBuy));
    helpDialogClose_ =
        dialog->addEventListener(Text(platform::TitleWindow::CLOSE), weakly(&HLOManager::closeHelpDialog));
    Contexts::resolve({Text(contexts::HelpProductCache)},
                      weakly(&HLOManager::refillHelpDialog, std::weak_ptr<HLOAquireHelpDialog>(dialog)),
                      weakly(&HLOManager::helpProductsFailed, std::weak_ptr<HLOAquireHelpDialog>(dialog)));
}

void HLOManager::helpDialogBuy(Event& e) {
    if (auto* buy = dynamic_cast<BuyEvent*>(&e)) purchaseHelpProducts(buy->skus);
}

void HLOManager::refillHelpDialog(const std::weak_ptr<HLOAquireHelpDialog>& asked) {
    if (auto dialog = asked.lock()) fillHelpDialog(dialog);
}

// An expired dialog locks to null, which would equal an empty helpDialog_; the separate test for
// an empty member keeps that from counting as a match and showing an error for a dialog already
// closed.
void HLOManager::helpProductsFailed(const std::weak_ptr<HLOAquireHelpDialog>& asked) {
    // Products that cannot load leave nothing to buy: the unshown dialog is dropped, so the next
    // call starts anew, and the user hears why nothing opened.
    if (!helpDialog_ || helpDialog_ != asked.lock()) return;
    closeHelpDialog();
    showServerError();
}

void HLOManager::fillHelpDialog(const std::shared_ptr<HLOAquireHelpDialog>& dialog) {
    // Only the dialog still open is filled; a closed one is forgotten.
    if (!registered_ || helpDialog_ != dialog) return;
    auto cache = Contexts::available(contexts::HelpProductCache);
    if (!cache) return;
    std::shared_ptr<ArrayCollection> bundles, extensions;
    // Both lists are read in one step. If the second is still pending, the first is read again on
    // the retry, so the dialog never gets one list without the other.
    const bool loaded = readOrRetry(
        [&] {
            auto products = cache->as<IHelpProductCacheController>();
            bundles = products.getProductsByType2(ProductType2::HELP_BUNDLE);
            extensions = products.getProductsByType2(ProductType2::MAXHELP_EXTENSION);
        },
        responder(&HLOManager::refillHelpDialog, &HLOManager::helpProductsFailed,
                  std::weak_ptr<HLOAquireHelpDialog>(dialog)));
    if (!loaded) return;
    dialog->setHelpBundleProducts(bundles);
    dialog->setMaxhelpExtensionProducts(extensions);
    // The dialog first becomes visible here, with both lists already set.
    if (auto gui = Contexts::available(contexts::GuiManager)) gui->as<IGuiManager>().addModalDialog(modal(dialog));
}

void HLOManager::closeHelpDialog() {
    // Taken out of the member before anything else, so a repeated close finds nothing to do and
    // aquireHelp can open a new dialog.
    auto dialog = std::move(helpDialog_);
    helpDialog_ = nullptr;
    helpDialogBuy_.reset();
    helpDialogClose_.reset();
    if (!dialog) return;
    if (auto gui = Contexts::available(contexts::GuiManager)) gui->as<IGuiManager>().removeModalDialog(modal(dialog));
}

void HLOManager::purchaseHelpProducts(const std::vector<Text>& skus) {
    // Closed before the shop answers, so the handlers below cannot report inside the dialog and
    // use billing or the error manager.
    closeHelpDialog();
    auto shop = remote<ShopService>();
    if (!shop) return;
    // The same array goes to the shop and to the success handler, so the profile manager is told
    // of exactly the SKUs that were sent.
    auto list = std::make_shared<Array>();
    for (const auto& sku : skus) list->push(Value(sku));
    // Neither handler captures the manager, so the answer is still processed if the manager has
    // gone by then.
    shop->purchaseHelpProducts(makeResponder(
                                   [list](const Value&) {
                                       if (auto profiles = Contexts::available(contexts::ProfileManager))
                                           profiles->as<IProfileHost>().productsBought(list);
                                   },
                                   [](const Value& info) {
                                       // Too little credit leads to billing; when billing is
                                       // switched off the condition fails and the user sees the
                                       // server error, like for any other fault.
                                       if (faultCode(info) == kNoCredit && showBillingScreen()) return;
                                       showServerError();
                                   }),
                               list);
}

// --- help suggestions

const std::vector<Text>* HLOManager::suggestedHelpAt(const Text& roomId) const {
    // The pointer leads into the map and is valid only until the room's entry is erased, so don't
    // keep it across clearSuggestedHloHelp.
    auto it = suggestedHelpAtHlo_.find(roomId.str());
    return it == suggestedHelpAtHlo_.end() ? nullptr : &it->second;
}

void HLOManager::pendingSuggestedHloHelp(Text roomId, Text objectKey) {
    // The first key creates the room's list. Duplicates are kept and do no harm, since the list is
    // only searched for membership.
    suggestedHelpAtHlo_[roomId.str()].push_back(objectKey);
}

void HLOManager::clearSuggestedHloHelp(Text roomId) {
    auto it = suggestedHelpAtHlo_.find(roomId.str());
    // Without a list the room's notes are left as they are, unread ones included.
    if (it == suggestedHelpAtHlo_.end()) return;
    suggestedHelpAtHlo_.erase(it);
    // The retry entry goes together with the list it would have checked.
    suggestionRetries_.erase(roomId.str());
    markHelpNotesRead(roomId);
}

void HLOManager::markHelpNotesRead(const Text& roomId) {
    // The room id is captured by copy, as the callback may run after the caller's reference has
    // ended.
    Contexts::resolve({Text(contexts::Alert)}, [roomId](const std::vector<Value>& proxies) {
        auto alert = proxies.empty() ? nullptr : proxies[0].as<CallProxy>();
        if (!alert) return;
        auto postOffice = alert->as<IMessagingPostOffice>();
        auto envelopes = postOffice.getNotificationEnvelopeForMessageType(
            std::make_shared<ClassObject>(AskForHelpMessage::classInfoStatic()));
        std::vector<Text> keys;
        for (const Value& item : envelopes ? envelopes->items() : ValueList()) {
            auto envelope = item.as<NotificationEnvelope>();
            auto note = envelope ? envelope->content().as<AskForHelpMessage>() : nullptr;
            // Picks only unread notes of this room; envelopes with another kind of content have
            // already become null.
            if (note && !envelope->isRead() && note->isrn() == roomId) keys.push_back(envelope->key());
        }
        // Marked after the walk: a mark may change the lists.
        for (const auto& key : keys) postOffice.markNotificationEnvelopeRead(key, true);
    });
}

void HLOManager::retrySuggestedHloHelp(const Text& roomId, const std::vector<std::weak_ptr<Object>>& held) {
    if (!registered_) return;
    ValueList again;
    for (const auto& w : held) {
        auto o = w.lock();
        // One vanished item is enough to stop retrying. The suggestions themselves stay in the map
        // for a later check of the room.
        if (!o) return;
        again.push_back(Value(o));
    }
    auto list = std::make_shared<VectorObject>(Text("World2PersistableObject"), again);
    list->setElementClass(&World2PersistableObject::classInfoStatic());
    // Goes through the full check again, which sets another timer if an item still lacks its
    // context.
    checkSuggestedHloHelp(roomId, list);
}

// Works in two passes so that a room is handled as a whole. With three items of which the second
// has no context, no arrow appears at all and everything is looked at again after 1000 ms; only
// when the first pass succeeds does the second add arrows.
void HLOManager::checkSuggestedHloHelp(Text roomId, std::shared_ptr<VectorObject> objects) {
    const auto* keys = suggestedHelpAt(roomId);
    if (!keys) return;
    // A null list counts as an empty room: both loops are skipped and the suggestions are cleared
    // at the end.
    const ValueList items = objects ? objects->items() : ValueList();
    for (const Value& item : items) {
        auto object = item.as<World2PersistableObject>();
        if (object && !itemContext(*object)) {
            // Looked at again once every item has its context. The items are held weakly: a room
            // that went meanwhile ends the retries.
            std::vector<std::weak_ptr<Object>> held;
            for (const Value& v : items)
                if (v.isObject()) held.push_back(v.asObject());
            // Keyed by room, so a new timer replaces the room's previous one and they do not pile
            // up.
            suggestionRetries_[roomId.str()] =
                loop().setTimeout(SUGGESTION_RETRY_MS, weakly(&HLOManager::retrySuggestedHloHelp, roomId, held));
            return;
        }
    }
    // Copied: registering a mediator may run code that changes the suggestions.
    const std::vector<Text> suggested = *keys;
    for (const Value& item : items) {
        auto object = item.as<World2PersistableObject>();
        if (!object) continue;
        const Text key = createObjectKey(*object);
        // The item must have been suggested and still be in the help state; one that has left that
        // state gets no arrow.
        if (std::find(suggested.begin(), suggested.end(), key) == suggested.end() || !inHelp(*object)) continue;
        // Used without a null check because the first pass returned early if an item had no
        // context.
        auto context = itemContext(*object);
        auto icons = std::dynamic_pointer_cast<HLOAdditionalIconMediator>(
            context->retrieveMediator(Text(HLOAdditionalIconMediator::NAME)));
        // An icon mediator already registered in the item's context is reused, so a second one is
        // not added under the same name.
        if (!icons) {
            icons = std::make_shared<HLOAdditionalIconMediator>();
            context->registerMediator(icons);
        }
        icons->addPointingArrow();
        logger().debug("pointing at the item that asked for help: {0}", {Value(key)});
    }
    // Drops the whole list, including keys that matched no item, so each batch of suggestions is
    // acted on once.
    clearSuggestedHloHelp(roomId);
}

}  // namespace kalvo
