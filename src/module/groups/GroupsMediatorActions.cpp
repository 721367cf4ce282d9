// The group window's answers to what its views ask: founding a group, leaving, deleting, the
// questions before a kick or a new leader, the outcome messages of invitations, the report and
// the group shops.
#include <string>
#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "core/features/FeatureHost.h"
#include "domain/Groups.gen.h"
#include "domain/Log.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/IProduct.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/Friends.gen.h"
#include "domain/profile/GroupRoles.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/services/CallerServices.gen.h"
#include "domain/services/Services.gen.h"
#include "domain/services/ShopService.gen.h"
#include "framework/shop/model/ProductTagImpl.h"
#include "module/groups/GroupCalls.h"
#include "module/groups/GroupsMediator.h"
#include "module/groups/events/GroupsViewEvent.h"
#include "module/groups/model/GroupUtils.h"
#include "module/groups/model/GroupsProxy.h"
#include "module/groups/view/ConfirmWarningLayer.h"
#include "module/groups/view/GroupReportLayer.h"
#include "module/groups/view/GroupsInfoPanel.h"
#include "module/groups/view/GroupsWindow.h"
#include "module/groups/view/InfoBoxCreateGroup.h"
#include "module/groups/view/InfoLeftBoxIn.h"
#include "module/groups/view/InviteUserModalDialogComponent.h"
#include "platform/log/Log.h"
#include "platform/media/ImageDecoder.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/ByteArray.h"
#include "platform/value/Coerce.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Responder.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "uikit/model/PriceUtils.h"

