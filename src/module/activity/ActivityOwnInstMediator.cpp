/*
 * Adds the owner's actions to the shared stream view: publishing, deleting and the privacy
 * setting. Publishing and deleting take an entry from the panel's event, send its id with a
 * responder that carries the entry, and change the local lists only once the server has answered.
 * The delete dialog and the settings are made on first use, kept for later ones and shown over the
 * panel, with a flag for each that records whether it is up. A privacy choice goes through a form,
 * whose committed or fault event decides what the settings show next.
 */
#include "module/activity/ActivityOwnInstMediator.h"

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "core/mapping/Mapping.h"
#include "core/rpc/FireAndForgetResponder.h"
#include "domain/Log.gen.h"
#include "domain/content/DictionaryCollection.h"
#include "domain/content/EnvelopeDictionaryCollection.h"
#include "domain/content/NotificationEnvelopes.gen.h"
#include "domain/forms/FormEvent.h"
#include "domain/forms/Forms.gen.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/profile/ProfileInfo.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "domain/services/Services.gen.h"
#include "domain/support/MessageInterfaces.h"
#include "framework/activityStream/ActivityMessagingData.h"
#include "framework/activityStream/ActivityPostFeedbackItem.h"
#include "framework/activityStream/CommentBoxItem.h"
#include "framework/activityStream/IActivityMessagingData.h"
#include "framework/activityStream/ShowMoreItem.h"
#include "module/activity/Activity.texts.h"
#include "module/activity/ActivityMessageEvent.h"
#include "module/activity/ActivitySettings.h"
#include "module/activity/ActivityStreamEvent.h"
#include "module/activity/ActivityStreamPanel.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/logging/ErrorLevel.h"
#include "texts/Shared.texts.h"
#include "uikit/model/DialogTextProvider.h"
#include "uikit/view/windows/StandardDialog.h"

namespace kalvo {

ActivityOwnInstMediator::ActivityOwnInstMediator(std::shared_ptr<platform::DisplayObjectContainer> container)
    : ActivityOtherInstMediator(std::move(container)) {
    // Set here and not in initialize, since the base's initialize already passes it on to the
    // panel.
    setIsOwnStream(true);
}

ActivityOwnInstMediator::~ActivityOwnInstMediator() = default;

// Class info written by hand: the notification panel makes the view by name on its activity
// container, a constructor argument that a declaration line does not state.
const ClassInfo& ActivityOwnInstMediator::classInfoStatic() {
    static const ClassInfo info({
        .qualifiedName = "com.kalvo.activity::ActivityOwnInstMediator",
        .base = &ActivityOtherInstMediator::classInfoStatic(),
        .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<ActivityOwnInstMediator>()); },
        .construct = [](Args arguments) -> std::shared_ptr<Object> {
            // The cast gives null both for a missing container and for a value of the wrong type,
            // and the null check below tells them apart: no argument or a null one makes a view
            // that is not placed, while a text, for example, raises the error.
            auto container = arguments.empty() ? nullptr : arguments[0].as<platform::DisplayObjectContainer>();
            if (!arguments.empty() && !arguments[0].isNull() && !container)
                throw Error(Text("ActivityOwnInstMediator takes the container it shows the stream in"));
            return std::make_shared<ActivityOwnInstMediator>(std::move(container));
        },
    });
    return info;
}

void ActivityOwnInstMediator::initialize() {
    ActivityOtherInstMediator::initialize();
    auto view = panel();
    ownListeners_.push_back(view->addEventListener(Text(ActivityStreamEvent::OPEN_ACTIVITY_SETTINGS),
                                                   weakly(&ActivityOwnInstMediator::onOpenSettings)));
    ownListeners_.push_back(view->addEventListener(Text(ActivityMessageEvent::DELETE_ACTIVITY),
                                                   weakly(&ActivityOwnInstMediator::onDelete)));
    ownListeners_.push_back(view->addEventListener(Text(ActivityMessageEvent::PUBLISH_ACTIVITY),
                                                   weakly(&ActivityOwnInstMediator::onPublish)));
}

// The dialogs are taken down while the panel they cover is still in its container, because the
// base then removes it. A privacy choice still on its way loses its form and listeners here, so
// its answer reaches no handler of this view.
void ActivityOwnInstMediator::dispose() {
    ownListeners_.clear();
    privacyChoice_.reset();
    privacyFormEvents_.clear();
    privacyForm_.reset();
    closeDeleteDialog();
    closeSettings();
    ActivityOtherInstMediator::dispose();
}

