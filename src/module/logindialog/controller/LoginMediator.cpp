/*
 * Takes the user from start-up to a profile that a session can start with. The common links are
 * fetched first, then the launch token signs on, and its answer leads to a session, an import
 * offer or the login. A login takes two calls, one that yields the access code and one that yields
 * the profile. Both ways meet in handOn(). Failed links and failed sign-ons share one counter and
 * one timer, and when the tries are used up restartSignOn() takes over.
 */
#include "module/logindialog/controller/LoginMediator.h"

#include <cmath>
#include <ctime>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/builder/PathBuilder.h"
#include "core/features/FeatureHost.h"
#include "core/mapping/Mapping.h"
#include "core/preloading/StartUpProgress.h"
#include "core/rpc/ErrorCheckUtil.h"
#include "core/rpc/KalvoAccessCode.h"
#include "core/rpc/RPCManagerBase.h"
#include "core/user/UserData.h"
#include "domain/forms/Forms.gen.h"
#include "domain/profile/CommonLinkInfo.gen.h"
#include "domain/profile/MyProfileInfo.gen.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "domain/services/ProfileService.gen.h"
#include "domain/services/Services.gen.h"
#include "module/logindialog/Auth.texts.h"
#include "module/logindialog/Logout.texts.h"
#include "module/logindialog/controller/SSOMediator.h"
#include "module/logindialog/events/LoginEvent.h"
#include "module/logindialog/view/ChangePasswordDialog.h"
#include "module/logindialog/view/LoginDialog.h"
#include "module/logindialog/view/RememberedLogin.h"
#include "platform/log/Log.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/util/ParseNumber.h"
#include "platform/value/Error.h"
#include "platform/value/PerRuntime.h"
#include "platform/value/Responder.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/logging/LogUtil.h"
#include "runtime/logging/TimeLog.h"
#include "uikit/model/DialogTextProvider.h"
#include "uikit/view/images/Preloader.h"
#include "uikit/view/windows/StandardDialog.h"