namespace kalvo::groups {

namespace {

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.groups.GroupsMediator");
}

constexpr const char* kInfoIcon = "com.kalvo.uikit.assets::InfoButton";
constexpr const char* kGroupIcon = "com.kalvo.uikit.assets::ToolbarIconGroup";

// Event types that attachActionHandlers binds to buttonHandler. A new request needs its type here
// and a matching branch in buttonHandler, because the table only decides what is listened to.
constexpr const char* kButtonEvents[] = {
    GroupsViewEvent::CREATE_GROUP,         GroupsViewEvent::CREATE_GROUP_FAULT,
    GroupsViewEvent::LEAVE_GROUP,          GroupsViewEvent::DELETE_GROUP,
    GroupsViewEvent::INVITE_USER_TO_GROUP, GroupsViewEvent::KICK_USER_FROM_GROUP,
    GroupsViewEvent::PROMOTE_USER_GROUP,   GroupsViewEvent::DEMOTE_USER_GROUP,
    GroupsViewEvent::REPORT_GROUP,         GroupsViewEvent::UPDATE_GROUP_NAME_CONTAIN_BAD_WORD};

// The outcome messages of an invitation: text key, bundle, icon and whether the name fills {0}.
struct InvitationMessage {
    // Compared with the event's type to find the row.
    const char* type;
    const char* key;
    const char* bundle;
    const char* icon;
    const char* value;  // the payload field of {0}; null for none
};
// Each row does two jobs: attachActionHandlers listens for its type, and invitationResult looks up
// the message by the same type. A new outcome therefore needs only a new row here.
constexpr InvitationMessage kInvitationMessages[] = {
    {GroupsViewEvent::USER_INVITED_SUCCESS, "GroupInvitation_SuccessDialog_Text", "groups", kGroupIcon, "userName"},
    {GroupsViewEvent::USER_INVITED_FAULT, "GroupInvitation_FaultDialog_Text", "groups", kInfoIcon, nullptr},
    {GroupsViewEvent::USER_INVITED_FAULT_INVITE_YOUR_OWN, "GroupInvitation_Fault_InviteYourOwn_Text", "alert",
     kInfoIcon, nullptr},
    {GroupsViewEvent::USER_INVITED_FAULT_INVITE_MEMBER_OF_OWN_GROUP,
     "GroupInvitation_Fault_InviteMemberOfOwnGroup_Text", "alert", kInfoIcon, "userName"},
    {GroupsViewEvent::USER_INVITED_FAULT_MAX_MEMBER_REACHED, "GroupInvitation_Fault_MaxMemberReached", "alert",
     kInfoIcon, "userName"},
    {GroupsViewEvent::USER_INVITED_FAULT_COOL_DOWN, "GroupInvitation_Fault_CoolDown", "alert", kInfoIcon, "time"},
    {GroupsViewEvent::USER_INVITED_FAULT_ALREADY_INVITED_TO_GROUP, "GroupInvitation_Fault_AlreadyInvitedToGroup",
     "alert", kInfoIcon, "userName"},
    {GroupsViewEvent::USER_INVITED_FAULT_BLOCKED_INVITATIONS, "GroupInvitation_Fault_InviteBlocked", "alert", kInfoIcon,
     "userName"},
};

// The purchase faults with a message of their own.
struct PurchaseFault {
    // Compared with the whole fault code, not with a prefix.
    const char* code;
    const char* key;
    const char* bundle;
};
// Searched by purchaseFailed once a lost answer has been ruled out. A code without a row gets the
// general fault text.
constexpr PurchaseFault kPurchaseFaults[] = {
    {"IllegalArgument.GroupAlreadyExists", "GroupCreationFault_NameAlreadyTaken", "groups"},
    {"IllegalArgument.GroupNameInvalidChars", "GroupCreationFault_NameContainsInvalidChars", "groups"},
    {"IllegalArgument.AlreadyInGroup", "GroupInvitationAcceptWhileBeingInGroup", "alert"},
};

// Null both when the user context is not available and when it has no signed-on user, so callers
// check the result before reading a profile or balance.
std::shared_ptr<IUserData> signedOnUser() {
    auto users = Contexts::available(contexts::User);
    return users ? users->as<IUserHost>().authUser() : nullptr;
}

// Payload fields may hold text, a number or nothing. Text passes as it is, null and undefined
// become empty text, and other values go through toDisplayText.
Text textOf(const Value& v) {
    if (v.isText()) return v.asText();
    if (v.isNull() || v.isUndefined()) return Text("");
    return toDisplayText(v);
}

// A line of a mail header: no line breaks, so a typed name cannot add header lines.
std::string oneLine(const Text& t) {
    // Each break character is replaced by one space and the length stays the same: "A\r\nB"
    // becomes "A", two spaces, "B". Null text gives an empty string.
    std::string s = t.isNull() ? std::string() : t.str();
    for (char& c : s)
        if (c == '\r' || c == '\n') c = ' ';
    return s;
}

// A fault that says the answer never came back, not that the server refused.
bool answerLost(const Text& code) {
    // The dot belongs to the prefix, so "Client.X" matches and "ClientX" does not. A null code
    // becomes an empty view, matches neither prefix and is handled as a refusal.
    const std::string_view c = code.isNull() ? std::string_view() : code.view();
    return c.starts_with("Client.") || c.starts_with("Channel.");
}

}  // namespace

// Listens on the window for the requests and outcomes its views raise. window_ must be set before
// the call. The subscriptions go into windowHandlers_, and the handlers are bound weakly, so they
// do not keep the mediator alive.
void GroupsMediator::attachActionHandlers() {
    for (const char* type : kButtonEvents)
        windowHandlers_.push_back(window_->addEventListener(Text(type), weakly(&GroupsMediator::buttonHandler)));
    for (const auto& message : kInvitationMessages)
        windowHandlers_.push_back(
            window_->addEventListener(Text(message.type), weakly(&GroupsMediator::invitationResult)));
    windowHandlers_.push_back(window_->addEventListener(
        Text(GroupOpenFAQEvent::OPEN_FAQ),
        platform::weakly(weakSelf<GroupsMediator>(), [](GroupsMediator* self, platform::Event& e) {
            // The target address exists only on this event class; an event of the same type but
            // another class is ignored.
            auto* faq = dynamic_cast<GroupOpenFAQEvent*>(&e);
            if (!faq) return;
            if (auto entry = self->available<IGroupsController>(contexts::GroupsController))
                entry->openFAQ(faq->targetURL());
        })));
}

