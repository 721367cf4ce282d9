/*
 * Accepts a gift in steps that wait on one another: the inventory gives a tag, the gift service
 * takes the acceptance, and its answer leads to accepted() or refused(). The gift's id stays in
 * pendingGiftAccepts_ from the request until the answer, which keeps a second request for it away.
 * An accepted gift goes on to finishAcceptance(), either at once or after the user closes the
 * dialog. There the item is marked and the notification tidied.
 */
#include "module/gift/PendingGiftMediator.h"

#include <algorithm>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/features/FeatureHost.h"
#include "core/mapping/Mapping.h"
#include "core/shop/MarkSource.h"
#include "core/utils/UserTaskTrigger.h"
#include "core/utils/UserTasks.h"
#include "core/vm/KalvoVMGlobals.h"
#include "domain/Shared.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "module/gift/UserToUserGiftModal.h"
#include "platform/host/PageHost.h"
#include "platform/log/Swallow.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/ServerLog.h"

namespace kalvo {
namespace {

// The items of a list of either kind; none for anything else.
ValueList listItems(const Value& list) {
    if (auto collection = list.as<ArrayCollection>()) return ValueList(collection->items());
    if (auto array = list.as<Array>()) return ValueList(array->items());
    return {};
}

}  // namespace

void PendingGiftMediator::initialize() {
    inventory_ = Contexts::get(contexts::Inventory);
}

// A null gift and a gift whose id is already pending are both ignored without any report to the
// caller.
void PendingGiftMediator::acceptGift(std::shared_ptr<Gift> gift, bool hideGiftFlow) {
    if (!gift) return;
    const int32_t id = gift->giftProjectId();
    if (std::find(pendingGiftAccepts_.begin(), pendingGiftAccepts_.end(), id) != pendingGiftAccepts_.end()) return;
    // From here on, a path that ends without a server call must go through forget(); otherwise the
    // id stays listed and later attempts for this gift return at the test above.
    pendingGiftAccepts_.push_back(id);
    const Text tag = inventory_ ? inventory_->as<IInventory>().getInventoryTag(gift->type()) : Text();
    if (tag.isNull() || tag.empty()) {
        logMissingTag(gift);
        // Nothing was asked of the server: the gift can be accepted once the inventory answers.
        return forget(id);
    }
    // For a pet gift the recipient pet is appended without a separator: tag "food" and pet "7" are
    // sent as "food7".
    std::string fullTag = tag.str();
    if (auto pet = std::dynamic_pointer_cast<PetGift>(gift); pet && !pet->recipientPet().isNull())
        fullTag += pet->recipientPet().str();
    auto service = remote<GiftService>();
    if (!service) return forget(id);
    service->acceptGift(responder(&PendingGiftMediator::accepted, &PendingGiftMediator::refused, gift, hideGiftFlow),
                        Value(id), gift->giftType(), Text(fullTag));
}

void PendingGiftMediator::forget(int32_t giftProjectId) {
    std::erase(pendingGiftAccepts_, giftProjectId);
}

// The id is released before the hideGiftFlow test, so a hidden acceptance frees it too. With
// hideGiftFlow set, no dialog is shown, no item marked and no notification changed.
void PendingGiftMediator::accepted(const std::shared_ptr<Gift>& gift, bool hideGiftFlow, const Value& answer) {
    forget(gift->giftProjectId());
    if (hideGiftFlow) return;
    const ValueList items = listItems(resultOf(answer));
    // Only the first item of the answer counts. An empty list, or a first item that is no
    // ILineItem, ends the flow here.
    auto lineItem = items.empty() ? nullptr : std::dynamic_pointer_cast<ILineItem>(items.front().asObject());
    if (!lineItem) return;
    if (gift->senderProfileId() > 0 && socialDialogAvailable()) {
        auto dialog =
            std::make_shared<UserToUserGiftModal>(lineItem, gift, weakly(&PendingGiftMediator::giftDialogClosed));
        // Once the dialog is handed over, its closing continues the acceptance through
        // giftDialogClosed(). Without a GUI manager the code falls through and finishes at once.
        if (auto gui = available<IGuiManager>(contexts::GuiManager)) return gui->addModalDialog(dialog);
    }
    finishAcceptance(lineItem, gift);
}

// A refused gift leaves the pending list, so it can be accepted again.
void PendingGiftMediator::refused(const std::shared_ptr<Gift>& gift, const Value&) {
    forget(gift->giftProjectId());
}

bool PendingGiftMediator::socialDialogAvailable() const {
    if (!features::on(features::facebookIntegration)) return false;
    auto globals = KalvoVMGlobals::getInstance();
    const auto application = globals ? globals->application() : nullptr;
    const auto& page = application ? application->page() : nullptr;
    if (!page || !page->available()) return false;
    try {
        // The value of this call is not used; what counts is whether the page can take it without
        // throwing.
        page->call("fb_connectStatus", Args());
        return true;
    } catch (const std::exception&) {
        swallow("com.kalvo.module.gift.PendingGiftMediator", "a page that cannot answer has no social dialog");
        return false;
    }
}

void PendingGiftMediator::giftDialogClosed(const std::shared_ptr<UserToUserGiftModal>& dialog) {
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->removeModalDialog(dialog);
    finishAcceptance(dialog->lineItem(), dialog->gift());
}

void PendingGiftMediator::finishAcceptance(const std::shared_ptr<ILineItem>& lineItem,
                                           const std::shared_ptr<Gift>& gift) {
    if (!lineItem || !gift) return;
    auto pet = std::dynamic_pointer_cast<PetGift>(gift);
    if (inventory_)
        inventory_->as<IInventory>().markLineItem(lineItem, Text(MarkSource::GIFT), pet ? pet->recipientPet() : Text());
    const bool fromSystem = gift->senderProfileId() <= 0;
    // The callback holds the gift and the flag instead of this mediator, so it can still tidy the
    // notification if the mediator is gone when the alert context resolves.
    Contexts::resolve({Text(contexts::Alert)}, [gift, fromSystem](const std::vector<Value>& proxies) {
        auto alert = proxies.empty() ? nullptr : proxies.front().as<CallProxy>();
        if (!alert) return;
        auto office = alert->as<IMessagingPostOffice>();
        const Text key = office.calculateEnvelopeKey(gift);
        // A system gift loses its envelope, while a user's gift keeps it, marked as read.
        if (fromSystem)
            office.removeNotificationEnvelope(key);
        else
            office.markNotificationEnvelopeRead(key, false);
    });
    // Sender id 0 or below means a system gift, so 0 reports the task and 42 returns here.
    if (!fromSystem) return;
    reportUserTask(UserTaskTrigger::TRIGGER_FETCH_SYSTEM_GIFT, "PendingGiftMediator");
}

void PendingGiftMediator::logMissingTag(const std::shared_ptr<Gift>& gift) {
    // The id stays 0 in the log when there is no user host or no signed-in user.
    int32_t profileId = 0;
    if (auto host = available<IUserHost>(contexts::User))
        if (auto user = host->authUser()) profileId = user->profileId();
    const std::string shortMessage = "Accept Gift Tag is null: User " + std::to_string(profileId);
    std::string message = shortMessage + "\nclass: [object PendingGiftMediator]";
    const Text& version = Mapping::getInstance().runtimeVersion;
    if (!version.empty() && version.view() != "unset") message += "\nair version: " + version.str();
    message += "\n gift.type: " + (gift->type() ? gift->type()->val().str() : std::string("null"));
    message += "\n hasMethod getInventoryTag:" +
               std::string(inventory_ && inventory_->hasMethodName("getInventoryTag") ? "true" : "false");
    ServerLog::instance().send({Text(shortMessage), Text(message), Text(NULL_INVENTORY_TAG), Text("Warning")});
}

}  // namespace kalvo
