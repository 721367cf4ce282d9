#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/events/Event.h"
#include "platform/loop/EventLoop.h"
#include "platform/store/LocalStore.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class IMyProfileInfo;
class KalvoWindow;
class LoginMediator;
class SSOLoginPopup;
class SSOTosPopup;
class SSOView;
class UserdataUpdateForm;
class UserImportDescription;

// The member "SSOMediator" of the login manager's context: the registration of a signed-on
// user without an account. Its view's steps follow the offer; the terms are accepted on their
// own when this device accepted them before ("tos" in the store "KalvoVMAuth"); a step that
// answers with the own profile ends the registration and hands the profile to the login
// manager.
class SSOMediator : public Mediator {
public:
    static constexpr std::string_view NAME = "SSOMediator";
    static constexpr const char* AUTH_STORE = "KalvoVMAuth";
    static constexpr const char* TOS_KEY = "tos";
    static constexpr int64_t REDO_DELAY_MS = 10000;

    SSOMediator();
    ~SSOMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    void initialize() override;
    void dispose() override;

    void startSSO(std::shared_ptr<UserImportDescription> offer, bool mock = false);
    void showView();
    void finishSSO(std::shared_ptr<IMyProfileInfo> profile);
    void ssoFailedRedoSignOn();
    void vanishAvatarSelection();

    // Where the store "KalvoVMAuth" comes from, per runtime; by default the client's local stores.
    using StoreProvider = std::function<std::shared_ptr<LocalStore>()>;
    static void setAuthStoreProvider(StoreProvider provider);

    // --- state, for the views' owners and tests
    const std::shared_ptr<SSOView>& view() const { return view_; }
    const std::shared_ptr<KalvoWindow>& popup() const { return popup_; }
    const std::shared_ptr<UserImportDescription>& offer() const { return offer_; }
    bool isMocked() const { return isMocked_; }

private:
    void stepFinished(void (SSOMediator::*step)(const Value&), Event& e);
    void killRequested();
    void mockSelected(Event& e);
    void tosAccepted(Event& e);
    void tosStored(Event& e);
    void tosNotStored();
    void loginSent(Event& e);
    void loginFieldsChanged(const std::weak_ptr<SSOLoginPopup>& login);
    void redoSignOn();
    std::shared_ptr<LoginMediator> loginManager() const;
    bool registered() const;
    void addModal(const std::shared_ptr<KalvoWindow>& window);
    void removeModal(const std::shared_ptr<KalvoWindow>& window);
    void closePopup();
    void openTosPopup();
    void acceptTosAutomatically();
    void presetSex();
    // A profile finishes; an offer or bare bytes are taken over. False when it finished.
    bool applyResult(const Value& result);
    void chooseStateFromOffer();
    void avatarsFinished(const Value& result);
    void birthdayFinished(const Value& result);
    void loginOpen();
    void loginFailed();
    void loginFinished(const Value& result);
    void updatePortrait();
    static void logEvent(const char* action, const Text& label = Text());

    std::shared_ptr<SSOView> view_;
    std::shared_ptr<KalvoWindow> popup_;
    std::shared_ptr<UserImportDescription> offer_;
    std::shared_ptr<UserdataUpdateForm> form_;
    bool isMocked_ = false;
    std::vector<Subscription> viewListeners_;
    std::vector<Subscription> popupListeners_;
    std::vector<Subscription> formListeners_;
    std::vector<Subscription> fieldWatch_;
    Subscription landscape_;
    std::vector<Subscription> redoTimers_;
};

}  // namespace kalvo