// Compares the id of the group on display with the group id in the visiting member's info. The
// proxy, the group, the info and the group's id must all be present, so a half-loaded window
// counts as not the user's own. With leader set, the role must also map to the leader id.
bool GroupsMediator::ownGroupShown(bool leader) const {
    const auto group = proxy_ ? proxy_->group() : nullptr;
    const auto membership = proxy_ ? proxy_->visitingMemberInfo() : nullptr;
    if (!group || !membership || group->id().isNull() || group->id() != membership->groupId()) return false;
    return !leader || GroupUtils::roleToId(membership->groupRole()) == GroupUtils::GROUP_MEMBER_ROLE_ID_LEADER;
}

// Single entry for the types in kButtonEvents. Founding a group starts a chain of checkName, ask,
// confirmed, purchase and purchased; leaving, deleting, kicking and promoting only open a question
// here, and the action itself waits for confirmed.
void GroupsMediator::buttonHandler(platform::Event& e) {
    e.stopPropagation();
    auto* event = dynamic_cast<GroupsViewEvent*>(&e);
    // An event of another class leaves data null and payload empty, so the branches below must
    // cope with a missing payload.
    const Value data = event ? event->data() : Value::null();
    const auto payload = data.as<Object>();
    const std::string_view type = e.type().view();
    if (type == GroupsViewEvent::CREATE_GROUP) {
        // Kept in members because the name check, the question and the purchase finish in later
        // callbacks. checkName reads the product and costs from here, purchase reads the name, and
        // purchased takes the picture.
        storedCreationData_ = data;
        storedImageOnCreate_ = payload ? payload->get("image").as<platform::ByteArray>() : nullptr;
        storedGroupCreationName_ = payload ? textOf(payload->get("name")) : Text("");
        checkName(storedGroupCreationName_);
    } else if (type == GroupsViewEvent::CREATE_GROUP_FAULT) {
        showInfo("GroupCreation_CreateFault_NotEnoughCharacters", "groups", kInfoIcon, {}, OnInfoOk::EnableCreationBox);
    } else if (type == GroupsViewEvent::UPDATE_GROUP_NAME_CONTAIN_BAD_WORD) {
        showInfo("Group_Creation_BadWord_Warning", "groups", kInfoIcon, {}, OnInfoOk::CancelRename);
    } else if (type == GroupsViewEvent::LEAVE_GROUP) {
        // Asked only while the group on display is the user's own, since the window can also show
        // other groups.
        if (ownGroupShown())
            ask("Warning_Layer_UserWantsToLeave", {}, Value::null(), OnConfirm::Leave, Value(), OnCancel::Nothing);
    } else if (type == GroupsViewEvent::DELETE_GROUP) {
        // Deleting needs the leader role as well as the own group.
        if (ownGroupShown(true))
            ask("Warning_Layer_LeaderWantsToDeleteGroup", {}, Value::null(), OnConfirm::Delete, Value(),
                OnCancel::Nothing);
    } else if (type == GroupsViewEvent::KICK_USER_FROM_GROUP) {
        // The view supplies the action as a function in "confirmHandler". It is stored with the
        // question and called by confirmed, so this class makes no kick request itself.
        if (ownGroupShown() && payload)
            ask("Warning_Layer_Kick_Action", {}, Value::null(), OnConfirm::Handler, payload->get("confirmHandler"),
                OnCancel::Nothing);
    } else if (type == GroupsViewEvent::PROMOTE_USER_GROUP) {
        if (ownGroupShown() && payload)
            ask("Warning_Layer_PromoteToLeader_Action", {}, Value::null(), OnConfirm::Handler,
                payload->get("confirmHandler"), OnCancel::Nothing);
    } else if (type == GroupsViewEvent::REPORT_GROUP) {
        openReport();
    }
}

// --- founding a group

// Without the bad-word list no name is bought.
void GroupsMediator::nameUnchecked() {
    showInfo("Group_FaultDialog_DefaultText", "groups", kInfoIcon, {}, OnInfoOk::Standard);
    enableCreationBox();
}

