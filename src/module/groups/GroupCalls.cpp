/*
 * Answers the group windows' request events by calling the group service. answerOn ties each kind
 * of event to its method through listen; when one arrives, call checks its type, stops it and runs
 * the method, whose result decides whether the request is marked as sent. Most methods pass the
 * requester's own answer straight to the service, while the two picture methods build answers that
 * act on the view. Those hold the view weakly, so it may close while a request is running.
 */
#include "module/groups/GroupCalls.h"

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/utils/ProfileOpeningOptions.h"
#include "module/groups/GroupServiceRequests.h"
#include "module/groups/Groups.texts.h"
#include "module/groups/view/GroupImageView.h"
#include "platform/value/ByteArray.h"
#include "runtime/logging/ErrorLevel.h"

namespace kalvo::groups {

// A null argument selects GroupServiceRequests, so requests_ is set for every later call.
GroupCalls::GroupCalls(std::shared_ptr<IGroupRequests> requests)
    : requests_(requests ? std::move(requests) : std::make_shared<GroupServiceRequests>()) {}

void GroupCalls::showFault() {
    if (auto errors = available<IErrorManager>(contexts::ErrorManager))
        errors->showErrorText(ErrorLevel::INFO, texts::groups::Group_FaultDialog_DefaultText());
}

// With afterDelete false, a refusal changes nothing here, because no picture was deleted
// beforehand. picture.chosen goes along to pictureSet, so the view learns which choice the answer
// belongs to.
bool GroupCalls::setPicture(const std::weak_ptr<GroupImageView>& view, const ChangePicture& picture, bool afterDelete) {
    Responder::Fn refused = [](const Value&) {};
    // The old picture is already gone from the server: show what the group now has, and say so.
    if (afterDelete)
        refused = platform::weakly(view, [fault = weakly(&GroupCalls::showFault)](GroupImageView* v) mutable {
            v->pictureGone();
            fault();
        });
    return requests_->setPicture(
        makeResponder(platform::weakly(view, &GroupImageView::pictureSet, picture.chosen), refused), picture.small,
        picture.medium, picture.large);
}

// Kind is taken from the method passed as make, so the event type listened for and the method that
// handles it cannot get out of step.
template <class Kind>
void GroupCalls::listen(std::vector<Subscription>& out, platform::EventDispatcher& target,
                        bool (GroupCalls::*make)(const GroupRequestEvent<Kind>&)) {
    out.push_back(target.addEventListener(Text(Kind::TYPE), weakly(&GroupCalls::call<Kind>, make)));
}

template <class Kind>
void GroupCalls::call(bool (GroupCalls::*make)(const GroupRequestEvent<Kind>&), platform::Event& e) {
    // An event of another class under the same type name is left alone and travels on; stopping
    // comes only after this check.
    auto* request = dynamic_cast<GroupRequestEvent<Kind>*>(&e);
    if (!request) return;
    // One request per user action, however many windows and boxes it bubbles through.
    e.stopPropagation();
    // False leaves the request unmarked, for instance when openProfile finds no controller.
    if ((this->*make)(*request)) request->setSent();
}

// The caller gets the subscriptions, and none are kept here. A new kind of request needs its line
// in this list to be heard.
std::vector<Subscription> GroupCalls::answerOn(platform::EventDispatcher& target) {
    std::vector<Subscription> out;
    listen(out, target, &GroupCalls::changePicture);
    listen(out, target, &GroupCalls::deletePicture);
    listen(out, target, &GroupCalls::changeRole);
    listen(out, target, &GroupCalls::kick);
    listen(out, target, &GroupCalls::invite);
    listen(out, target, &GroupCalls::rename);
    listen(out, target, &GroupCalls::searchUsers);
    listen(out, target, &GroupCalls::validateEmail);
    listen(out, target, &GroupCalls::productsBySku);
    listen(out, target, &GroupCalls::openProfile);
    return out;
}

// A replacement takes two requests: the deletion, then setPicture from its answer with afterDelete
// true. If the user picks A and then B while A's deletion runs, the answer finds fileData()
// holding B and A is not uploaded. The result returned is that of the deletion alone.
bool GroupCalls::changePicture(const GroupRequestEvent<ChangePicture>& e) {
    auto* shown = e.targetAs<GroupImageView>();
    if (!shown) return false;
    const auto view = weakOf(shown);
    const ChangePicture& picture = e.request();
    if (!picture.replacing) return setPicture(view, picture, false);
    // The new picture follows once the old one is gone, unless a newer choice has started its own
    // upload meanwhile; a refused deletion leaves both as they are.
    const auto stillChosen = [chosen = picture.chosen](GroupImageView& v) { return v.fileData() == chosen; };
    return requests_->deletePicture(makeResponder(
        platform::weaklyGuarded(
            view, stillChosen,
            [next = weakly(&GroupCalls::setPicture, view, picture, true)](GroupImageView*) mutable { next(); }),
        [](const Value&) {}));
}

bool GroupCalls::deletePicture(const GroupRequestEvent<DeletePicture>& e) {
    auto* shown = e.targetAs<GroupImageView>();
    if (!shown) return false;
    const auto view = weakOf(shown);
    // The picture is still the group's when the deletion fails: it stays, and the user hears that it failed.
    return requests_->deletePicture(makeResponder(
        platform::weakly(view, &GroupImageView::pictureGone),
        // Told only while the picture is on show.
        platform::weaklyGuarded(
            weakSelf<GroupCalls>(), [view](GroupCalls&) { return !view.expired(); }, &GroupCalls::showFault)));
}

bool GroupCalls::changeRole(const GroupRequestEvent<ChangeRole>& e) {
    const auto& r = e.request();
    return r.up ? requests_->promote(e.answer(), r.profileId, r.role)
                : requests_->demote(e.answer(), r.profileId, r.role);
}

bool GroupCalls::kick(const GroupRequestEvent<KickMember>& e) {
    return requests_->kick(e.answer(), e.request().profileId);
}

bool GroupCalls::invite(const GroupRequestEvent<InviteUser>& e) {
    return requests_->invite(e.answer(), e.request().profileId);
}

bool GroupCalls::rename(const GroupRequestEvent<RenameGroup>& e) {
    return requests_->rename(e.answer(), e.request().name);
}

bool GroupCalls::searchUsers(const GroupRequestEvent<SearchUsers>& e) {
    const auto& r = e.request();
    return requests_->searchUsers(e.answer(), r.nick, r.page, r.pageSize);
}

bool GroupCalls::validateEmail(const GroupRequestEvent<ValidateEmail>& e) {
    return requests_->validateEmail(e.answer(), e.request().address);
}

bool GroupCalls::productsBySku(const GroupRequestEvent<ProductsBySku>& e) {
    return requests_->productsBySku(e.answer(), e.request().skus);
}

// Goes to the profile controller instead of the group service and does not use e.answer(). True
// means the controller was asked to show the profile; without a controller nothing opens and the
// result is false.
bool GroupCalls::openProfile(const GroupRequestEvent<OpenProfile>& e) {
    const auto& r = e.request();
    auto profiles = available<IProfile2Controller>(contexts::WorldBus);
    if (!profiles) return false;
    if (r.privateChat)
        profiles->showProfile(r.profileId, Text(), nullptr, Text(ProfileOpeningOptions::OPEN_PRIVATE_CHAT));
    else
        profiles->showProfile(r.profileId);
    return true;
}

}  // namespace kalvo::groups