void ActivityOwnInstMediator::initializeStream() {
    // The ticker may have asked for the first page already.
    if (isInitiallyLoaded() || isInitiallyLoading()) return;
    ActivityOtherInstMediator::initializeStream();
}

// No owner is sent, unlike for another user's stream. The answer comes back through the base's
// pageResponder and is handled like its other pages.
void ActivityOwnInstMediator::loadStream(Text anchorId, int32_t count, bool commentsOnly) {
    auto service = remote<NotificationService>();
    if (!service) return;
    service->getOwnActivityStream(pageResponder(commentsOnly, count), anchorId, count, commentsOnly);
}

// --- publishing

void ActivityOwnInstMediator::onPublish(Event& event) {
    auto* publish = dynamic_cast<ActivityMessageEvent*>(&event);
    auto service = remote<NotificationService>();
    if (!publish || !publish->activityEnvelope || !service) return;
    auto entry = publish->activityEnvelope;
    // A fault changes nothing.
    service->publishActivity(responder(&ActivityOwnInstMediator::publishResult, nullptr, entry), entry->id());
}

// The server answers a publish with the entry's new id. Without one, the entry keeps its old id,
// its place in the lists and its published mark as they were.
void ActivityOwnInstMediator::publishResult(std::shared_ptr<ActivityEnvelope> entry, const Value& event) {
    const Value answer = platform::resultOf(event);
    if (!answer.isText() || answer.asText().empty()) return;
    const Text newId = answer.asText();
    // Read before setId, because the lists still file the entry under the old id. If the id goes
    // from 17 to 42, hasKey has to be asked for 17, and itemUpdated then moves the entry from 17
    // to 42; a list asked for 42 would not find it.
    const Text oldId = entry->id();
    entry->setId(newId);
    if (auto activity = std::dynamic_pointer_cast<IActivity>(entry->content().asObject()))
        activity->setActivityId(newId);
    // Both keyed lists and the ticker move the entry to its new key.
    const Value item(std::static_pointer_cast<Object>(entry));
    if (auto model = std::dynamic_pointer_cast<ActivityMessagingData>(data_))
        for (const auto& list : {model->allList(), model->commentsList()})
            if (list && list->hasKey(Value(oldId))) list->itemUpdated(item, "id", Value(oldId), Value(newId));
    if (auto ticker = data_ ? data_->tickerList() : nullptr; ticker && ticker->hasKey(oldId))
        ticker->itemUpdated(item, "id", Value(oldId), Value(newId));
    entry->setIsPublished(true);
}

// --- deleting

void ActivityOwnInstMediator::onDelete(Event& event) {
    event.stopPropagation();
    auto* request = dynamic_cast<ActivityMessageEvent*>(&event);
    if (!request || !request->activityEnvelope) return;
    if (!deleteDialog_) {
        deleteDialog_ = std::make_shared<MultipleChoicesDialog>();
        deleteDialog_->setCopyText(std::make_shared<DialogTextProvider>(Text(texts::alert::BUNDLE),
                                                                        Text(texts::alert::keys::DeleteConfirmation)));
        auto cancel = std::make_shared<MultipleChoicesDialogButton>(
            Text(texts::toolbar::BUNDLE), Text(texts::toolbar::keys::generalCancelButtonLabel),
            weakly(&ActivityOwnInstMediator::cancelDelete), Text("buttonGrey"));
        auto ok = std::make_shared<MultipleChoicesDialogButton>(Text(texts::toolbar::BUNDLE),
                                                                Text(texts::toolbar::keys::generalOkayButtonLabel),
                                                                weakly(&ActivityOwnInstMediator::confirmDelete));
        deleteDialog_->setButtons(MultipleChoicesDialog::Buttons{cancel, ok});
    }
    // Replaced even while the dialog is already up, so the confirmation applies to the entry asked
    // for last: a request for A followed by one for B deletes B alone.
    deleteDialog_->tempData = Value(std::static_pointer_cast<Object>(request->activityEnvelope));
    if (deleteDialogShown_) return;
    auto gui = available<IGuiManager>(contexts::GuiManager);
    if (!gui || !panel()) return;
    gui->addWindowLocalModalDialog(deleteDialog_, panel());
    deleteDialogShown_ = true;
}