// Decides whether the question about the purchase may be asked. The filter can be absent, still
// loading, failing or ready; only a ready filter that leaves the name as it was leads on to ask.
void GroupsMediator::checkName(const Text& name) {
    auto filter = available<IBadwords>(contexts::Badwords);
    if (!filter || filter->badwordsUnavailable()) {
        nameUnchecked();
        return;
    }
    Text matched;
    try {
        matched = filter->matchBadwords(name);
    } catch (const ItemPendingError& pending) {
        // The list is loading: the same check once it is there.
        ItemPendingError wait = pending;
        // The name is bound to the retry, so the same text is checked again. If the list fails to
        // load, nameUnchecked ends the attempt. The responder is added to a copy because the
        // caught exception is const.
        wait.addResponder(
            makeResponder(weakly(&GroupsMediator::checkName, name), weakly(&GroupsMediator::nameUnchecked)));
        return;
    } catch (const Error& e) {
        logger().warn("the bad-word check failed: {0}", {Value(Text(e.what()))});
        nameUnchecked();
        return;
    }
    // matchBadwords hands back a text, and the name passes only if that text equals it exactly.
    // With any difference the creation box becomes usable again and the message quotes the typed
    // name.
    if (matched != name) {
        enableCreationBox();
        showInfo("Group_Creation_BadWord_Warning", "groups", kInfoIcon, {name}, OnInfoOk::Standard);
        return;
    }
    // Without stored creation data the product is null, which purchase answers by enabling the
    // creation box and buying nothing.
    auto stored = storedCreationData_.as<Object>();
    auto additional = makeObject();
    additional->set(Text("product"), stored ? stored->get("product") : Value::null());
    // The costs shown in the question come from the view's payload, while purchase works out its
    // amount from the product. Cancelling enables the creation box again so that the user can
    // change the name or retry.
    ask("Group_Creation_Confirmation", {stored ? textOf(stored->get("costs")) : Text("")}, Value(additional),
        OnConfirm::Purchase, Value(), OnCancel::EnableCreationBox);
}

// Runs after the user confirmed. It takes the product from the question's data, works out the
// amount, checks the balance for coin prices and then calls the shop. Each early return enables
// the creation box first, otherwise the user could not try again.
void GroupsMediator::purchase(const Value& additionalData) {
    auto additional = additionalData.as<Object>();
    auto product = additional ? std::dynamic_pointer_cast<IProduct>(additional->get("product").asObject()) : nullptr;
    if (!product) {
        enableCreationBox();
        return;
    }
    // One price for label, VIP price and coin check: the product's own.
    auto price = product->getProductprice();
    // The amount is used only for the balance check below; the shop call carries the SKU and the
    // name but no price. A product without a price counts as 0.
    int32_t amount = price ? price->price() : 0;
    auto user = signedOnUser();
    auto own = user ? user->profile() : nullptr;
    bool vip = false;
    if (auto host = available<IProfileHost>(contexts::ProfileManager); host && user) {
        // The profile may still be loading, which is signalled by ItemPendingError. The purchase
        // does not wait for it: the user is treated as having no VIP status and the balance is
        // compared with the full price.
        try {
            auto base = host->getBaseProfileInfo(user->profileId());
            vip = base && base->vipStatus() && base->vipStatus()->val().view() != VipStatus::NONE_VALUE;
        } catch (const ItemPendingError&) {
            vip = false;
        }
    }
    // Needs the user's own profile for the discount; without it the full price stays.
    if (vip && own) amount = PriceUtils::getVipPrice(amount, own->vipDiscount());
    // A missing price or currency counts as coins. For other currencies the balance is not
    // compared here.
    const bool coins = !price || !price->currency() || price->currency()->val().view() == ProductCurrency::COINS_VALUE;
    // An exact balance is enough: with an amount of 500, a balance of 499 stops here and 500 goes
    // on. Without a signed-on user the comparison is skipped.
    if (coins && user && user->balance() < amount) {
        // The billing screen opens only while its feature is on, and only when the context
        // resolves to a proxy. The purchase ends here either way, with the creation box enabled.
        if (features::on(features::billing))
            Contexts::resolve({Text(contexts::Billing)}, [](const std::vector<Value>& proxies) {
                if (auto proxy = proxies.empty() ? nullptr : proxies.front().as<CallProxy>())
                    proxy->as<IBilling>().showBillingScreen();
            });
        enableCreationBox();
        return;
    }
    auto shop = remote<ShopService>();
    if (!shop) {
        enableCreationBox();
        return;
    }
    // The name is the one stored by buttonHandler, which is the text checkName was given. The
    // outcome arrives in purchased or purchaseFailed.
    shop->buyAndCreateGroup(responder(&GroupsMediator::purchased, &GroupsMediator::purchaseFailed),
                            Text(InfoBoxCreateGroup::SKU), storedGroupCreationName_);
}

