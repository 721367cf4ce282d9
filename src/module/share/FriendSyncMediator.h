#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "module/share/IShareHost.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class FriendSyncPanel;
class IUserData;
namespace platform {
class Event;
}

// The member "FriendSyncMediator" of its own context, started at sign-on: once the network
// friends are imported it offers those already in the world, not yet friends here and without an
// open request, all ticked, in a dialog that waits behind any other. Confirming asks each one
// chosen for friendship; closing, having nobody to offer, or an import that ends without its
// result, ends the member and loads the promotions.
class FriendSyncMediator : public Mediator, public IShareHost {
public:
    static constexpr std::string_view NAME = "FriendSyncMediator";
    static constexpr std::string_view PROMOTION_CONTEXT = contexts::Promotion;

    FriendSyncMediator();
    ~FriendSyncMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }
    void initialize() override;
    void dispose() override;
    // IShareHost: the panel's tracking.
    std::optional<IAnalytics::Stub> analytics() const override;

    const std::shared_ptr<FriendSyncPanel>& panel() const { return panel_; }
    bool isFirstTime() const { return isFirstTime_; }
    // The greeting of a request: the own network name in the bundle's text.
    Text greeting() const;

private:
    void importDone(platform::Event& e);
    // The importer's context went: without the flag set, no import will come.
    void importerGone(platform::Event& e);
    void askForOpenRequests();
    void openRequests(const Value& result);
    void requestsFailed(const Value&);
    void show();
    void onConfirm(platform::Event& e);
    void onClose(platform::Event& e);
    void logMissingProfileId(const Text& networkId);
    void end();
    void endNow();

    std::shared_ptr<IUserData> user_;
    std::shared_ptr<FriendSyncPanel> panel_;
    bool isFirstTime_ = false;
    bool disposed_ = false;
    std::vector<Subscription> listening_;
    Subscription importWait_;
    Subscription importerGone_;
};

}  // namespace kalvo
