// The profile window's protections of the viewer: warnings, the age check, blacklisting and the
// report of a profile.
#include <algorithm>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "core/profile/UserProfileData.h"
#include "domain/Log.gen.h"
#include "domain/Shared.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/profile/ProfileInfo.gen.h"
#include "domain/services/ProfileService.gen.h"
#include "domain/services/Services.gen.h"
#include "module/profile2/Profile2.texts.h"
#include "module/profile2/controller/Profile2Mediator.h"
#include "module/profile2/model/ProfileProxy2.h"
#include "module/profile2/view/ProfileDialogs.h"
#include "module/profile2/view/ProfileWindowView.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Pending.h"
#include "platform/value/PerRuntime.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/mvc/IContextFacade.h"
#include "texts/Shared.texts.h"
#include "uikit/model/DialogTextProvider.h"
#include "uikit/view/windows/StandardDialog.h"

namespace kalvo {

namespace {

// A report quotes at most this many public chat lines; the private extract has no such limit.
constexpr std::size_t PUBLIC_EXTRACT_LINES = 100;

// A mail header and the names in it never carry a line break of their own.
std::string oneLine(std::string_view text) {
    // Both characters are dropped and nothing takes their place, so "a\r\nb" becomes "ab".
    std::string out;
    for (char c : text)
        if (c != '\r' && c != '\n') out += c;
    return out;
}

// Turns a null text into an empty string, so that reportMail and blacklistFailed can join optional
// texts without testing each one.
std::string str(const Text& t) {
    return t.isNull() ? std::string() : t.str();
}

// Reads a field of a chat line by its name. A field that holds anything but text gives an empty
// string, so the line is still printed with that part blank.
std::string textOf(const Object& line, std::string_view field) {
    const Value v = line.get(field);
    return v.isText() ? v.asText().str() : std::string();
}

// A type of its own around the set, because perRuntime finds its value by type.
struct NoCheckUsers {
    std::set<int32_t> ids;
};

}  // namespace

// Holds the profile ids for which the age question is settled: viewer and profile stand on the
// same side of 18, or the viewer accepted the warning. It is returned by reference and lives
// outside the mediator, so an id entered through one window outlasts that window.
std::set<int32_t>& Profile2Mediator::noCheckUsers() {
    return platform::perRuntime<NoCheckUsers>().ids;
}

// --- the report

Profile2Mediator::ReportMail Profile2Mediator::reportMail(const ReportParty& reported, const ReportParty& reporter,
                                                          bool reporterIsVip, const UserReportData& report,
                                                          const std::shared_ptr<ArrayCollection>& privateLines,
                                                          const std::shared_ptr<ArrayCollection>& publicLines) {
    // Works from its arguments alone and touches no window state; sendReport gathers the data and
    // sends the result.
    ReportMail mail;
    // The whole joined subject passes through oneLine, so a break in either name or in the reason
    // is removed too. A VIP reporter gives, for example, "Report of user: A by user B [spam]
    // (VIP)".
    mail.subject = oneLine("Report of user: " + str(reported.name) + " by user " + str(reporter.name) + " [" +
                           str(report.reason) + "]" + (reporterIsVip ? " (VIP)" : ""));
    std::string& m = mail.message;
    // The name is cut to one line here as well, since each field of the message is told apart only
    // by standing on its own line.
    m += "Reported User: " + oneLine(str(reported.name)) + "(ID: " + std::to_string(reported.profileId) + ")\n";
    m += "Reported User Level: " + std::to_string(reported.level) + "\n";
    m += "Reported User Age: " + std::to_string(reported.age) + "\n";
    m += "Reporting User: " + oneLine(str(reporter.name)) + "(ID: " + std::to_string(reporter.profileId) + ")\n";
    m += "Reporting User Level: " + std::to_string(reporter.level) + "\n";
    m += "Reporting User Age: " + std::to_string(reporter.age) + "\n";
    m += "Reporting reason: " + str(report.message) + "\n";
    m += "Reporting firstname: " + str(report.firstName) + "\n";
    m += "Reporting lastname: " + str(report.lastName) + "\n";
    m += "Reporting email: " + str(report.email) + "\n";
    m += "Reporting birthday: " + str(report.birthdate) + "\n";
    m += "\n\nPrivate Chat Extract:\n";
    // A null list leaves the heading with nothing under it, and entries of another type are
    // skipped.
    if (privateLines)
        for (const auto& item : privateLines->items())
            if (auto line = item.as<PrivateChatMessage>())
                m += str(line->sender()) + ": " + str(line->message()) + "\n";
    m += "----------";
    m += "\n\nPublic Chat Extract:\n";
    m += "----------\n";
    // The newest public lines are the ones a report is about; they go oldest first.
    std::vector<std::shared_ptr<Object>> lines;
    // The lines are collected before they are cut, so entries that are not public chat messages do
    // not use up part of the limit.
    if (publicLines)
        for (const auto& item : publicLines->items())
            if (auto line = item.as<PublicChatMessage>()) lines.push_back(line);
    // With 250 lines the extract starts at index 150 and quotes 150 to 249; with 100 or fewer it
    // starts at 0. The comparison has to come first because the sizes are unsigned: 40 - 100 would
    // wrap to a huge index and the extract would be empty.
    const std::size_t from = lines.size() > PUBLIC_EXTRACT_LINES ? lines.size() - PUBLIC_EXTRACT_LINES : 0;
    for (std::size_t i = from; i < lines.size(); ++i)
        m += textOf(*lines[i], "sender") + ": " + textOf(*lines[i], "message") + "\n";
    m += "\n\n\n";
    return mail;
}

// Opens the form whose SEND_REPORT event leads to sendReport. Nothing is sent from here, and
// without a context, a view or a bundle no dialog appears.
void Profile2Mediator::displayReportModalDialog() {
    if (!facade() || !view_ || !bundle_) return;
    auto dialog = std::make_shared<ReportProfileModalDialog>();
    // If the base profile cannot be read the dialog still opens, only without the name; the id
    // comes from the model and does not depend on that read.
    if (auto base = readOr([&] { return bundle_->baseProfileInfo(); }, nullptr)) dialog->userName = base->name();
    dialog->userId = model_->profileId;
    dialogListeners_.push_back(dialog->addEventListener(
        Text(ReportProfileModalDialog::SEND_REPORT),
        platform::weakly(weakSelf<Profile2Mediator>(), [](Profile2Mediator* self, Event& event) {
            // Only an event that carries a UserReportData goes on to sendReport; one of another
            // type or with other data is ignored.
            auto* data = dynamic_cast<KalvoVMDataEvent*>(&event);
            if (data)
                if (auto report = data->data.as<UserReportData>()) self->sendReport(report);
        })));
    addClosable(dialog);
    addModalProfileDialog(dialog, Text("blackBackgroundWithAlphaDialog"));
}

// Reads both profiles, mails the report, closes the report dialog and then offers to blacklist the
// reported user.
void Profile2Mediator::sendReport(const std::shared_ptr<UserReportData>& report) {
    auto cache = available<IProfileHost>(contexts::ProfileManager);
    if (!report || !cache || !bundle_ || !authUser_) return;
    const int32_t ownId = ownProfileId();
    std::shared_ptr<IBaseProfileInfo> viewerBase;
    // If the viewer's own base profile is not available yet, this call ends and sendReport is
    // handed over to run again with the same report. Everything above this point can therefore run
    // more than once, so no step with an outside effect, such as the mail, may be moved before it.
    const bool ready = readOrRetry([&] { viewerBase = cache->getBaseProfileInfo(ownId, false, false); },
                                   weakly(&Profile2Mediator::sendReport, report));
    if (!ready) return;
    auto shown = readOr([&] { return bundle_->baseProfileInfo(); }, nullptr);
    if (!shown || !viewerBase) return;
    const auto vip = viewerBase->vipStatus();
    // A missing VIP status counts the same as the value "NONE".
    const bool isVip = vip && vip->val().view() != "NONE";
    // Each party's level and age come from its base profile, while the reporter's name and id come
    // from the signed-in user.
    const ReportParty reported{shown->name(), static_cast<int64_t>(shown->profileId()), shown->level(), shown->age()};
    const ReportParty reporter{authUser_->name(), ownId, viewerBase->level(), viewerBase->age()};
    std::shared_ptr<ArrayCollection> publicLines;
    // The chat may not be running. The list then stays null, and reportMail leaves the public
    // extract empty.
    if (auto chat = Contexts::available(contexts::Chat)) publicLines = chat->as<IChat>().getChatEntries();
    const auto mail = reportMail(reported, reporter, isVip, *report, model_->chatMessages, publicLines);
    // Both callbacks are empty and the call is not waited for, so the steps below run without
    // knowing the outcome of the mail.
    if (auto mailer = remote<EmailService>())
        mailer->sendMail(makeResponder([](const Value&) {}, [](const Value&) {}), ReceiverType::Badprofile,
                         Text(mail.subject), Text(mail.message), model_->profileId);
    // The cast fails when another dialog is the current one, for example after a retry, and that
    // dialog is then left alone. The report dialog is disposed before it is removed, the same
    // order as in removeModal.
    if (auto dialog = std::dynamic_pointer_cast<ReportProfileModalDialog>(currentModalDialog_)) {
        dialog->dispose();
        removeModalProfileDialog(dialog);
    }
    // Passing true makes the blacklisting dialog also confirm the report.
    handleChangeBlacklistStatus(true);
}

// --- blacklisting

void Profile2Mediator::handleChangeBlacklistStatus(bool showReportConfirmation) {
    // Only opens the question and changes no blacklist itself: the dialog answers with a
    // PROFILE_EVENT, and profileEvent sends the request.
    if (!facade() || !view_ || disposed_) return;
    auto dialog = std::make_shared<BlacklistingModalDialogComponent>();
    dialog->username = model_->nickName;
    dialog->profileId = model_->profileId;
    dialog->showReportConfirmationResource = showReportConfirmation;
    // One dialog serves both directions, and this flag tells it which one to offer. It is read
    // once, when the dialog opens.
    dialog->blacklisted = isBlacklisted();
    dialogListeners_.push_back(
        dialog->addEventListener(Text(KalvoProfileEvent::PROFILE_EVENT), weakly(&Profile2Mediator::profileEvent)));
    addClosable(dialog);
    addModalProfileDialog(dialog, Text("blackBackgroundWithAlphaDialog"));
}

// Shared by the blacklisting dialog and the dialog that tells the viewer of being blocked. The
// action string in the event chooses the step; an unknown action or another event type does
// nothing.
void Profile2Mediator::profileEvent(Event& event) {
    auto* request = dynamic_cast<KalvoProfileEvent*>(&event);
    if (!request || !model_) return;
    // May be null. The report branch does not need it and so does not test it, while the two
    // blacklist branches are passed over without it.
    auto service = remote<ProfileService>();
    const std::string_view action = request->action.view();
    if (action == KalvoProfileEvent::REPORT_USER) {
        displayReportModalDialog();
    } else if (service && action == KalvoProfileEvent::BLACKLIST) {
        // The pushed blacklist entry updates the windows; a refusal is shown here.
        service->addToBlackList(makeResponder([](const Value&) {}, weakly(&Profile2Mediator::blacklistFailed, true)),
                                model_->profileId);
    } else if (service && action == KalvoProfileEvent::UNBLACKLIST) {
        // The bound false tells blacklistFailed that a removal was refused; the branch above binds
        // true for an addition.
        service->removeFromBlackList(
            makeResponder([](const Value&) {}, weakly(&Profile2Mediator::blacklistFailed, false)), model_->profileId);
    }
}

// The responder binds the first argument when the request is made, and the fault follows when it
// fails. Without an error manager nothing is shown.
void Profile2Mediator::blacklistFailed(bool adding, const Value& fault) {
    auto errors = Contexts::available(contexts::ErrorManager);
    if (!errors) return;
    const Text code = platform::faultCodeOf(fault);
    // This refusal gets a readable message at INFO level and ends the method. It is looked for
    // only when adding; other faults go on to the DEBUG text with the method's prefix and the
    // fault's own string.
    if (adding && !code.isNull() && code.view() == "IllegalState.NotBlacklistable") {
        errors->as<IErrorManager>().showErrorText(ErrorLevel::INFO, texts::prfile::blacklistQuestion2());
        return;
    }
    const Text message = platform::faultStringOf(fault);
    errors->as<IErrorManager>().showErrorText(
        ErrorLevel::DEBUG,
        Text(std::string(adding ? "onAddToBlackListFault" : "onremoveFromBlackListFault") + str(message)));
}

// --- warnings and the age check

void Profile2Mediator::illegalUserWarning() {
    if (!view_) return;
    // NONE stays in place for the own profile, and when the full profile cannot be read or carries
    // no status. The viewer then gets the plain dialog with a single button.
    std::shared_ptr<FriendshipStatus> status = FriendshipStatus::NONE;
    if (!isOwnProfile()) {
        auto full =
            std::dynamic_pointer_cast<IExternalProfileInfo>(readOr([&] { return bundle_->profileInfo(); }, nullptr));
        if (full && full->friendshipStatus()) status = full->friendshipStatus();
    }
    const bool friendship = status && status->val().view() != "NONE";
    // A held dialog is used again only if it was built with choices and the friendship still
    // stands. A plain one is built anew on each call, and one with choices is dropped once the
    // friendship is over, so that it cannot offer to cancel what no longer exists.
    if (illeagalProfileCanvas_ && (!illegalDialogHasChoices_ || !friendship)) illeagalProfileCanvas_.reset();
    if (!illeagalProfileCanvas_) {
        // Also called with no arguments, by the choices' buttons.
        auto close = platform::weakly(weakSelf<Profile2Mediator>(), &Profile2Mediator::closeComponents);
        std::shared_ptr<BaseDialog> dialog;
        if (!friendship) {
            auto plain = std::make_shared<StandardDialog>();
            plain->setButtonLabelProvider(std::make_shared<DialogTextProvider>(
                Text(texts::toolbar::BUNDLE), Text(texts::toolbar::keys::generalOkayButtonLabel)));
            dialogListeners_.push_back(plain->addEventListener(Text(StandardDialog::DIALOG_BUTTON_CLICKED), close));
            dialog = plain;
        } else {
            auto choices = std::make_shared<MultipleChoicesDialog>();
            // The id and the user are copied into the button's callback, so cancelling acts on the
            // profile shown when the dialog was built and does not need the mediator. Only close
            // depends on the mediator still being there.
            const int32_t id = model_->profileId;
            auto user = authUser_;
            MultipleChoicesDialog::Buttons buttons;
            buttons.push_back(std::make_shared<MultipleChoicesDialogButton>(
                Text(texts::prfile::BUNDLE), Text(texts::prfile::keys::buttonCancelFriendship),
                [user, id, close]() mutable {
                    if (user) user->cancelFriendship(id);
                    close();
                }));
            buttons.push_back(std::make_shared<MultipleChoicesDialogButton>(
                Text(texts::toolbar::BUNDLE), Text(texts::toolbar::keys::generalOkayButtonLabel), close));
            choices->setButtons(std::move(buttons));
            dialog = choices;
        }
        dialog->setCopyText(std::make_shared<DialogTextProvider>(Text(texts::prfile::BUNDLE),
                                                                 Text(texts::prfile::keys::illegalUserText)));
        dialog->setPercentWidth(100);
        dialog->setPercentHeight(100);
        illeagalProfileCanvas_ = dialog;
        // Kept beside the dialog because the next call must know which of the two kinds it holds.
        illegalDialogHasChoices_ = friendship;
    }
    addModalProfileDialog(illeagalProfileCanvas_, Text("blackBackground"));
}

// Works in both directions: it shows the warning while the block applies and takes it down once it
// no longer does, so it can be called again after each change of the base profile.
void Profile2Mediator::isBlockingMeWarning() {
    if (!view_ || !bundle_) return;
    auto base = readOr([&] { return bundle_->baseProfileInfo(); }, nullptr);
    // Either privilege alone is enough to suppress the warning. A base profile that cannot be read
    // counts as no block, which also takes down a warning already shown.
    const bool warn = base && base->isBlockingMe() && !hasPrivilege("ADMIN_TOOL_ACCESS") && !hasPrivilege("MUTE");
    if (!warn) {
        if (!userBlocksMeDialog_) return;
        // removeModalProfileDialog is used only while the warning is the current dialog; when
        // another one stands over it, the GUI manager takes it out from beneath.
        if (userBlocksMeDialog_ == currentModalDialog_) {
            removeModalProfileDialog(userBlocksMeDialog_);
        } else if (auto gui = available<IGuiManager>(contexts::GuiManager)) {
            // Beneath a dialog that opened over it (it has no close of its own): it goes all the
            // same, or it would cover the window once that dialog closes.
            gui->removeWindowLocalModalDialog(userBlocksMeDialog_, view_);
        }
        return;
    }
    // Built only when none is held, so a repeated warning shows the same dialog and adds no second
    // listener.
    if (!userBlocksMeDialog_) {
        auto dialog = std::make_shared<BlockedByUserModalDialog>();
        dialog->userId = model_->profileId;
        dialog->setPercentWidth(100);
        dialog->setPercentHeight(100);
        dialogListeners_.push_back(
            dialog->addEventListener(Text(KalvoProfileEvent::PROFILE_EVENT), weakly(&Profile2Mediator::profileEvent)));
        userBlocksMeDialog_ = dialog;
    }
    addModalProfileDialog(userBlocksMeDialog_, Text("blackBackground"));
}

// Compares which side of 18 the viewer and the profile are on, and asks the viewer only when they
// differ. It does not look into noCheckUsers itself; it only adds to it.
void Profile2Mediator::initializeAgeWarning() {
    if (!view_ || !authUser_) return;
    auto full = readOr([&] { return bundle_->profileInfo(); }, nullptr);
    auto own = authUser_->profile();
    if (!full || !own) return;
    // The limit itself counts as adult: 17 and 18 bring up the dialog, while 18 and 45, or 12 and
    // 17, do not.
    const bool viewerAdult = own->age() >= 18;
    const bool profileAdult = full->age() >= 18;
    const int32_t id = model_->profileId;
    if (viewerAdult == profileAdult) {
        noCheckUsers().insert(id);
        return;
    }
    auto dialog = std::make_shared<AgeWarningDialog>();
    // "plus" stands for an adult viewer on a minor's profile, "minus" for the reverse.
    dialog->direction = Text(viewerAdult ? "plus" : "minus");
    auto weak = weakSelf<Profile2Mediator>();
    // The listeners below are attached to this dialog, so a strong pointer in them would make it
    // keep itself alive.
    std::weak_ptr<AgeWarningDialog> weakDialog = dialog;
    dialogListeners_.push_back(dialog->addEventListener(
        Text(AgeWarningDialog::ACCEPT), [id, then = platform::weakly(weak, [weakDialog](Profile2Mediator* self) {
                                                 if (auto d = weakDialog.lock()) self->removeModal(d);
                                             })](Event&) mutable {
            // The user is let through even once the window is gone.
            noCheckUsers().insert(id);
            // Closes the dialog only if both the mediator and the dialog still exist; the id above
            // is recorded either way.
            then();
        }));
    dialogListeners_.push_back(dialog->addEventListener(
        Text(AgeWarningDialog::DECLINE), platform::weakly(weak, [weakDialog](Profile2Mediator* self, Event&) {
            // Declining takes the dialog away first and then deletes the window's context. The id
            // is not recorded.
            if (auto d = weakDialog.lock()) self->removeModal(d);
            if (auto context = self->facade()) context->deleteContext();
        })));
    addClosable(dialog);
    addModalProfileDialog(dialog, Text("blackBackgroundWithAlphaDialog"));
}

// Connects a dialog's CLOSE event to removeModal. The listener holds both the dialog and the
// mediator weakly, so a late event finds nothing to do.
void Profile2Mediator::addClosable(const std::shared_ptr<platform::UIComponent>& dialog) {
    std::weak_ptr<platform::UIComponent> weakDialog = dialog;
    dialogListeners_.push_back(dialog->addEventListener(
        Text(ProfileModalDialog::CLOSE),
        platform::weakly(weakSelf<Profile2Mediator>(), [weakDialog](Profile2Mediator* self, Event&) {
            if (auto d = weakDialog.lock()) self->removeModal(d);
        })));
}

// A report dialog needs its dispose call before it leaves the window; other dialogs are simply
// removed.
void Profile2Mediator::removeModal(const std::shared_ptr<platform::UIComponent>& dialog) {
    if (auto report = std::dynamic_pointer_cast<ReportProfileModalDialog>(dialog)) report->dispose();
    removeModalProfileDialog(dialog);
}

}  // namespace kalvo