void ActivityOwnInstMediator::cancelDelete() {
    closeDeleteDialog();
}

void ActivityOwnInstMediator::confirmDelete() {
    // The entry is taken out first: closeDeleteDialog empties tempData, and afterwards there would
    // be nothing left to delete.
    auto entry = deleteDialog_ ? deleteDialog_->tempData.as<ActivityEnvelope>() : nullptr;
    closeDeleteDialog();
    if (entry) deleteEntry(entry);
}

// Works whether or not the dialog was made or shown, so cancel, confirm and dispose can all call
// it. Emptying tempData lets go of the entry, while the dialog itself stays for the next request.
void ActivityOwnInstMediator::closeDeleteDialog() {
    if (!deleteDialog_) return;
    deleteDialog_->tempData = Value();
    if (!deleteDialogShown_) return;
    deleteDialogShown_ = false;
    if (auto gui = available<IGuiManager>(contexts::GuiManager); gui && panel())
        gui->removeWindowLocalModalDialog(deleteDialog_, panel());
}

// An entry needs a usable id and content of its own. A null or empty id is refused, as is the
// literal text null, and so are the rows the list holds for display: comment box, post feedback
// and show more. Such a row is refused even if its id is 42.
bool ActivityOwnInstMediator::isDeletable(const ActivityEnvelope& entry) {
    const Text& id = entry.id();
    if (id.isNull() || id.empty() || id == "null") return false;
    const Value& content = entry.content();
    return !content.as<CommentBoxItem>() && !content.as<ActivityPostFeedbackItem>() && !content.as<ShowMoreItem>();
}

// The check comes after the confirmation, so a refused entry is reported and does not reach
// deleteActivity. An accepted one stays in the lists until the server has answered.
void ActivityOwnInstMediator::deleteEntry(const std::shared_ptr<ActivityEnvelope>& entry) {
    if (!isDeletable(*entry)) {
        reportInvalidDelete(*entry);
        return;
    }
    auto service = remote<NotificationService>();
    if (!service) return;
    // A fault changes nothing.
    service->deleteActivity(responder(&ActivityOwnInstMediator::deleteResult, nullptr, entry), entry->id());
}

void ActivityOwnInstMediator::deleteResult(std::shared_ptr<ActivityEnvelope> entry, const Value&) {
    if (data_) data_->removeActivityItem(entry);
}

// Sends the details of a refused entry to the log as a warning, without handling an answer. The id
// goes through toDisplayText because it may be null here, which is one of the reasons for refusing
// an entry.
void ActivityOwnInstMediator::reportInvalidDelete(const ActivityEnvelope& entry) {
    const std::string shortMessage = "Calling deleteActivity for incorrect item.id";
    std::string text = shortMessage + "\n";
    text += "class: " + toString().str() + "\n";
    // The version line is left out while the version is null, empty or still the word unset.
    const Text& version = Mapping::getInstance().runtimeVersion;
    if (!version.isNull() && !version.empty() && version != "unset") text += "runtime version: " + version.str() + "\n";
    text += "id: " + platform::toDisplayText(Value(entry.id())).str() + "\n";
    text += "owner: " + std::to_string(entry.owner()) + "\n";
    text += "timestamp: " + platform::toDisplayText(Value(entry.timestamp())).str() + "\n";
    text += std::string("isPublished: ") + (entry.isPublished() ? "true" : "false") + "\n";
    text += "content: " + platform::toDisplayText(entry.content()).str() + "\n";
    auto record = std::make_shared<LogMessage>();
    record->setShortMessage(Text(shortMessage));
    record->setMessage(Text(text));
    record->setFaultCode(Text("IllegalState.invalidDeleteActivity"));
    record->setLogSeverity(LogSeverity::Warning);
    if (auto email = remote<EmailService>()) email->log(std::make_shared<FireAndForgetResponder>(), record);
}

// --- settings

