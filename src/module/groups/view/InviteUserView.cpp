/*
 * Keys pressed in the field restart a timer; when it runs out, the text goes out as a SearchUsers
 * request and the answer fills the drop-down. Choosing an entry enables the add button, whose
 * click checks the choice against memberIds_ before raising InviteUser. Both answers to that
 * request meet in inviteAnswered, which picks an event type and leaves the dispatching to report.
 */
#include "module/groups/view/InviteUserView.h"

#include <algorithm>

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "domain/Groups.gen.h"
#include "domain/Shared.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "module/groups/Groups.texts.h"
#include "module/groups/events/GroupRequestEvents.h"
#include "module/groups/events/GroupsViewEvent.h"
#include "module/groups/model/GroupUtils.h"
#include "module/groups/view/IGroupsViewHost.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/MouseEvent.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Responder.h"
#include "platform/value/WeakResponder.h"
#include "uikit/view/controls/SearchComboBox.h"

namespace kalvo::groups {

namespace {

// Takes a collection, a plain array, or an object holding either under "items". A collection is
// passed on as the same object, an array is copied into a new one, and anything else gives
// nullptr.
std::shared_ptr<platform::ArrayCollection> itemsOf(const Value& result) {
    Value items = result;
    if (auto page = result.as<Object>(); page && !result.as<platform::ArrayCollection>() && !result.as<Array>())
        items = page->get("items");
    if (auto c = items.as<platform::ArrayCollection>()) return c;
    if (auto a = items.as<Array>()) return std::make_shared<platform::ArrayCollection>(ValueList(a->items()));
    return nullptr;
}

// The fault codes of an invitation and the events they raise, by name or not.
struct FaultEventFor {
    const char* code;
    const char* type;
    bool withName;
};
// inviteAnswered compares the whole code with each row and stops at the first match. For example,
// "IllegalArgument.GroupInvitationCooldownException" raises the cool-down event without a name,
// and report then adds the waiting time.
constexpr FaultEventFor kFaults[] = {
    {"IllegalArgument.AlreadyInGroup", GroupsViewEvent::USER_INVITED_FAULT_INVITE_MEMBER_OF_OWN_GROUP, true},
    {"IllegalArgument.GroupHasNoAvailableSlot", GroupsViewEvent::USER_INVITED_FAULT_MAX_MEMBER_REACHED, true},
    {"IllegalArgument.GroupInvitationCooldownException", GroupsViewEvent::USER_INVITED_FAULT_COOL_DOWN, false},
    {"IllegalArgument.AlreadyInvitedToGroup", GroupsViewEvent::USER_INVITED_FAULT_ALREADY_INVITED_TO_GROUP, true},
    {"IllegalArgument.GroupInvitationDisabledException", GroupsViewEvent::USER_INVITED_FAULT_BLOCKED_INVITATIONS, true},
};

}  // namespace

InviteUserView::InviteUserView()
    : box_(std::make_shared<SearchComboBox>()), addButton_(std::make_shared<platform::Button>()) {
    box_->setName(Text("kalvoUserName"));
    box_->setPrompt(texts::groups::GroupInvitation_SearchPrompt());
    box_->setItemRenderer(
        std::make_shared<ItemRendererFactory>([] { return std::make_shared<SearchUserItemRenderer>(); }));
    addButton_->setName(Text("addKalvoUserButton"));
    addButton_->setLabel(Text("+"));
    addButton_->setEnabled(false);
}

InviteUserView::~InviteUserView() = default;

// Gives 0 without a host or a signed-on user. The id is narrowed to int32_t, the type memberIds_
// holds, so the two can be compared.
int32_t InviteUserView::signedOnUserId() const {
    auto user = host_ ? host_->ownUser() : nullptr;
    return user ? static_cast<int32_t>(user->profileId()) : 0;
}

void InviteUserView::createChildren() {
    UIComponent::createChildren();
    // A parent on the box means the children are already in place; going on would subscribe every
    // listener twice.
    if (box_->parent()) return;
    addChild(box_);
    addChild(addButton_);
    const auto weak = platform::weakOf(this);
    listening_.push_back(
        box_->addEventListener(Text(platform::KeyboardEvent::KEY_DOWN), weakly(weak, &InviteUserView::keyPressed)));
    // A choice (or typing, which clears it) decides whether there is someone to add.
    listening_.push_back(
        box_->addEventListener(Text(platform::Event::CHANGE), weakly(weak, &InviteUserView::resetAddButton)));
    // A click into the field while it shows its prompt empties it.
    listening_.push_back(box_->textInput()->addEventListener(Text(platform::MouseEvent::MOUSE_DOWN),
                                                             weakly(weak, [](InviteUserView* self) {
                                                                 if (self->box_->text() == self->box_->prompt())
                                                                     self->box_->setText(Text(""));
                                                             })));
    listening_.push_back(
        addButton_->addEventListener(Text(platform::MouseEvent::CLICK), weakly(weak, &InviteUserView::inviteClicked)));
}

void InviteUserView::measure() {
    UIComponent::measure();
    setMeasuredWidth(260);
    setMeasuredHeight(24);
}

void InviteUserView::updateDisplayList(double w, double h) {
    UIComponent::updateDisplayList(w, h);
    // At the measured width of 260 the box gets 230 and the button starts at 236, which leaves a
    // gap of 6. Below a width of 30 the box is held at 0 instead of going negative.
    box_->setActualSize(std::max(0.0, w - 30), h);
    box_->move(0, 0);
    addButton_->setActualSize(24, h);
    addButton_->move(w - 24, 0);
}

void InviteUserView::resetAddButton() {
    addButton_->setEnabled(box_->selectedItem().as<IBaseProfileInfo>() != nullptr);
}

void InviteUserView::keyPressed() {
    // Every key starts the pause anew: one search once typing stops.
    const auto weak = platform::weakOf(this);
    // Assigning the new timer drops the pending one. With keys at 0, 200 and 400 ms, the only
    // search starts at 900 ms.
    searchTimer_ =
        platform::EventLoop::current().setTimeout(SEARCH_DELAY_MS, weakly(weak, &InviteUserView::searchUserNow));
}

void InviteUserView::searchUserNow() {
    // Called directly, this also drops a pause still running, so the same text isn't searched a
    // second time when it ends.
    searchTimer_.reset();
    userSearch(box_->text());
}

void InviteUserView::userSearch(const Text& text) {
    // The number travels with the responder and is compared when the answer arrives. If search 5
    // starts while 4 is still out, searches_ is 5 and the answer to 4 is dropped.
    const uint64_t search = ++searches_;
    // A failed search leaves the list as it was.
    raiseRequest(*this,
                 SearchUsers{text.isNull() ? Text("") : text, 0, static_cast<int32_t>(GroupUtils::SEARCH_PAGE_SIZE)},
                 responder(this, &InviteUserView::searchArrived, nullptr, search));
}

void InviteUserView::searchArrived(uint64_t search, const Value& answer) {
    // An older search answering late must not replace what the user asked for since.
    if (search != searches_) return;
    // An answer of unknown shape arrives as nullptr and replaces the earlier list, unlike a failed
    // search.
    setUserSearchResult(itemsOf(platform::resultOf(answer)));
}

void InviteUserView::setUserSearchResult(std::shared_ptr<platform::ArrayCollection> result) {
    result_ = std::move(result);
    box_->setDataProvider(result_);
    invalidateProperties();
    box_->open();
    // Once more after this frame, when the list has its rows.
    const auto weak = platform::weakOf(this);
    // The timer is kept in reopen_ so that reset and dispose can stop it; otherwise the list could
    // open again just after being closed.
    reopen_ = platform::EventLoop::current().setTimeout(0, platform::weakly(weak, &InviteUserView::openList));
}

void InviteUserView::openList() {
    box_->open();
}

void InviteUserView::inviteClicked() {
    // Disabled before anything is sent, so a second click can't raise the same invitation while
    // the first is unanswered.
    addButton_->setEnabled(false);
    auto profile = box_->selectedItem().as<IBaseProfileInfo>();
    // An empty id list passes here; only one that was never set stops the invitation.
    if (!memberIds_ || !profile || !allowed_) return;
    const auto id = static_cast<int32_t>(profile->profileId());
    // The user's own id gets its own event, without a name. If that id isn't in the list, the
    // request goes out and inviteAnswered makes the same distinction on a refusal.
    if (std::find(memberIds_->begin(), memberIds_->end(), id) != memberIds_->end()) {
        if (id == signedOnUserId())
            report(GroupsViewEvent::USER_INVITED_FAULT_INVITE_YOUR_OWN, false);
        else
            report(GroupsViewEvent::USER_INVITED_FAULT_INVITE_MEMBER_OF_OWN_GROUP, true);
        return;
    }
    // Nobody could send it: the button is back.
    if (!raiseRequest(*this, InviteUser{id}, responder(this, &InviteUserView::invited, &InviteUserView::inviteRefused)))
        resetAddButton();
}

void InviteUserView::invited() {
    inviteAnswered(Value(), true);
}

void InviteUserView::inviteRefused(const Value& fault) {
    inviteAnswered(fault, false);
}

void InviteUserView::inviteAnswered(const Value& fault, bool ok) {
    auto profile = box_->selectedItem().as<IBaseProfileInfo>();
    if (!profile) {
        // Nobody to tell about: the button is back for the next choice.
        resetAddButton();
        return;
    }
    if (ok) {
        report(GroupsViewEvent::USER_INVITED_SUCCESS, true);
        return;
    }
    // Tested before the code, so a refused invitation to oneself is reported as such whatever code
    // came back, even "IllegalArgument.AlreadyInGroup".
    if (static_cast<int32_t>(profile->profileId()) == signedOnUserId()) {
        report(GroupsViewEvent::USER_INVITED_FAULT_INVITE_YOUR_OWN, false);
        return;
    }
    const Text code = platform::faultCodeOf(fault);
    for (const auto& f : kFaults)
        if (code == f.code) {
            report(f.type, f.withName);
            return;
        }
    report(GroupsViewEvent::USER_INVITED_FAULT, false);
}

// The event's data has "userName" only when withName is set, and "time" only for the cool-down, so
// a listener must not expect either key in general.
void InviteUserView::report(const char* type, bool withName) {
    auto data = makeObject();
    auto profile = box_->selectedItem().as<IBaseProfileInfo>();
    if (withName) data->set(Text("userName"), Value(profile ? profile->name() : Text("")));
    // The string_view makes this compare the characters; two const char pointers would be compared
    // by address.
    if (std::string_view(type) == GroupsViewEvent::USER_INVITED_FAULT_COOL_DOWN)
        data->set(Text("time"), Value(GroupConfig::GROUP_INVITATION_COOLDOWN_TIME));
    dispatchEvent(std::make_shared<GroupsViewEvent>(Text(type), Value(data), true));
}

// Stops both timers before closing, so neither can start a search or open the list afterwards. The
// result and the member ids stay.
void InviteUserView::reset() {
    searchTimer_.reset();
    reopen_.reset();
    box_->close();
}

// The subscriptions go before the box is disposed, so events it sends while shutting down no
// longer reach this view.
void InviteUserView::dispose() {
    searchTimer_.reset();
    reopen_.reset();
    listening_.clear();
    box_->dispose();
}

}  // namespace kalvo::groups
