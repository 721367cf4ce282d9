/*
 * Leads a user through a sign-up that starts from an import offer: terms, avatar, nickname and
 * birthday, or a login to an existing account. startSSO shows the view and settles the terms
 * first; after that the view's events, wired in initialize(), drive the steps. Step results mostly
 * pass through applyResult, which either ends the run with a profile or updates the offer from
 * which the next view state is chosen. finishSSO hands over to the login manager and removes the
 * mediator. At most one popup is tracked in popup_, and a mocked run walks the same steps without
 * using their results.
 */
#include "module/logindialog/controller/SSOMediator.h"

#include <cmath>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/features/FeatureHost.h"
#include "core/mapping/Mapping.h"
#include "core/vm/KalvoVMGlobals.h"
#include "domain/forms/FormEvent.h"
#include "domain/forms/Forms.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "module/logindialog/Auth.texts.h"
#include "module/logindialog/controller/LoginMediator.h"
#include "module/logindialog/view/SSOView.h"
#include "platform/log/Swallow.h"
#include "platform/store/LocalStores.h"
#include "platform/value/ByteArray.h"
#include "platform/value/PerRuntime.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

namespace {

// Held per runtime, so a provider set in one runtime does not affect the store used by another.
struct StoreState {
    SSOMediator::StoreProvider provider;
};

StoreState& storeState() {
    return platform::perRuntime<StoreState>();
}

// A provider that has been set wins outright, even when it returns null. Otherwise the
// application's local store is used, or null if there is no application or it has no stores.
// Callers must cope with null and with exceptions.
std::shared_ptr<LocalStore> authStore() {
    if (storeState().provider) return storeState().provider();
    auto globals = KalvoVMGlobals::getInstance();
    auto app = globals ? globals->application() : nullptr;
    if (!app || !app->localStores()) return nullptr;
    return app->localStores()->getLocal(SSOMediator::AUTH_STORE, "/");
}

bool installedApplication() {
    return features::on(features::mobile) || features::on(features::desktop);
}

}  // namespace

SSOMediator::SSOMediator() = default;
SSOMediator::~SSOMediator() = default;

void SSOMediator::setAuthStoreProvider(StoreProvider provider) {
    storeState().provider = std::move(provider);
}

// Looked up by name on each use instead of being kept, so the result is null once the context or
// the login manager is gone.
std::shared_ptr<LoginMediator> SSOMediator::loginManager() const {
    auto context = facade();
    return context ? std::dynamic_pointer_cast<LoginMediator>(context->retrieveMediator(Text(LoginMediator::NAME)))
                   : nullptr;
}

// Compares identity, not just the name: another mediator registered under the same name does not
// count as this one. The cast brings both pointers to the same base type before they are compared.
bool SSOMediator::registered() const {
    auto context = facade();
    return context && context->retrieveMediator(Text(NAME)).get() == static_cast<const IControllerMediator*>(this);
}

// "finished" is sent as a plain registration event and its label is ignored; every other action is
// filed under "avatar_chooser" with its label. Without an analytics context nothing is sent.
void SSOMediator::logEvent(const char* action, const Text& label) {
    auto analytics = Contexts::available(contexts::Analytics);
    if (!analytics) return;
    if (std::string_view(action) == "finished")
        analytics->as<IGoogleAnalytics>().logEvent(Text("registration"), Text("finished"));
    else
        analytics->as<IGoogleAnalytics>().logEvent(Text("registration"), Text("avatar_chooser"), Text(action), label);
}

void SSOMediator::addModal(const std::shared_ptr<KalvoWindow>& window) {
    if (auto gui = Contexts::available(contexts::GuiManager)) gui->as<IGuiManager>().addModalDialog(window);
}

void SSOMediator::removeModal(const std::shared_ptr<KalvoWindow>& window) {
    if (auto gui = Contexts::available(contexts::GuiManager)) gui->as<IGuiManager>().removeModalDialog(window);
}

void SSOMediator::initialize() {
    view_ = std::make_shared<SSOView>();
    viewComponent_ = Value(std::static_pointer_cast<Object>(view_));
    // The returned handles are collected in viewListeners_, which dispose() clears before it
    // discards the view.
    auto on = [this](const char* type, auto handler) {
        viewListeners_.push_back(view_->addEventListener(Text(type), std::move(handler)));
    };
    on(SSOLoginEvent::LOGIN_OPEN, weakly(&SSOMediator::loginOpen));
    on(SSOEvent::FINISHED_AVATARS, weakly(&SSOMediator::stepFinished, &SSOMediator::avatarsFinished));
    on(SSOEvent::FINISHED_BIRTHDAY, weakly(&SSOMediator::stepFinished, &SSOMediator::birthdayFinished));
    on(SSOEvent::FINISHED_LOGIN, weakly(&SSOMediator::stepFinished, &SSOMediator::loginFinished));
    on(SSOLoginEvent::LOGIN_FAILED, weakly(&SSOMediator::loginFailed));
    on(SSOEvent::REQUEST_KILL, weakly(&SSOMediator::killRequested));
}