void ActivityOwnInstMediator::onOpenSettings(Event& event) {
    event.stopPropagation();
    // The settings and their two subscriptions are made once, so opening them again does not
    // attach a second pair of listeners.
    if (!settings_) {
        settings_ = std::make_shared<ActivitySettings>();
        settingsClose_ =
            settings_->addEventListener(Text(ActivitySettings::CLOSE), weakly(&ActivityOwnInstMediator::closeSettings));
        privacyChoice_ = settings_->addEventListener(Text(ActivitySettings::PRIVACY_SETTING_CHOSEN),
                                                     weakly(&ActivityOwnInstMediator::onPrivacySettingChosen));
    }
    // What the server has saved, while no choice is on its way.
    if (!privacyForm_) settings_->setPrivacySetting(savedPrivacySetting());
    if (settingsShown_) return;
    auto gui = available<IGuiManager>(contexts::GuiManager);
    if (!gui || !panel()) return;
    gui->addWindowLocalModalDialog(settings_, panel());
    settingsShown_ = true;
}

// Closing does not cancel a choice on its way: the form and its listeners stay, and the answer
// still updates the profile and the hidden settings.
void ActivityOwnInstMediator::closeSettings() {
    if (!settings_ || !settingsShown_) return;
    settingsShown_ = false;
    if (auto gui = available<IGuiManager>(contexts::GuiManager); gui && panel())
        gui->removeWindowLocalModalDialog(settings_, panel());
}

// --- the privacy setting

Text ActivityOwnInstMediator::savedPrivacySetting() const {
    auto user = available<IUserHost>(contexts::User);
    auto authUser = user ? user->authUser() : nullptr;
    auto profile = authUser ? authUser->profile() : nullptr;
    auto setting = profile ? profile->activityStreamPrivacySetting() : nullptr;
    // A gap anywhere on the way to the setting, from the user host down to a null value, reads as
    // EVERYBODY, so the settings get a value to show even without a profile.
    return setting && !setting->val().isNull() ? setting->val() : Text("EVERYBODY");
}

void ActivityOwnInstMediator::onPrivacySettingChosen(Event& event) {
    auto* chosen = dynamic_cast<KalvoVMDataEvent*>(&event);
    if (!chosen || !chosen->data.isText()) return;
    // One choice on its way at a time: a later one replaces it, and only its answer counts.
    privacyFormEvents_.clear();
    privacyForm_ = std::make_shared<ActivityStreamPrivacySettingForm>();
    privacyForm_->initForm(std::make_shared<ActivityStreamPrivacySetting>(chosen->data.asText()));
    // Sent even though initForm recorded no change: the choice is the whole form.
    privacyForm_->setCommitEvenIfNothingChanged(true);
    // The profile service takes profile forms past the fault handling, as its own stub sends them.
    privacyForm_->setCommitUninterceptable(true);
    // Both listeners are attached before the commit, so that its outcome cannot arrive unheard.
    privacyFormEvents_.push_back(privacyForm_->addEventListener(Text(FormEvent::COMMITED),
                                                                weakly(&ActivityOwnInstMediator::privacySettingSaved)));
    privacyFormEvents_.push_back(privacyForm_->addEventListener(
        Text(FormEvent::COMMITFAULT), weakly(&ActivityOwnInstMediator::privacySettingFailed)));
    // A commit that returns false is treated like a fault event: the form is dropped and the
    // settings go back to the saved value.
    if (!privacyForm_->commitForm()) privacySettingFailed();
}

void ActivityOwnInstMediator::privacySettingSaved() {
    // Moving the form out marks that no choice is on its way any more, while the local pointer
    // keeps the form alive for the lines below, which still read the setting from it.
    auto form = std::move(privacyForm_);
    privacyFormEvents_.clear();
    auto user = available<IUserHost>(contexts::User);
    auto authUser = user ? user->authUser() : nullptr;
    // The own profile carries what the server saved; the next opening reads it there.
    if (auto profile = authUser ? authUser->profile() : nullptr; profile && form)
        profile->setActivityStreamPrivacySetting(form->activityStreamPrivacySetting());
    if (settings_) settings_->setPrivacySetting(savedPrivacySetting());
}

// Dropping the form also lets onOpenSettings refresh the shown setting again, which it leaves
// alone while a form is held.
void ActivityOwnInstMediator::privacySettingFailed() {
    privacyFormEvents_.clear();
    privacyForm_.reset();
    // The choice was not saved: the settings show what is.
    if (settings_) settings_->setPrivacySetting(savedPrivacySetting());
    if (auto errors = available<IErrorManager>(contexts::ErrorManager))
        errors->showErrorText(ErrorLevel::INFO, texts::alert::generalServerError());
}

}  // namespace kalvo
