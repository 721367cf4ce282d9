#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/social/Social.gen.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class IUserData;
class PrivateChatMessage;
class P2D;

// The member "ProfileController" of "com.kalvo.profile::Controller": opens one window context per
// viewed profile (or raises the open one), keeps the private chat lines per partner for as long as
// the client runs and delivers each arriving line to the list, the partner's window, a bubble over
// the partner's avatar and the notification centre, and fetches and orders badge lists.
class Profile2Controller : public ControllerMediator, public IProfile2Controller {
public:
    static constexpr std::string_view NAME = "ProfileController";
    static constexpr std::string_view PRIVATE_CHAT_TYPE = "com.kalvo.domain.PrivateChatMessage";
    // The history state of a partner whose earlier lines have not been asked for.
    static constexpr int32_t CHAT_HISTORY_REQUIRED = 0;

    Profile2Controller();
    ~Profile2Controller() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IProfile2Controller::desc};
    }
    void initialize() override;
    void dispose() override;

    // IProfile2Controller
    void showProfile(int32_t profileId, Text nickname, std::shared_ptr<P2D> position, Text openingOption,
                     Value optionData) override;
    void receivePrivateChatMessage(std::shared_ptr<platform::AbstractMessage> message) override;
    void resetPrivateChatMessages(std::shared_ptr<ArrayCollection> messages, double profileId) override;
    void retrieveBadgesFromServer(int32_t profileId) override;
    void incrementBadge(Text badge) override;
    void chatHistoryState(double profileId, int32_t state) override;

    // The window context of a profile: the controller context's URI, "::profile" and the id.
    Text windowContextName(int32_t profileId) const;
    // The partner's list, made on first need (with the history state REQUIRED).
    std::shared_ptr<ArrayCollection> privateChatMessages(int32_t profileId);

private:
    void clientClosed();
    int32_t ownProfileId() const;
    bool isBlacklisted(int32_t profileId) const;
    void privateChatMessageHandler(const Value& event);
    void nameAndDeliver(std::shared_ptr<PrivateChatMessage> message);
    void deliver(const std::shared_ptr<PrivateChatMessage>& message);
    void toAlert(std::shared_ptr<Object> content, bool markPending, int32_t sender);
    void badgesArrived(int32_t profileId, const Value& event);
    void badgesFailed(int32_t profileId);
    void ownBadgesArrived(int32_t profileId, const Value& event);
    void openLaunchProfile();

    std::map<int32_t, std::shared_ptr<ArrayCollection>> chatLists_;
    std::map<int32_t, int32_t> historyStates_;
    std::set<int32_t> badgeLocks_;
    std::shared_ptr<Object> handlerMap_;
    std::shared_ptr<IUserData> authUser_;
    Subscription clientClose_;
    bool disposed_ = false;
};

}  // namespace kalvo