// The shop has accepted the purchase. With a readable picture the membership is refreshed only
// after the upload succeeded; without one it is refreshed at once.
void GroupsMediator::purchased() {
    if (auto entry = available<IGroupsController>(contexts::GroupsController))
        entry->setOwnGroupCreatedInThisSession(true);
    // Taken out of the member so that a later purchase cannot pick up this picture again.
    auto picture = std::exchange(storedImageOnCreate_, nullptr);
    // The group exists: a picture that cannot be read leaves it without one.
    platform::BitmapDataPtr decoded =
        picture ? platform::ImageDecoder::decodeOrWarn(picture->view(), logger(), "the chosen group picture") : nullptr;
    if (!decoded) {
        refreshMembership();
        return;
    }
    // Scales and compresses the decoded picture to a square: a side of 40 gives 40 by 40. The
    // reference capture of the picture is fine because the lambda is used only within this call.
    const auto jpeg = [&](uint32_t side) {
        return std::make_shared<platform::ByteArray>(GroupUtils::resizeAndCompress(decoded, side, side));
    };
    // One request carries all three sizes, in rising order of their sides.
    calls_->requests()->setPicture(responder(&GroupsMediator::pictureUploaded, &GroupsMediator::enableCreationBox),
                                   jpeg(40), jpeg(110), jpeg(150));
}

void GroupsMediator::pictureUploaded() {
    refreshMembership();
}

// Asks the server for the user's membership instead of assuming it, so the window follows what the
// server knows. The answer goes on to membershipOpened and a failure closes the window. Without
// the service nothing happens.
void GroupsMediator::refreshMembership() {
    if (auto service = remote<GroupService>())
        service->getMyGroupMemberInfo(responder(&GroupsMediator::membershipOpened, &GroupsMediator::closeWindow));
}

void GroupsMediator::purchaseFailed(const Value& fault) {
    // The failed attempt gives up its picture; a new "createGroup" event brings its own.
    storedImageOnCreate_.reset();
    const Text code = platform::faultCodeOf(fault);
    if (answerLost(code)) {
        // Never sent again: the group may exist now, so the membership decides what is shown.
        showInfo("Group_FaultDialog_DefaultText", "groups", kInfoIcon, {}, OnInfoOk::Standard);
        enableCreationBox();
        refreshMembership();
        return;
    }
    // The creation box may already be gone when the fault arrives.
    if (creationBox_) creationBox_->resetButtonStates();
    for (const auto& f : kPurchaseFaults)
        if (code == f.code) {
            showInfo(f.key, f.bundle, kInfoIcon, {}, OnInfoOk::Standard);
            return;
        }
    showInfo("Group_FaultDialog_DefaultText", "groups", kInfoIcon, {}, OnInfoOk::Standard);
}

// Common way back from a creation that stopped early: from a missing filter, a rejected name, a
// cancelled question or a low balance. It does nothing once the creation box is gone, so late
// callbacks may call it.
void GroupsMediator::enableCreationBox() {
    if (!creationBox_) return;
    creationBox_->resetButtonStates();
    creationBox_->enableCreateButton();
}

// --- leaving and deleting

void GroupsMediator::left() {
    // The server has agreed, so the membership object held by the user's profile is updated
    // locally through GroupRoles. If the user, the profile or the membership is missing, that step
    // is skipped and the window still closes.
    if (auto user = signedOnUser())
        if (auto own = user->profile())
            if (auto membership = std::dynamic_pointer_cast<MyGroupMemberInfo>(own->groupMemberInfo()))
                GroupRoles::leaveGroup(*membership);
    closeWindow();
}

