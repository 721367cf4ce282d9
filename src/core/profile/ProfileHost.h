#pragma once

#include <memory>
#include <string_view>

#include "callproxy/interfaces/core/Core.gen.h"
#include "core/mvc/ControllerMediator.h"
#include "platform/display/Stage.h"
#include "platform/events/EventDispatcher.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class IKalvoService;

// The profile cache: the member "ProfileHost" of "com.kalvo::ProfileManager", one instance
// per runtime. Core code reaches it through getInstance, modules also through the context.
// It raises "pollNotification" every 30 s from its construction on, and
// "roomUserProfileIdsChanged" when a new list of the current room's users is set.
class ProfileHost : public Mediator, public IProfileHost::Unbuilt {
    struct Token {};

public:
    static constexpr std::string_view POLL_NOTIFICATION = "pollNotification";
    static constexpr std::string_view ROOM_USER_PROFILE_IDS_CHANGED = "roomUserProfileIdsChanged";
    static constexpr int64_t pollingInterval = 30000;

    // Fetches the "ProfileService" and "RoomManagementService" stubs, becomes the instance
    // and starts the poll timer. Error "trying to recreate ProfileHost" when one exists.
    static std::shared_ptr<ProfileHost> create(std::shared_ptr<IRPCManager> rpc, std::shared_ptr<Stage> stage);
    // Error "ProfileHost has not been properly initialized" before create.
    static std::shared_ptr<ProfileHost> getInstance();

    ProfileHost(Token, const std::shared_ptr<IRPCManager>& rpc, std::shared_ptr<Stage> stage);

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text("ProfileHost"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IProfileHost::desc}; }
    void initialize() override {}
    void dispose() override {}

    // "/User/", the id in three groups of three digits and a closing "/".
    Text getUserDir(int32_t profileId) override;

    // The profile ids of the users in the current room; none before the first room.
    std::shared_ptr<ArrayCollection> roomUserProfileIds() override { return roomUserProfileIds_; }
    void setRoomUserProfileIds(std::shared_ptr<ArrayCollection> ids) override;

    // The cache's own events. A listener stays registered until its subscription is dropped.
    [[nodiscard]] Subscription addEventListener(Text type, EventHandler handler, bool useCapture = false,
                                                int priority = 0) {
        return events_.addEventListener(std::move(type), std::move(handler), useCapture, priority);
    }
    bool dispatchEvent(const EventPtr& event) { return events_.dispatchEvent(event); }
    bool hasEventListener(std::string_view type) const { return events_.hasEventListener(type); }
    bool willTrigger(std::string_view type) const { return events_.willTrigger(type); }

    const std::shared_ptr<IKalvoService>& profileService() const { return profileService_; }
    const std::shared_ptr<IKalvoService>& roomManagementService() const { return roomManagementService_; }
    const std::shared_ptr<Stage>& stage() const { return stage_; }

private:
    void startPolling();

    std::shared_ptr<IKalvoService> profileService_;
    std::shared_ptr<IKalvoService> roomManagementService_;
    std::shared_ptr<Stage> stage_;
    EventDispatcher events_{this};
    Subscription pollTimer_;
    std::shared_ptr<ArrayCollection> roomUserProfileIds_;
};

}  // namespace kalvo