// Lets the three FINISHED events share one handler that unpacks the result for the given step. The
// cast is unchecked, so register it only for event types that carry an SSOEvent.
void SSOMediator::stepFinished(void (SSOMediator::*step)(const Value&), Event& e) {
    (this->*step)(static_cast<SSOEvent&>(e).result);
}

void SSOMediator::killRequested() {
    if (auto context = facade()) context->removeMediator(Text(NAME));
}

void SSOMediator::dispose() {
    viewListeners_.clear();
    landscape_ = {};
    formListeners_.clear();
    fieldWatch_.clear();
    if (view_) {
        removeModal(view_);
        view_->discard();
    }
    view_.reset();
    viewComponent_ = Value();
}

// A mocked run sets isMocked_ and then comes back here with mock false, at once if an offer was
// passed, or through mockSelected after one is picked in the test tool. The flag stays set, so the
// later steps know that the run is mocked.
void SSOMediator::startSSO(std::shared_ptr<UserImportDescription> offer, bool mock) {
    logEvent("visible");
    if (mock) {
        isMocked_ = true;
        if (offer) {
            startSSO(std::move(offer), false);
            return;
        }
        auto tool = std::make_shared<UserImportDescriptionTestTool>();
        closePopup();
        popup_ = tool;
        popupListeners_.push_back(
            tool->addEventListener(Text(SSOMockEvent::MOCK_SELECTED), weakly(&SSOMediator::mockSelected)));
        addModal(tool);
        return;
    }
    offer_ = std::move(offer);
    // Before initialize() and after dispose() there is no view; the offer is kept, but nothing is
    // shown.
    if (!view_) return;
    view_->userImportDescription = offer_;
    view_->isMocked = isMocked_;
    showView();
    if (features::on(features::mobile)) {
        // Called once by hand because the listener below reports only later changes.
        updatePortrait();
        landscape_ = features::host().addEventListener(Text("landscapeChanged"), weakly(&SSOMediator::updatePortrait));
        view_->isMobile = true;
    }
    if (offer_ && offer_->mustAcceptTos()) {
        std::shared_ptr<LocalStore> store;
        try {
            store = authStore();
        } catch (const std::exception&) {
            swallow(log(), "no store: the terms are asked for");
            store = nullptr;
        }
        const Value tos = store ? store->get(TOS_KEY) : Value();
        // Only a stored boolean true skips the popup. A missing store, a missing key or a value of
        // another type leads to the question.
        if (tos.isBool() && tos.asBool())
            acceptTosAutomatically();
        else
            openTosPopup();
        // The sex is not preset yet: accepting the terms may bring a new offer, so tosAccepted and
        // tosStored do it afterwards.
        return;
    }
    presetSex();
}

void SSOMediator::mockSelected(Event& e) {
    // Taken out of the event before closePopup() lets go of the tool that sent it.
    auto chosen = static_cast<SSOMockEvent&>(e).userImportDescription;
    closePopup();
    startSSO(chosen, false);
}

void SSOMediator::updatePortrait() {
    if (view_) view_->portrait = !features::on(features::landscape);
}

void SSOMediator::showView() {
    if (registered() && view_) addModal(view_);
}

// The offer's sex is used only when it has one and does not leave the choice to the user;
// otherwise the view starts with UNKNOWN.
void SSOMediator::presetSex() {
    if (!view_) return;
    if (!offer_ || offer_->chooseSex() || !offer_->sex())
        view_->sex = Sex::UNKNOWN;
    else
        view_->sex = offer_->sex();
}

// Also clears fieldWatch_, since those listeners sit on the fields of the login popup. Calling it
// with no popup open is harmless, which lets every opener call it first.
void SSOMediator::closePopup() {
    popupListeners_.clear();
    fieldWatch_.clear();
    if (popup_) removeModal(popup_);
    popup_.reset();
}

void SSOMediator::openTosPopup() {
    closePopup();
    auto tos = std::make_shared<SSOTosPopup>();
    tos->userImportDescription = offer_;
    popup_ = tos;
    popupListeners_.push_back(
        tos->addEventListener(Text(SSOTosEvent::ACCEPTED_TOS), weakly(&SSOMediator::tosAccepted)));
    addModal(tos);
}