void GroupsMediator::deleted() {
    // The shops and the toolbar read the membership: it goes as after leaving.
    left();
}

// --- questions and messages

void GroupsMediator::ask(const char* key, std::vector<Text> values, Value additionalData, OnConfirm confirm,
                         Value handler, OnCancel cancel) {
    // One question is open at a time. An earlier one is taken away without running its confirm or
    // cancel action, and its stored actions are overwritten below.
    removeConfirmLayer();
    confirmLayer_ = std::make_shared<ConfirmWarningLayer>();
    confirmLayer_->setResource(Text(key));
    confirmLayer_->setResourceValues(std::move(values));
    confirmLayer_->setAdditionalData(std::move(additionalData));
    // The actions are set before the layer is shown, so an answer finds them in place.
    onConfirm_ = confirm;
    onCancel_ = cancel;
    confirmHandler_ = std::move(handler);
    // The layer only reports the answer; confirmed and cancelled decide what it means from the
    // stored actions. The subscriptions are dropped together by removeConfirmLayer.
    confirmListening_.push_back(
        confirmLayer_->addEventListener(Text(ConfirmWarningLayer::CONFIRM), weakly(&GroupsMediator::confirmed)));
    confirmListening_.push_back(
        confirmLayer_->addEventListener(Text(ConfirmWarningLayer::CANCEL), weakly(&GroupsMediator::cancelled)));
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->addModalDialog(confirmLayer_);
}

void GroupsMediator::removeConfirmLayer() {
    // Listening ends before the layer is removed, so removal cannot be taken for an answer.
    confirmListening_.clear();
    if (!confirmLayer_) return;
    // The member is emptied before the manager is called: if the removal leads back here, the
    // check above returns at once.
    auto layer = std::exchange(confirmLayer_, nullptr);
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->removeModalDialog(layer);
}

void GroupsMediator::confirmed(platform::Event& e) {
    // Without an open question there is nothing to answer, so a late or repeated event has no
    // effect.
    if (!confirmLayer_) return;
    // A question answers once: its handlers go before the answer acts.
    const OnConfirm act = std::exchange(onConfirm_, OnConfirm::Nothing);
    const Value handler = std::exchange(confirmHandler_, Value());
    onCancel_ = OnCancel::Nothing;
    removeConfirmLayer();
    auto* data = dynamic_cast<KalvoVMDataEvent*>(&e);
    auto answer = data ? data->data.as<Object>() : nullptr;
    switch (act) {
        case OnConfirm::Nothing:
            break;
        case OnConfirm::Leave:
            calls_->requests()->leave(responder(&GroupsMediator::left, nullptr));
            break;
        case OnConfirm::Delete:
            calls_->requests()->deleteGroup(responder(&GroupsMediator::deleted, nullptr));
            break;
        case OnConfirm::Handler:
            // Calls the function the view passed in with the kick or promote request. It gets the
            // confirm event's data, or null when the event carries none; a value that is not a
            // function is ignored.
            if (auto fn = handler.as<Function>()) {
                const Value argument[] = {data ? data->data : Value::null()};
                fn->call(argument);
            }
            break;
        case OnConfirm::Purchase:
            // The product put into the question by checkName comes back in the event's
            // "additionalData".
            purchase(answer ? answer->get("additionalData") : Value::null());
            break;
    }
}

// The counterpart of confirmed: the confirm action and its handler are dropped, so the question
// cannot act later. Of the questions asked here, only the one about founding a group has a cancel
// action.
void GroupsMediator::cancelled() {
    if (!confirmLayer_) return;
    const OnCancel act = std::exchange(onCancel_, OnCancel::Nothing);
    onConfirm_ = OnConfirm::Nothing;
    confirmHandler_ = Value();
    removeConfirmLayer();
    if (act == OnCancel::EnableCreationBox) enableCreationBox();
}