namespace kalvo {

namespace {

// Held weakly: start-up owns both for the whole run, and the runtime never keeps them alive.
struct LoginState {
    std::weak_ptr<IRPCManager> rpcManager;
    std::weak_ptr<IFacade> mainFacade;
    bool enforceSso = false;
    double dialogOffsetY = 0;
    // A null channelUser means that no pair was configured, and setChannelCredentials() then does
    // nothing.
    Text channelUser, channelPassword;
};

LoginState& state() {
    return platform::perRuntime<LoginState>();
}

std::shared_ptr<IKalvoLogger> logger() {
    return LogUtil::getLogger(LoginMediator::classInfoStatic());
}

constexpr const char* kProgressPart = "login";

// A null text matches nothing, and a text shorter than the head compares unequal without an error.
bool startsWith(const Text& text, std::string_view head) {
    return !text.isNull() && text.view().substr(0, head.size()) == head;
}

// The data of a remote call's answer, which comes as a result event.
platform::FaultEvent* faultEventOf(const Value& info) {
    // Null for anything that is not a fault event, including an empty value; callers then treat
    // the failure as one without a code.
    return info.isObject() ? dynamic_cast<platform::FaultEvent*>(info.asObject().get()) : nullptr;
}

// UTC minus local time, in minutes, at the loop's wall-clock time.
int32_t timezoneOffsetMinutes() {
    const auto nowMs = EventLoop::current().clock().wallTimeMs();
    const std::time_t seconds = static_cast<std::time_t>(std::floor(nowMs / 1000.0));
    std::tm local{};
    localtime_r(&seconds, &local);
    // The sign is turned round: two hours east of UTC, tm_gmtoff is 7200 and the result -120; five
    // hours west, -18000 gives 300. Daylight saving is included, since the offset is that of the
    // present local time.
    return static_cast<int32_t>(-local.tm_gmtoff / 60);
}

void showError(int32_t level, const Text& text) {
    // Without an error manager the message is dropped and the login flow goes on.
    if (auto errors = Contexts::available(contexts::ErrorManager))
        errors->as<IErrorManager>().showErrorText(level, text);
}

void showErrorCode(int32_t code) {
    if (auto errors = Contexts::available(contexts::ErrorManager))
        errors->as<IErrorManager>().showErrorCode(ErrorLevel::FATAL, code);
}

void logAnalyticsEvent(const char* category, const char* action, const char* label) {
    if (auto analytics = Contexts::available(contexts::Analytics))
        analytics->as<IGoogleAnalytics>().logEvent(Text(category), Text(action), Text(label));
}

}  // namespace

struct LoginMediator::Impl {
    std::vector<Subscription> loginDialogListeners;
    Subscription passwordListener;
    // One slot serves the waits for the links, for the sign-on and for a duplicate session, so a
    // newly scheduled wait takes the place of the last.
    Subscription ssoRetryTimer;
    Subscription loginRelay;
};

LoginMediator::LoginMediator() : impl_(std::make_unique<Impl>()) {}
LoginMediator::~LoginMediator() = default;

void LoginMediator::setRpcManager(std::shared_ptr<IRPCManager> manager) {
    state().rpcManager = std::move(manager);
}
std::shared_ptr<IRPCManager> LoginMediator::rpcManager() {
    return state().rpcManager.lock();
}
void LoginMediator::setMainFacade(std::shared_ptr<IFacade> facade) {
    state().mainFacade = std::move(facade);
}
std::shared_ptr<IFacade> LoginMediator::mainFacade() {
    return state().mainFacade.lock();
}
bool LoginMediator::enforceSso() {
    return state().enforceSso;
}
void LoginMediator::setEnforceSso(bool value) {
    state().enforceSso = value;
}
double LoginMediator::DIALOG_OFFSET_Y() {
    return state().dialogOffsetY;
}
void LoginMediator::setDIALOG_OFFSET_Y(double value) {
    state().dialogOffsetY = value;
}

void LoginMediator::setChannelCredentialPair(Text user, Text password) {
    // Never shown in clear, wherever a text holding them is logged.
    Log::instance().setSecret("channelUser", user.view());
    Log::instance().setSecret("channelPassword", password.view());
    // Moved last, because the calls above still read views of both texts.
    state().channelUser = std::move(user);
    state().channelPassword = std::move(password);
}

// Throws when the manager was never set or has already gone, so callers can use the reference
// without a test.
IRPCManager& LoginMediator::rpc() {
    auto manager = rpcManager();
    if (!manager) throw Error("the login manager has no remote-call manager");
    return *manager;
}

template <class Service>
std::shared_ptr<Service> LoginMediator::loginService() {
    // Looked up anew for each use. A missing service and one of another type both throw, so the
    // result is never null.
    auto service = std::dynamic_pointer_cast<Service>(rpc().getRemoteService(Text(Service::NAME)));
    if (!service) throw Error("no remote service " + std::string(Service::NAME));
    return service;
}

// --- start

void LoginMediator::initialize() {
    // The manager may be missing, which is why each later use of guiManager tests it first.
    // authUser likewise stays as it was without a user context.
    guiManager = Contexts::available(contexts::GuiManager);
    if (auto user = Contexts::available(contexts::User)) authUser = user->as<IUserHost>().authUser();
    // The user's world starts where the declarations say: the start-up context's scripts for
    // "login" run once the session start or the first session's avatar set-up raises it.
    if (auto context = facade()) {
        // The listener belongs to the context it dispatches on, so it holds that context weakly; a
        // strong reference would let the context keep itself alive.
        impl_->loginRelay = context->addEventListener(
            Text("login"), platform::weakly(std::weak_ptr<IContextFacade>(context), [](IContextFacade* c) {
                c->dispatchEvent(std::make_shared<KalvoVMEvent>(Text(KalvoVMEvent::RELAY), Text("login")));
            }));
    }
    retrieveCommonInfos();
}

void LoginMediator::retrieveCommonInfos() {
    loginService<ProfileService>()->getCommonLinks(
        makeResponder(withResult(weakly(&LoginMediator::commonLinksResult)),
                      weakly(&LoginMediator::scheduleRetry, &LoginMediator::commonLinksRetry)));
}

void LoginMediator::commonLinksResult(const Value& result) {
    StartUpProgress::updateProgress(kProgressPart, 0.5);
    // An answer of another type leaves links null: isHttps becomes false, the storage bases stay
    // as they are, and the sign-on still follows.
    auto links = std::dynamic_pointer_cast<ICommonLinkInfo>(result.asObject());
    Mapping::getInstance().isHttps = links && startsWith(links->baseUrl(), "https://");
    if (auto user = std::dynamic_pointer_cast<UserData>(authUser))
        user->getRestrictedNamespace(UserDataAccess())->setCommonLinkInfo(links);
    if (links) {
        // On https both arguments are the protected base; otherwise the first one is the public
        // base.
        PathBuilder::setS3Bases(Mapping::getInstance().isHttps ? links->s3ProtectedBaseUrl() : links->s3PublicBaseUrl(),
                                links->s3ProtectedBaseUrl());
    }
    signOn();
}

// The step is passed as a member pointer, so the same wait serves the links and the sign-on. It is
// bound weakly and does not keep the mediator alive until the timer fires.
void LoginMediator::scheduleRetry(void (LoginMediator::*step)()) {
    impl_->ssoRetryTimer = loop().setTimeout(SSO_RETRY_DELAY_MS, weakly(step));
}

void LoginMediator::commonLinksRetry() {
    // Counted like a failed sign-on, so that a start whose links never come ends in the restart.
    ++ssoRetryCount;
    // With a maximum of 3, the first and second failure try again and the third restarts. Failed
    // sign-ons raise the same count, so the links and the sign-on share these tries.
    if (ssoRetryCount < static_cast<int64_t>(ssoRetryMaxAmount))
        retrieveCommonInfos();
    else
        restartSignOn();
}

// --- sign-on

void LoginMediator::signOn() {
    // An enforced single sign-on runs as a mock without an offer and bypasses the launch token.
    if (enforceSso()) {
        startSSO(nullptr, true);
        return;
    }
    signOnWithToken();
}

void LoginMediator::startSSO(const std::shared_ptr<UserImportDescription>& offer, bool mock) {
    auto context = facade();
    if (!context) return;
    // An earlier try may have left its mediator under the same name; it goes before the new one is
    // registered.
    if (context->retrieveMediator(Text(SSOMediator::NAME))) context->removeMediator(Text(SSOMediator::NAME));
    auto sso = std::make_shared<SSOMediator>();
    context->registerMediator(sso);
    sso->startSSO(offer, mock);
}

void LoginMediator::signOnWithToken(Text domainId, Text affiliate, Text languages, Text selectedLanguage) {
    auto facade = mainFacade();
    // The given value wins, then the launch parameter, then the literal word "null", so a field is
    // never left out.
    auto part = [&facade](const Text& given, const char* parameter) -> std::string {
        if (!given.isNull()) return given.str();
        const Text launch = facade ? facade->getParameter(Text(parameter)) : Text();
        return launch.isNull() ? std::string("null") : launch.str();
    };
    // Four fields in a fixed order: with domainId "5" and neither arguments nor launch parameters
    // for the rest, the text is "5;null;null;null".
    const std::string text = part(domainId, "domainId") + ";" + part(affiliate, "affiliate") + ";" +
                             part(languages, "languages") + ";" + part(selectedLanguage, "selectedLanguage");
    // Taken from the argument alone, not from the launch parameter; a missing or unreadable number
    // gives 0.
    domainID = domainId.isNull() ? 0 : parseInteger<int32_t>(domainId.view()).value_or(0);
    const Mapping& mapping = Mapping::getInstance();
    const Value args[] = {Value(mapping.signOnToken()), Value(Text(text)), Value(mapping.secret()),
                          Value(timezoneOffsetMinutes())};
    rpc().callRemoteMethodUninterceptable(
        Text("SignOnService"), Text("signOn"),
        makeResponder(withResult(weakly(&LoginMediator::signOnResult)), weakly(&LoginMediator::signOnFault)), args);
}

// The type of the answer decides: a profile means that the user is known and is handed on, an
// import description starts the single sign-on with that offer, and anything else, null included,
// leads to the login.
void LoginMediator::signOnResult(const Value& result) {
    StartUpProgress::updateProgress(kProgressPart, 0.5);
    logAnalyticsEvent("registration", "sign_in", "successful");
    logger()->debug("the sign-on answered {0}",
                    {Value(Text(result.isObject() ? std::string(result.asObject()->classInfo().qualifiedName())
                                                  : std::string(result.isNull() ? "null" : "a value")))});
    if (auto profile = std::dynamic_pointer_cast<IMyProfileInfo>(result.asObject())) {
        handOn(profile);
        return;
    }
    if (auto offer = std::dynamic_pointer_cast<UserImportDescription>(result.asObject())) {
        startSSO(offer, false);
        return;
    }
    loginUser();
}

// Shows the message for faults that another try would not cure. True means that the user has been
// told and the caller must stop, without a retry or a login dialog.
bool LoginMediator::fatalFault(const Text& code) {
    if (code == "IllegalState.UserTooYoung") {
        showError(ErrorLevel::FATAL, texts::auth::sso_ErrTooYoung());
    } else if (code == "IllegalState.UserBannedException") {
        showErrorCode(27);
    } else if (code == "IllegalState.SsoFailed") {
        showErrorCode(28);
    } else if (code == "IllegalState.UserDeletedDelay") {
        showErrorCode(31);
    } else {
        return false;
    }
    return true;
}

// The tests run from the most specific case to the general one: a duplicate session, a fatal code,
// a password mismatch, and last the counted retry, which also takes failures that carry no fault
// at all.
void LoginMediator::signOnFault(const Value& info) {
    auto* event = faultEventOf(info);
    const platform::Fault* fault = event ? event->fault.get() : nullptr;
    if (fault && ErrorCheckUtil::isDuplicateSessionFault(*fault)) {
        // The broker ends the doubled session; the next attempt gets a new one. Not counted, and
        // after the same short random pause as every replay of a duplicate session.
        const auto delay = static_cast<int64_t>(std::floor(loop().random().next() * 1500)) + 1000;
        // A random value of 0.5 gives 750 + 1000, a wait of 1750 ms; the pause is never shorter
        // than a second. It goes to signOn() directly and so leaves ssoRetryCount alone.
        impl_->ssoRetryTimer = loop().setTimeout(delay, weakly(&LoginMediator::signOn));
        return;
    }
    if (fault && fatalFault(fault->faultCode)) return;
    // The exception's name is searched for within the fault text, since it may stand among other
    // words. A retry with the same data would fail again, so the user is asked to log in.
    if (fault && !fault->faultString.isNull() &&
        fault->faultString.view().find("UserPasswordHashMismatchException") != std::string_view::npos) {
        openLoginDialog();
        return;
    }
    scheduleRetry(&LoginMediator::ssoFailedRedoSignOn);
}

void LoginMediator::ssoFailedRedoSignOn() {
    ++ssoRetryCount;
    if (ssoRetryCount < static_cast<int64_t>(ssoRetryMaxAmount)) {
        // startSSO() replaces an old mediator itself, but the token path does not, so the one from
        // the failed try is removed here.
        if (auto context = facade(); context && context->retrieveMediator(Text(SSOMediator::NAME)))
            context->removeMediator(Text(SSOMediator::NAME));
        signOn();
        return;
    }
    restartSignOn();
}

void LoginMediator::setDomainIdByAffiliate() {
    Text affiliate;
    if (auto resources = Contexts::available(contexts::ResourceManager)) {
        const Value value = resources->getProperty("affiliate");
        if (value.isText()) affiliate = value.asText();
    }
    std::string label = affiliate.isNull() ? std::string() : affiliate.str();
    // "kalvo_de" becomes "de"; 6 is the length of the removed part. "kalvo_us" becomes "us" and
    // then "en", the label the table is searched for.
    if (auto at = label.find("kalvo_"); at != std::string::npos) label.erase(at, 6);
    if (label == "us") label = "en";
    // The first row with the label wins. Without a match domainID keeps its value.
    for (const auto& row : Mapping::getInstance().domainMappings) {
        if (row.label == label) {
            domainID = static_cast<int32_t>(row.data);
            return;
        }
    }
}

// --- login

void LoginMediator::loginUser(Text email, Text password, bool informWeb) {
    informWebAfterLogin = informWeb;
    // Remembered data is consulted when at least one part is missing. Each part that is stored
    // then replaces the given one, and a part that is not stored leaves it in place.
    if ((features::on(features::mobile) || features::on(features::desktop)) && (email.isNull() || password.isNull())) {
        const auto remembered = RememberedLogin::read();
        if (!remembered.email.isNull()) email = remembered.email;
        if (!remembered.password.isNull()) password = remembered.password;
    }
    // One missing part is enough to ask the user; the server is not called with half a login.
    if (email.isNull() || password.isNull()) {
        openLoginDialog();
        return;
    }
    loginUserOnServer(email, password);
}

void LoginMediator::openLoginDialog() {
    TimeLog::log("show login");
    // Takes down a dialog that is still open together with its listener, so there is never more
    // than one and a login is not sent twice.
    closeLoginScreen();
    loginDialog = std::make_shared<LoginDialog>();
    viewComponent_ = Value(std::static_pointer_cast<Object>(loginDialog));
    impl_->loginDialogListeners.push_back(
        loginDialog->addEventListener(Text(LoginEvent::LOGINEVENT), weakly(&LoginMediator::loginRequested)));
    if (guiManager) guiManager->as<IGuiManager>().addModalDialog(loginDialog);
}

void LoginMediator::loginRequested(Event& event) {
    authenticateLogin(std::static_pointer_cast<Event>(event.shared_from_this()));
}

void LoginMediator::authenticateLogin(const EventPtr& event) {
    TimeLog::log("start login");
    auto login = std::dynamic_pointer_cast<LoginEvent>(event);
    // Another event under the same name carries no credentials and is ignored.
    if (!login) return;
    loginUserOnServer(login->nick, login->password);
}

void LoginMediator::loginUserOnServer(const Text& email, const Text& password) {
    // Registered before the password enters the form and the call, so that log texts written from
    // here on hide it.
    Log::instance().setSecret("loginPassword", password.view());
    auto form = std::make_shared<LoginForm>();
    form->initForm(Text(), Text(), false, features::on(features::mobile), 0);
    form->setEmail(email);
    form->setPassword(password);
    const Value args[] = {Value(std::static_pointer_cast<Object>(form))};
    // The password rides with the call (in memory only): a demanded change starts from it.
    rpc().callRemoteMethodUninterceptable(
        Text("AuthenticationService"), Text("login"),
        makeResponder(weakly(&LoginMediator::loginAnswered, password), weakly(&LoginMediator::loginFault)), args);
}

void LoginMediator::loginAnswered(const Text& password, const Value& answer) {
    loginResult(resultOf(answer), password);
}

// Accepts two forms of success: a LoginResult with the access code and a flag for a demanded
// password change, or the bare access code as text. Null and undefined count as a failed login.
void LoginMediator::loginResult(const Value& result, const Text& typedPassword) {
    StartUpProgress::updateProgress(kProgressPart, 1);
    Text password = typedPassword;
    if (auto answer = std::dynamic_pointer_cast<LoginResult>(result.asObject())) {
        // Kept only when the server demands a change, because onProfileResult() takes a password
        // that is not null as that demand.
        if (!answer->changePassword()) password = Text();
        setAccessCode(answer->ac());
    }
    if (result.isUndefined() || result.isNull()) {
        onProfileFault(Value());
        return;
    }
    if (result.isText()) {
        password = Text();
        setAccessCode(result.asText());
    }
    setChannelCredentials();
    // Fetches the profile, and must come after the access code and the channel credentials have
    // been set. The password travels on to the answer's handler.
    rpc().callRemoteMethod(
        Text("AuthenticationService"), Text("helloWorld"),
        makeResponder(weakly(&LoginMediator::profileAnswered, password), weakly(&LoginMediator::onProfileFault)));
}

void LoginMediator::loginFault(const Value& info) {
    auto* event = faultEventOf(info);
    // The user has already seen the specific message; the general one about an invalid login would
    // contradict it.
    if (event && event->fault && fatalFault(event->fault->faultCode)) return;
    onProfileFault(info);
}

void LoginMediator::profileAnswered(const Text& password, const Value& answer) {
    onProfileResult(resultOf(answer), password);
}

void LoginMediator::onProfileResult(const Value& result, const Text& password) {
    auto profile = std::dynamic_pointer_cast<IMyProfileInfo>(result.asObject());
    // Without the own profile there is nobody to start a session for: the login failed.
    if (!profile) {
        onProfileFault(Value());
        return;
    }
    // The session does not start yet: the profile waits in the dialog until handlePwdChanged()
    // hands it on.
    if (!password.isNull()) {
        // A dialog left from an earlier login is used again with its listener, and gets just the
        // new password and profile.
        if (!changePassword) {
            changePassword = std::make_shared<ChangePasswordDialog>();
            impl_->passwordListener =
                changePassword->addEventListener(Text(Event::CHANGE), weakly(&LoginMediator::handlePwdChanged));
        }
        changePassword->setOldPwd(password);
        changePassword->setMyProfileInfo(profile);
        if (guiManager) guiManager->as<IGuiManager>().addModalDialog(changePassword, false, false, true, true);
        return;
    }
    handOn(profile);
}

void LoginMediator::handlePwdChanged() {
    // Dropped first, so a second change event cannot hand the same profile on twice.
    impl_->passwordListener = {};
    // The local reference keeps the dialog alive through handOn(), whatever happens to the member
    // meanwhile.
    auto dialog = changePassword;
    if (!dialog) return;
    auto profile = dialog->myProfileInfo();
    // The change is done: the dialog leaves the screen before the session starts behind it.
    if (guiManager) guiManager->as<IGuiManager>().removeModalDialog(dialog);
    handOn(profile);
    dialog->setMyProfileInfo(nullptr);
    changePassword.reset();
}

void LoginMediator::handOn(const std::shared_ptr<IMyProfileInfo>& profile) {
    // When checkDorvasUser() answers true, no session is started from here.
    if (!checkDorvasUser(profile)) handleLoggedInUser(profile);
}

// The common end of failed logins: the user can type again, sees the warning, and the manager is
// logged out so that the next try starts afresh.
void LoginMediator::onProfileFault(const Value& info) {
    // An open dialog is used again and its state set back. There is none when a remembered login
    // failed, for example, and then one is opened.
    if (loginDialog)
        loginDialog->setCurrentState(Text());
    else
        openLoginDialog();
    showError(ErrorLevel::WARNING, texts::auth::invalidLogin());
    // The failure has been shown here, so the event's default handling is called off.
    if (auto* event = faultEventOf(info)) event->preventDefault();
    if (auto manager = std::dynamic_pointer_cast<RPCManagerBase>(rpcManager())) manager->logout();
    // The manager forgot the pair: the next login hands it over again.
    credentialsSet = false;
}

// --- access code and credentials

void LoginMediator::setAccessCode(const Text& ac) {
    // Made a secret before it is stored, so no log text can show it in between.
    Log::instance().setSecret("ac", ac.view());
    KalvoAccessCode::set(ac);
}

void LoginMediator::setChannelCredentials() {
    // One handover is enough until onProfileFault() logs the manager out and clears the flag.
    if (credentialsSet) return;
    auto manager = std::dynamic_pointer_cast<RPCManagerBase>(rpcManager());
    // A deployment without a pair has nothing to hand over.
    if (!manager || state().channelUser.isNull()) return;
    // Set before the attempt: a handover that throws is logged, and is not repeated until a failed
    // login clears the flag.
    credentialsSet = true;
    try {
        manager->setCredentials(state().channelUser, state().channelPassword);
    } catch (const std::exception& e) {
        logger()->warn("the channel credentials were not handed over: {0}", {Value(Text(e.what()))});
    }
}

// --- reconnect and logout

void LoginMediator::reconnect(Text roomId, std::shared_ptr<Function> callback) {
    reconnecting = std::move(roomId);
    onReconnected = std::move(callback);
    // With the enforcement still on, signOn() would start the mock single sign-on instead of using
    // the token.
    setEnforceSso(false);
    informWebAfterLogin = false;
    signOn();
}

// Does nothing here; DesktopLoginMediator overrides it to log in a user who already has an
// account.
void LoginMediator::ssoSignOn(bool) {}
void LoginMediator::signonLinkAccount() {}

void LoginMediator::logoutUser(bool, bool confirm) {
    // Without confirmation the logout goes out at once; otherwise nothing is sent until the user
    // presses the logout button.
    if (!confirm) {
        sendLogout();
        return;
    }
    auto dialog = std::make_shared<MultipleChoicesDialog>();
    dialog->setCopyText(std::make_shared<DialogTextProvider>(Text("prfile"), Text("logoutWarningText")));
    dialog->setDialogImageSource(Value(Text("info")));
    auto cancel = std::make_shared<MultipleChoicesDialogButton>(
        Text("prfile"), Text("buttonCancel"), weakly(&LoginMediator::logoutDialogHandler), Text("buttonGrey"));
    auto logout = std::make_shared<MultipleChoicesDialogButton>(
        Text("prfile"), Text("logoutLabel"), weakly(&LoginMediator::doLogoutHandler), Text("StandardButton"));
    dialog->setButtons(MultipleChoicesDialog::Buttons{cancel, logout});
    logoutDialog = dialog;
    if (guiManager) guiManager->as<IGuiManager>().addModalDialog(dialog);
}

void LoginMediator::closeLogoutDialog() {
    auto dialog = std::dynamic_pointer_cast<MultipleChoicesDialog>(logoutDialog);
    // Cleared before the removal, so a second call finds no dialog and does nothing.
    logoutDialog.reset();
    if (dialog && guiManager) guiManager->as<IGuiManager>().removeModalDialog(dialog);
}

void LoginMediator::logoutDialogHandler() {
    closeLogoutDialog();
}

void LoginMediator::doLogoutHandler() {
    // The question leaves first, then a loader of the stage's size covers the screen while the
    // server is asked.
    closeLogoutDialog();
    auto loader = std::make_shared<CenteredPreloaderWithText>();
    loader->setPreloadingText(texts::prfile::logoutLoaderMessage());
    loader->setLoaderBackgroundAlpha(0);
    if (guiManager) {
        auto gui = guiManager->as<IGuiManager>();
        loader->setWidth(gui.stageWidth());
        loader->setHeight(gui.stageHeight());
        gui.addModalDialog(loader);
    }
    sendLogout();
}

void LoginMediator::sendLogout() {
    // The same handler takes success and failure, so the logout is completed on the client even
    // when the server answers with a fault.
    auto completed = weakly(&LoginMediator::logoutCompleted);
    loginService<AuthenticationService>()->logoutUser(makeResponder(completed, completed));
}

// --- closing

void LoginMediator::closeLoginScreen() {
    // The member is emptied before the dialog is taken down, so a call that comes back here during
    // the removal finds nothing to close.
    auto dialog = std::move(loginDialog);
    loginDialog.reset();
    impl_->loginDialogListeners.clear();
    if (!dialog) return;
    // The focus is taken away while the dialog is still on the stage; once removed, it may have no
    // stage to ask.
    if (auto* s = dialog->stage()) s->setFocus(nullptr);
    if (guiManager) guiManager->as<IGuiManager>().removeModalDialog(dialog);
    viewComponent_ = Value();
}

void LoginMediator::dispose() {
    // The pending retry goes first, so that no sign-on starts for a mediator that has been
    // removed.
    impl_->ssoRetryTimer = {};
    impl_->passwordListener = {};
    impl_->loginRelay = {};
    closeLoginScreen();
    authUser.reset();
    // Released last, since closeLoginScreen() needs it to take the dialog off the screen.
    guiManager.reset();
}

}  // namespace kalvo
