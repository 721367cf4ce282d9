#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/events/EventDispatcher.h"
#include "platform/util/Subscription.h"
#include "platform/value/Dictionary.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class AskFriendInfo;
class CallProxy;
class CooldownType;
class IBaseProfileInfo;
class IUserData;

// The general part of asking friends for something: the own friend list's users with their
// compact profiles, the cool-down table of the type asked about, and the events "friendsLoaded"
// (data: {friendList, selectedIndices}) and "friendsAsked" on a dispatcher of its own. Once
// disposed it ignores every late answer.
class BaseAskController : public ControllerMediator {
public:
    static constexpr std::string_view FRIENDS_LOADED = "friendsLoaded";
    static constexpr std::string_view FRIENDS_ASKED = "friendsAsked";

    explicit BaseAskController(bool excludeCooldownUsers);
    ~BaseAskController() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void initialize() override;
    void dispose() override;

    [[nodiscard]] Subscription addEventListener(const Text& type, platform::EventHandler listener);
    // Sends the request for the chosen profile ids; each kind of request has its own.
    virtual void askFriends(const std::vector<uint32_t>& profileIds);
    bool disposed() const { return disposed_; }

protected:
    // Starts building the list for the type.
    void loadCooldowns(std::shared_ptr<CooldownType> type);
    virtual void friendsDataLoaded(const std::map<uint32_t, std::shared_ptr<IBaseProfileInfo>>&) {}
    void handleFriendsLoadingFinished(const std::vector<std::shared_ptr<AskFriendInfo>>& list,
                                      const std::vector<int32_t>& selectedIndices = {});
    void addFriendsToCooldown(const std::vector<uint32_t>& profileIds, const std::shared_ptr<CooldownType>& type);
    void dispatch(const std::shared_ptr<platform::Event>& event) { events_->dispatchEvent(event); }
    bool inCooldown(uint32_t profileId) const;

    std::shared_ptr<Dictionary> cooldownTable_;
    std::shared_ptr<IUserData> user_;

private:
    void withCooldownStore(std::shared_ptr<CooldownType> type);
    void readCooldowns(std::shared_ptr<CooldownType> type);
    void loadFriends();
    void profileArrived(uint32_t profileId, const Value& answer);
    void profileFailed(const Value&);
    void checkComplete();

    bool excludeCooldownUsers_;
    bool disposed_ = false;
    std::shared_ptr<CallProxy> cooldowns_;
    uint32_t friendsToLoad_ = 0;
    uint32_t friendsLoaded_ = 0;
    bool completed_ = false;
    std::map<uint32_t, std::shared_ptr<IBaseProfileInfo>> loadedProfiles_;
    std::shared_ptr<platform::EventDispatcher> events_ = std::make_shared<platform::EventDispatcher>();
};

}  // namespace kalvo