void GroupsMediator::showInfo(const char* key, const char* bundle, const char* icon, std::vector<Text> values,
                              OnInfoOk ok) {
    // A new message replaces the open one, whose OK action is then lost. Callers that need the
    // creation box usable at once therefore call enableCreationBox themselves instead of relying
    // on OK.
    removeInfo();
    infoDialog_ = std::make_shared<InviteUserModalDialogComponent>();
    infoDialog_->setResource(Text(key));
    infoDialog_->setBundle(Text(bundle));
    infoDialog_->setImageSource(Value(Text(icon)));
    infoDialog_->setResourceValues(std::move(values));
    onInfoOk_ = ok;
    infoListening_ = infoDialog_->addEventListener(Text(InviteUserModalDialogComponent::CONFIRM),
                                                   weakly(&GroupsMediator::infoConfirmed));
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->addModalDialog(infoDialog_);
}

void GroupsMediator::removeInfo() {
    // Dropping the subscription first means that closing the dialog from code does not run
    // infoConfirmed.
    infoListening_.reset();
    if (!infoDialog_) return;
    auto dialog = std::exchange(infoDialog_, nullptr);
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->removeModalDialog(dialog);
}

void GroupsMediator::infoConfirmed() {
    // The action is read and reset before the dialog goes, so it applies to one OK only.
    const OnInfoOk act = std::exchange(onInfoOk_, OnInfoOk::Standard);
    removeInfo();
    // This message belongs to the creation box, so the info panel is left alone.
    if (act == OnInfoOk::EnableCreationBox) {
        enableCreationBox();
        return;
    }
    auto panel = window_ ? window_->groupsInfoPanel() : nullptr;
    // Done after every other message, since invitation outcomes use the Standard action and the
    // panel's add button has to be usable again. A cancelled rename additionally calls onCancel on
    // the left box.
    if (panel) panel->resetAddButton();
    if (act == OnInfoOk::CancelRename && panel) panel->leftBoxIn()->onCancel();
}

void GroupsMediator::invitationResult(platform::Event& e) {
    // Listeners registered after this one do not get the event either.
    e.stopImmediatePropagation();
    auto* event = dynamic_cast<GroupsViewEvent*>(&e);
    auto payload = event ? event->data().as<Object>() : nullptr;
    // Walks the table to the first row of the event's type. USER_INVITED_FAULT, for example, has a
    // null value field, so its message gets no values; USER_INVITED_SUCCESS passes on the
    // payload's "userName". A type without a row shows nothing.
    for (const auto& m : kInvitationMessages) {
        if (e.type() != m.type) continue;
        std::vector<Text> values;
        // "time" arrives as a number and is formatted for display, with a missing payload counting
        // as 0. Other fields are passed on as text.
        if (m.value && std::string_view(m.value) == "time")
            values.push_back(GroupUtils::formatTime(
                static_cast<uint32_t>(platform::toUint32(payload ? payload->get("time") : Value(0)))));
        else if (m.value)
            values.push_back(payload ? textOf(payload->get(m.value)) : Text(""));
        showInfo(m.key, m.bundle, m.icon, std::move(values), OnInfoOk::Standard);
        return;
    }
}

// --- the group shops

void GroupsMediator::openShop(const Text& type) {
    // All three shops open with the same single product tag. The avatar type uses the avatar
    // shop's context; the room type and the remaining types share the shop opener, where any type
    // that is not the room type leads to the furniture shop.
    auto tags = std::make_shared<Array>();
    tags->push(Value(std::static_pointer_cast<Object>(ProductTagImpl::createProductTag("groupitem", "virtual"))));
    const bool avatar = type == GroupsViewEvent::GROUP_VIEW_CHANGE_SHOP_AVATAR;
    const bool room = type == GroupsViewEvent::GROUP_VIEW_CHANGE_SHOP_ROOM;
    const Text context(avatar ? contexts::AvatarShop : contexts::ShopOpener);
    // The context may resolve later, so close is bound weakly and does nothing if the mediator is
    // gone by then. The tags are captured as a shared pointer and stay alive until the shop has
    // been called. The window closes even if no proxy came back.
    Contexts::resolve({context}, [close = platform::weakly(weakSelf<GroupsMediator>(), &GroupsMediator::closeWindow),
                                  tags, avatar, room](const std::vector<Value>& proxies) mutable {
        auto proxy = proxies.empty() ? nullptr : proxies.front().as<CallProxy>();
        if (proxy) {
            if (avatar)
                proxy->as<IShop>().openShop(tags);
            else if (room)
                proxy->as<IShopOpener>().shopOpenerOpenRoomShop(tags);
            else
                proxy->as<IShopOpener>().shopOpenerOpenFurnitureShop(tags);
        }
        // The window goes once the shop's context is there.
        close();
    });
}

