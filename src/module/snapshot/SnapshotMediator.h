#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/social/Social.gen.h"
#include "platform/loop/EventLoop.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {
class MinimizedItem;
namespace platform {
class Event;
}
}  // namespace kalvo

namespace kalvo::snapshot {

class SnapshotWindow;

// The member "SnapshotMediator" of the photo booth context: owns the booth window and its entry
// in the minimise bar, lets the own avatar and the avatars of friends in the world enter (three
// at most, each once), makes one avatar member per avatar, and deletes the context when the
// window closes or the last avatar has left.
class SnapshotMediator : public Mediator, public ISnapshot {
public:
    static constexpr std::string_view NAME = "SnapshotMediator";
    static constexpr uint32_t MAX_AMOUNT = 3;
    static constexpr const char* ADD_THAT_FRIEND = "addThatFriend";
    static constexpr const char* ICON_STYLE = "SnapShotIcon24x24";
    // The one-shot delay after an avatar member left, so its removal has ended first.
    static constexpr int64_t AVATAR_REMOVED_DELAY_MS = 1;

    SnapshotMediator();
    ~SnapshotMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&ISnapshot::desc}; }
    void initialize() override;
    void dispose() override;

    // ISnapshot
    void openSnapshotFor(int32_t profileId) override;
    bool canAddToSnapshot() override;

    // An avatar member has left the booth.
    void avatarRemoved();
    // What an avatar member's disposal asks for: avatarRemoved after the short delay, on a timer
    // this controller owns (dropped with it, so a deleted booth hears nothing).
    void scheduleAvatarRemoved();
    void unminimizeWindow();

    // What tests look at.
    const std::shared_ptr<SnapshotWindow>& window() const { return window_; }
    const std::shared_ptr<MinimizedItem>& minimizedItem() const { return minimizedItem_; }
    int32_t avatars() const { return avatars_; }
    bool onScreen() const;
    bool entryInBar() const;
    static Text avatarMemberName(int32_t profileId);

private:
    int32_t ownProfileId() const;
    // The own friend list as it is now: empty without a signed-on user.
    ValueList ownFriends() const;
    bool isWorldFriend(int32_t profileId) const;
    void onAddThatFriend(platform::Event& e);
    void onMinimize(platform::Event& e);
    void onClose(platform::Event& e);
    void onItemOpen(platform::Event& e);
    void closeBooth();

    int32_t avatars_ = 0;
    std::shared_ptr<SnapshotWindow> window_;
    std::shared_ptr<MinimizedItem> minimizedItem_;
    std::vector<Subscription> listening_;
    std::vector<platform::PendingTimer> removals_;
};

}  // namespace kalvo::snapshot
