/*
 * Carries an invitation from the dialog to the profile service and its result back into the form.
 * onInvitation() switches the panel to its loading state and sends; the answer goes to failed(),
 * or to sent() and, after a delay, showSentNote(). sending_ spans that whole path, the delay
 * included, and both ends clear it. The dialog is kept between openings: closing only takes it off
 * the modal stack.
 */
#include "module/share/IncentivationMediator.h"

#include <utility>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "core/user/UserData.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/services/ProfileService.gen.h"
#include "module/share/IncentivationPanel.h"
#include "module/share/InvitationCanvas.h"
#include "module/share/InvitationEvent.h"
#include "module/share/Share.texts.h"
#include "platform/ui/resources/ResourceManager.h"

namespace kalvo {

IncentivationMediator::IncentivationMediator() = default;

IncentivationMediator::~IncentivationMediator() = default;

void IncentivationMediator::initialize() {
    panel_ = IncentivationPanel::create();
    viewComponent_ = Value(std::static_pointer_cast<Object>(panel_));
    panel_->setHost(weakSelf<IncentivationMediator>());
    if (auto host = available<IUserHost>(contexts::User)) user_ = host->authUser();
    if (user_) {
        balance_ =
            user_->addEventListener(Text(UserData::BALANCE_CHANGED), weakly(&IncentivationMediator::balanceChanged));
        // The listener reports changes only, so the current balance is fetched once by hand.
        balanceChanged();
    }
    listening_.push_back(
        panel_->addEventListener(Text(IncentivationPanel::CLOSE), weakly(&IncentivationMediator::onClose)));
    listening_.push_back(
        panel_->addEventListener(Text(InvitationEvent::INVITATION), weakly(&IncentivationMediator::onInvitation)));
    listening_.push_back(
        panel_->addEventListener(Text(IncentivationPanel::CANCEL_INVITATION), weakly(&IncentivationMediator::onClose)));
    if (user_) panel_->setUserData(user_->profile());
}

void IncentivationMediator::dispose() {
    balance_.reset();
    listening_.clear();
    // A sent note due later has no dialog to show it in; the dialog leaves the modal stack.
    sentNote_.reset();
    if (panel_ && panel_->parent())
        if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->removeModalDialog(panel_);
    user_.reset();
}

void IncentivationMediator::balanceChanged() {
    if (panel_ && user_) panel_->userBalance = user_->balance();
}

void IncentivationMediator::openInvitation(std::shared_ptr<Event>) {
    // A dialog that already has a parent is open and is not added a second time.
    if (!panel_ || panel_->parent()) return;
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->addModalDialog(panel_);
}

// Serves the close button and the cancel event alike. The state is reset so that the next opening
// starts afresh. sending_ is left alone: a dialog reopened during a send takes no new one until
// the first is settled.
void IncentivationMediator::onClose(platform::Event& e) {
    e.stopPropagation();
    panel_->setState(Text(""));
    if (auto gui = available<IGuiManager>(contexts::GuiManager)) gui->removeModalDialog(panel_);
}

void IncentivationMediator::onInvitation(platform::Event& e) {
    auto* invitation = dynamic_cast<InvitationEvent*>(&e);
    // One e-mail at a time: a send while one is under way is not taken.
    if (!invitation || sending_) return;
    // Looked up before sending_ is set; were it the other way round, a missing service would leave
    // the flag set and block each later send.
    auto profiles = remote<ProfileService>();
    if (!profiles) return;
    // Set before the call, so that a failure reported from within it still has the last word on
    // the flag.
    sending_ = true;
    panel_->setState(Text(IncentivationPanel::LOADING));
    profiles->sendExternalInvitationMail(responder(&IncentivationMediator::sent, &IncentivationMediator::failed),
                                         invitation->inviteeEmail, invitation->inviteeMessage);
}

void IncentivationMediator::sent(const Value&) {
    // The delay counts from the answer, not from the click: an answer after 400 ms shows the note
    // at 2900 ms.
    sentNote_ = loop().setTimeout(SENT_NOTE_DELAY_MS, weakly(&IncentivationMediator::showSentNote));
}

void IncentivationMediator::showSentNote() {
    sending_ = false;
    if (!panel_) return;
    panel_->setState(Text(IncentivationPanel::EMAIL_INVITATION));
    const auto& form = panel_->invitationCanvas();
    form->setMessageStyleName(Text(InvitationCanvas::SENT_STYLE));
    form->setErrorMessage(texts::share::invitation_emailSentSuccessfully());
    // The form is emptied only after a success, ready for the next address.
    form->clearInput();
}

// Shows its message without delay and leaves the input in place, so the user can try again without
// retyping it.
void IncentivationMediator::failed(const Value&) {
    sending_ = false;
    if (!panel_) return;
    panel_->setState(Text(IncentivationPanel::EMAIL_INVITATION));
    const auto& form = panel_->invitationCanvas();
    form->setMessageStyleName(Text(InvitationCanvas::FAILED_STYLE));
    form->setErrorMessage(texts::share::invitation_emailSentFailed());
}

std::optional<IAnalytics::Stub> IncentivationMediator::analytics() const {
    // Looked up at each call rather than stored, so analytics that start after the panel are still
    // found.
    return available<IAnalytics>(contexts::Analytics);
}

}  // namespace kalvo