// --- the report

void GroupsMediator::openReport() {
    // A report already open stays as it is, so what the user has typed is not lost to a second
    // request.
    if (!window_ || reportLayer_) return;
    auto panel = window_->groupsInfoPanel();
    // Stays disabled while the layer is open; removeReportLayer enables it again.
    if (panel) panel->leftBoxIn()->reportGroupButton()->setEnabled(false);
    const auto group = proxy_ ? proxy_->group() : nullptr;
    reportLayer_ = std::make_shared<GroupReportLayer>();
    // The name and id are fixed when the layer opens, with empty text if no group is loaded.
    reportLayer_->setGroupName(group ? group->name() : Text(""));
    reportLayer_->setGroupId(group ? group->id() : Text(""));
    reportListening_.push_back(
        reportLayer_->addEventListener(Text(GroupReportLayer::CLOSE), weakly(&GroupsMediator::removeReportLayer)));
    reportListening_.push_back(
        reportLayer_->addEventListener(Text(GroupReportLayer::SEND_REPORT), weakly(&GroupsMediator::reportSent)));
    // The subscriptions for the requests of this layer join its other ones, so removeReportLayer
    // ends them together.
    for (auto& call : calls_->answerOn(*reportLayer_)) reportListening_.push_back(std::move(call));
    // Shown inside the group window rather than through the GUI manager, so it must also be
    // removed through the window.
    window_->addWindowLocalModalDialog(reportLayer_);
}

// Builds and sends the mail only if the event has a report, the mail service is available and the
// layer is still open. The layer is removed in every case.
void GroupsMediator::reportSent(platform::Event& e) {
    auto* data = dynamic_cast<KalvoVMDataEvent*>(&e);
    auto report = data ? data->data.as<Object>() : nullptr;
    const auto group = proxy_ ? proxy_->group() : nullptr;
    auto user = signedOnUser();
    auto mail = remote<EmailService>();
    if (report && mail && reportLayer_) {
        // The report reaches the operator's support: there is no group mailbox.
        const std::string subject = "Report of group: " + oneLine(reportLayer_->groupName()) +
                                    " (ID: " + oneLine(reportLayer_->groupId()) + ") by user " +
                                    oneLine(user ? user->name() : Text("")) + " [" +
                                    oneLine(textOf(report->get("reason"))) + "]";
        std::string body = "Group: " + (group ? textOf(Value(group->name())).str() : std::string()) +
                           "\nGroup ID: " + reportLayer_->groupId().str() +
                           "\nReporter ID: " + std::to_string(user ? user->profileId() : 0);
        // Adds one line per form field, labelled with the field's name: a reason "spam" gives
        // "reason: spam". A field without a value keeps its label with nothing after it.
        for (const char* field : {"reason", "firstName", "lastName", "email", "birthday", "message"})
            body += std::string("\n") + field + ": " + textOf(report->get(field)).str();
        // The answer is not used: the layer closes right after the call, whatever becomes of the
        // mail. Without a signed-on user the sender id is 0.
        mail->sendMail(makeResponder([](const Value&) {}, {}), ReceiverType::Support, Text(subject), Text(body),
                       user ? user->profileId() : 0);
    }
    removeReportLayer();
}

void GroupsMediator::removeReportLayer() {
    // Used for both closing and sending. Listening ends first, then the member is emptied, so a
    // second call returns early.
    reportListening_.clear();
    if (!reportLayer_) return;
    auto layer = std::exchange(reportLayer_, nullptr);
    // The window may already be gone, in which case only the layer's own state is cleared.
    if (window_) window_->removeWindowLocalModalDialog(layer);
    if (window_)
        if (auto panel = window_->groupsInfoPanel()) panel->leftBoxIn()->reportGroupButton()->setEnabled(true);
}

}  // namespace kalvo::groups
