#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/core/Core.gen.h"
#include "module/logindialog/controller/IDelayedAuthTask.h"
#include "platform/events/Event.h"
#include "platform/loop/EventLoop.h"
#include "runtime/mvc/ControllerMediator.h"
#include "runtime/mvc/IFacade.h"

namespace kalvo {

class AcceptTosPopup;
class CallProxy;
class ChangePasswordDialog;
class DictionaryCollection;
class SocialNetworkFriendInfo;
class IBaseProfileInfo;
class IMyProfileInfo;
class LoginDialog;
class ProfileService;
class RememberedLogin;
class SSOMediator;
class UserImportDescription;

// The member "LoginManager" of the start-up context: takes the client from its start to a
// known, logged-in user (common links, sign-on with the host's token, the registration of a
// new account, the login with e-mail and password), reconnects and logs out. Start-up hands
// it, class-wide, the remote-call manager and the client facade before any context starts.
class LoginMediator : public Mediator, public ILoginManager {
public:
    static constexpr std::string_view NAME = "LoginManager";
    static constexpr int64_t SSO_RETRY_DELAY_MS = 5000;

    LoginMediator();
    ~LoginMediator() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Class-wide, one per runtime; null until start-up sets them,
    // and once their owner is gone.
    static void setRpcManager(std::shared_ptr<IRPCManager> manager);
    static std::shared_ptr<IRPCManager> rpcManager();
    // Framework-internal.
    static void setMainFacade(std::shared_ptr<IFacade> facade);
    static std::shared_ptr<IFacade> mainFacade();
    // Class-wide switches a host variant may set (one per runtime).
    static bool enforceSso();
    static void setEnforceSso(bool value);
    static double DIALOG_OFFSET_Y();
    static void setDIALOG_OFFSET_Y(double value);
    // The channel credential pair of the deployment (settings "channel-user", "channel-password").
    static void setChannelCredentialPair(Text user, Text password);

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&ILoginManager::desc}; }
    void initialize() override;
    void dispose() override;

    // ILoginManager
    void loginUser(Text email = Text(), Text password = Text(), bool informWeb = false) override;
    void reconnect(Text roomId, std::shared_ptr<Function> callback) override;
    void ssoSignOn(bool flag) override;
    void signonLinkAccount() override;
    void logoutUser(bool flag, bool confirm = true) override;

    // Counts a failed sign-on and signs on again, or restarts once the tries are used up.
    void ssoFailedRedoSignOn();

    // --- Session start (defined with the session start itself) ---
    // Entry of the session start: the age and terms gates, then startAppWithLoggedInUser.
    void handleLoggedInUser(std::shared_ptr<IMyProfileInfo> profile);
    // The start proper, after the gates.
    void startAppWithLoggedInUser(std::shared_ptr<IMyProfileInfo> profile);
    // Starter items and the first own room of a first session.
    void initializeStuffIfFirstSession();
    // The Dorvas account check: true when it takes over (the login manager then waits).
    bool checkDorvasUser(std::shared_ptr<IMyProfileInfo> profile);

    // --- Session start: the fame level the partner tracker hears, and the avatar directory check
    static int32_t calculateLevel(double famePoints);
    void checkForFakeAvatarDir(const std::shared_ptr<IBaseProfileInfo>& baseProfile,
                               const std::shared_ptr<IMyProfileInfo>& profile);

    // Sets the access code: Mapping.ac and the messaging classes' ac.
    static void setAccessCode(const Text& ac);
    // Hands the channel credential pair to the remote-call manager unless it already has it.
    void setChannelCredentials();
    // Takes the login dialog off the screen and forgets it.
    void closeLoginScreen();

    // --- Instance fields, shared with the session start ---
    bool informWebAfterLogin = false;
    bool credentialsSet = false;
    std::shared_ptr<IUserData> authUser;
    std::shared_ptr<CallProxy> guiManager;
    int32_t ssoRetryCount = 0;
    uint32_t ssoRetryMaxAmount = 4;
    Text reconnecting;
    std::shared_ptr<Function> onReconnected;
    std::shared_ptr<Object> logoutDialog;
    std::shared_ptr<ChangePasswordDialog> changePassword;
    int32_t domainID = 0;
    std::shared_ptr<IDelayedAuthTask> delayedTaskAfterLogin;
    std::shared_ptr<LoginDialog> loginDialog;

protected:
    // --- Hooks of the host variants ---
    virtual void restartSignOn() {}
    virtual void logoutCompleted() {}
    virtual void signOn();
    virtual void setDomainIdByAffiliate();
    virtual void signOnWithToken(Text domainId = Text(), Text affiliate = Text(), Text languages = Text(),
                                 Text selectedLanguage = Text());
    virtual void openLoginDialog();
    virtual void loginResult(const Value& result, const Text& password);
    virtual void authenticateLogin(const EventPtr& event);
    // Session start: the Dorvas panel closed (defined with the session start).
    virtual void onDorvasClose(const EventPtr& event);
    // Session start: a dynamic link the host passed (defined with the session start).
    virtual void receivedDynamicLink(Text link);

    // State of the session start's own, defined with it.
    struct SessionStartState;
    std::shared_ptr<SessionStartState> sessionStartState;

private:
    // The profile service of the session start's calls; throws "no remote service" without it.
    std::shared_ptr<ProfileService> profileService() const;
    void loginRequested(Event& event);
    void dorvasClosed(Event& event);
    void tosAccepted(const std::weak_ptr<AcceptTosPopup>& shown);
    void tosStored(const std::weak_ptr<AcceptTosPopup>& shown);
    void ownBaseProfileArrived(const std::shared_ptr<SocialNetworkFriendInfo>& own,
                               const std::shared_ptr<DictionaryCollection>& friends,
                               const std::weak_ptr<IMyProfileInfo>& started,
                               const std::shared_ptr<IBaseProfileInfo>& base);
    void delayedTaskCompleted();
    void rewardsAnswered(bool ok, const Value& answer);
    void loginAnswered(const Text& password, const Value& answer);
    void profileAnswered(const Text& password, const Value& answer);
    IRPCManager& rpc();
    // The typed stub of a service on the login's own remote-call manager; throws without it.
    template <class Service>
    std::shared_ptr<Service> loginService();
    void retrieveCommonInfos();
    void commonLinksResult(const Value& result);
    void commonLinksRetry();
    void scheduleRetry(void (LoginMediator::*step)());
    void startSSO(const std::shared_ptr<UserImportDescription>& offer, bool mock);
    void signOnResult(const Value& result);
    void signOnFault(const Value& info);
    // The fatal reactions shared by sign-on and login; false for any other code.
    bool fatalFault(const Text& code);
    void loginUserOnServer(const Text& email, const Text& password);
    void loginFault(const Value& info);
    void onProfileResult(const Value& result, const Text& password);
    void onProfileFault(const Value& info);
    void handlePwdChanged();
    // The Dorvas check, then the session start unless the check takes over.
    void handOn(const std::shared_ptr<IMyProfileInfo>& profile);
    void closeLogoutDialog();
    void logoutDialogHandler();
    void doLogoutHandler();
    void sendLogout();

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace kalvo