void SSOMediator::tosAccepted(Event& e) {
    auto& accepted = static_cast<SSOTosEvent&>(e);
    if (view_) view_->tosEmailEnabled = accepted.tosEmailEnabled;
    const Value result = accepted.result;
    closePopup();
    // False means that the result was a profile and finishSSO has already run, so the view must
    // not be moved on.
    if (!applyResult(result)) return;
    presetSex();
    if (view_) view_->setCurrentState(Text());
}

// Commits the acceptance through a form without showing anything. Both listeners are attached
// before commitForm(), so an answer that comes during the call is not missed. A fault falls back
// to the popup in tosNotStored.
void SSOMediator::acceptTosAutomatically() {
    form_ = std::make_shared<UserdataUpdateForm>();
    form_->initForm(offer_, Text(), std::nan(""), false, false, 0, Text());
    form_->setHasAcceptedTOS(true);
    formListeners_.push_back(form_->addEventListener(Text(FormEvent::COMMITED), weakly(&SSOMediator::tosStored)));
    formListeners_.push_back(form_->addEventListener(Text(FormEvent::COMMITFAULT), weakly(&SSOMediator::tosNotStored)));
    form_->commitForm();
}

void SSOMediator::tosStored(Event& e) {
    const Value result = static_cast<FormEvent&>(e).result;
    formListeners_.clear();
    // Remembering the acceptance is optional: a failing store costs only the shortcut next time,
    // and this registration goes on.
    try {
        if (auto store = authStore()) {
            store->set(TOS_KEY, Value(true));
            store->flush();
        }
    } catch (const std::exception&) {
        swallow(log(), "the accepted terms were not stored: the next registration asks again", LogEventLevel::WARN);
    }
    if (!applyResult(result)) return;
    // Must follow applyResult, which may have replaced offer_; the mark belongs on the offer now
    // in use.
    if (offer_) offer_->setMustAcceptTos(false);
    presetSex();
    if (view_) view_->setCurrentState(Text());
}

void SSOMediator::tosNotStored() {
    if (offer_) offer_->setMustAcceptTos(true);
    formListeners_.clear();
    openTosPopup();
}

// Sorts a step's result by its type. A profile finishes the run and gives false, telling the
// caller to stop. An offer replaces offer_ and passes its encrypted data to the view; bare bytes
// replace only that data. Null or any other object changes nothing and gives true.
bool SSOMediator::applyResult(const Value& result) {
    const auto object = result.asObject();
    if (auto profile = std::dynamic_pointer_cast<IMyProfileInfo>(object)) {
        finishSSO(profile);
        return false;
    }
    if (auto offer = std::dynamic_pointer_cast<UserImportDescription>(object)) {
        offer_ = offer;
        if (view_) view_->encryptedUserData = offer->encryptedUserData();
    } else if (auto bytes = std::dynamic_pointer_cast<ByteArray>(object)) {
        if (view_) view_->encryptedUserData = bytes;
    }
    return true;
}

// The base state is for choosing email or sex, so an offer with either still open goes there. With
// neither open, or with no offer, the nickname and birthday state is shown.
void SSOMediator::chooseStateFromOffer() {
    if (!view_) return;
    const bool base = offer_ && (offer_->changeEmail() || offer_->chooseSex());
    view_->setCurrentState(base ? Text() : Text(SSOView::STATE_NICKNAME_BIRTHDAY));
}

void SSOMediator::avatarsFinished(const Value& result) {
    logEvent("selected", Mapping::getInstance().ssoAvatarTemplateName());
    // A mocked run has no server result to end it, so the offer alone decides. With only
    // chooseNickName set it goes to the nickname state; with none of the four choices set it
    // finishes here.
    if (isMocked_) {
        if (offer_ && (offer_->changeEmail() || offer_->chooseSex()))
            view_->setCurrentState(Text());
        else if (offer_ && (offer_->chooseBirthday() || offer_->chooseNickName()))
            view_->setCurrentState(Text(SSOView::STATE_NICKNAME_BIRTHDAY));
        else
            finishSSO(nullptr);
        return;
    }
    if (!applyResult(result)) return;
    chooseStateFromOffer();
}

void SSOMediator::birthdayFinished(const Value& result) {
    if (isMocked_) {
        finishSSO(nullptr);
        return;
    }
    if (!applyResult(result)) return;
    // A result that is not a profile leaves the sign-up open, so the state is chosen again from
    // the offer, which the result may just have replaced.
    chooseStateFromOffer();
}

void SSOMediator::loginOpen() {
    // An installed application leaves this dialog and lets the main login manager sign on;
    // elsewhere the login opens as a popup over the view.
    if (installedApplication()) {
        logEvent("existing_account");
        if (view_) removeModal(view_);
        if (auto main = Contexts::available(contexts::Main)) main->as<ILoginManager>().ssoSignOn(true);
        return;
    }
    closePopup();
    auto login = std::make_shared<SSOLoginPopup>();
    login->userImportDescription = offer_;
    popup_ = login;
    popupListeners_.push_back(login->addEventListener(Text(SSOLoginEvent::DO_LOGIN), weakly(&SSOMediator::loginSent)));
    popupListeners_.push_back(
        login->addEventListener(Text(SSOLoginEvent::LOGIN_CLOSE), weakly(&SSOMediator::closePopup)));
    addModal(login);
}

void SSOMediator::loginSent(Event& e) {
    // The popup only collects the input. The view sends it, and the outcome is awaited through the
    // LOGIN_FAILED and FINISHED_LOGIN listeners on the view.
    if (view_) view_->sendForm(static_cast<SSOLoginEvent&>(e).loginForm);
}

void SSOMediator::loginFailed() {
    // The cast gives null when the popup has been closed or is of another kind, and the failure
    // then has nowhere to be shown.
    auto login = std::dynamic_pointer_cast<SSOLoginPopup>(popup_);
    if (!login) return;
    login->isSomeFormCommitting = false;
    const Text error = texts::auth::sso_ErrExternalizeFault();
    // The same error goes on both fields, as the failure does not tell which of them was wrong.
    const std::vector<ValidationResult> shown{{true, Text(), Text("externalizeFault"), error}};
    login->field_email()->applyValidationResults(Text("text"), shown);
    login->field_password()->applyValidationResults(Text("text"), shown);
    // Drops the listeners of an earlier failure, so repeated failures do not pile them up.
    fieldWatch_.clear();
    // The popup is passed weakly because its own fields hold the handler; a strong pointer there
    // could keep the popup alive.
    auto clear = weakly(&SSOMediator::loginFieldsChanged, std::weak_ptr<SSOLoginPopup>(login));
    fieldWatch_.push_back(login->field_email()->addEventListener(Text(Event::CHANGE), clear));
    fieldWatch_.push_back(login->field_password()->addEventListener(Text(Event::CHANGE), clear));
}

void SSOMediator::loginFieldsChanged(const std::weak_ptr<SSOLoginPopup>& login) {
    auto popup = login.lock();
    if (!popup) return;
    popup->field_email()->applyValidationResults(Text("text"), {});
    popup->field_password()->applyValidationResults(Text("text"), {});
    // One change in either field clears both errors, and the watch ends until the next failure.
    fieldWatch_.clear();
}

void SSOMediator::loginFinished(const Value& result) {
    if (isMocked_) {
        finishSSO(nullptr);
        return;
    }
    // A result without a profile is ignored and the run stays open.
    if (auto profile = std::dynamic_pointer_cast<IMyProfileInfo>(result.asObject())) finishSSO(profile);
}

void SSOMediator::finishSSO(std::shared_ptr<IMyProfileInfo> profile) {
    logEvent("finished");
    auto manager = loginManager();
    // Fetched before the login manager is called, since that call may already take this mediator
    // out of the context. registered() is asked again below for the same reason, so that a
    // successor under the same name is not removed.
    auto context = facade();
    // Kept alive until the end of this call, whatever the login manager does with the member.
    auto self = shared_from_this();
    if (manager) {
        if (isMocked_)
            manager->loginUser();
        else
            manager->handleLoggedInUser(std::move(profile));
    }
    if (context && registered()) context->removeMediator(Text(NAME));
}

void SSOMediator::ssoFailedRedoSignOn() {
    redoTimers_.push_back(loop().setTimeout(REDO_DELAY_MS, weakly(&SSOMediator::redoSignOn)));
}

void SSOMediator::redoSignOn() {
    // dispose() does not cancel these timers; this check makes one that fires after the removal do
    // nothing.
    if (!registered()) return;
    if (auto manager = loginManager()) manager->ssoFailedRedoSignOn();
}

// Clears the template name that avatarsFinished reports as the label of its "selected" event.
void SSOMediator::vanishAvatarSelection() {
    Mapping::getInstance().setSsoAvatarTemplateName(Text());
}

}  // namespace kalvo
