#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class AlertContainerV2;
class MessagingData;

// The member "AlertsMediator" of "com.kalvo::Alert": puts the column of pop-up alerts on the
// screen and keeps it clear of the toolbar and of the side bar. Standard interface: bottom right,
// toolbar height + 8 from the bottom and 14 from the right (58 with the side bar). Compact
// interface: bottom left, 3 from the left, toolbar height + 30 from the bottom, plus the side
// bar's size in portrait while the side bar is there and the room is not being edited.
class AlertsMediator : public Mediator, public IAlertView, public IChangeRoomEditingStateListener {
public:
    static constexpr std::string_view NAME = "AlertsMediator";
    static constexpr double STANDARD_BOTTOM_GAP = 8;
    static constexpr double COMPACT_BOTTOM_GAP = 30;
    static constexpr double RIGHT = 14;
    static constexpr double RIGHT_WITH_SIDE_BAR = 58;
    static constexpr double COMPACT_LEFT = 3;
    static constexpr double MOVE_SECONDS = 0.35;

    AlertsMediator();
    ~AlertsMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IAlertView::desc, &IChangeRoomEditingStateListener::desc};
    }
    void initialize() override;
    void dispose() override;

    void toolBarHeightChanged(double height) override;
    void changeRoomEditingState(bool editing) override;
    void usbAdded() override;

    const std::shared_ptr<AlertContainerV2>& container() const { return container_; }
    bool isRoomEditing() const { return isRoomEditing_; }

private:
    static bool compact();
    static bool portrait();
    static bool streamBarExists();
    double toolbarHeight() const;
    // The compact interface's distance from the bottom for the side bar's and editing state.
    double compactBottom() const;
    void animateBottom(double to);
    void landscapeChanged();
    void busInterest(bool registering);
    // Compact interface: the column stands right of the chat docked at the bar's left end, which
    // lies over that corner; placed again whenever an alert comes, since the chat docks late.
    void keepClearOfDockedChat();
    void alertsChanged(Event&);

    std::shared_ptr<AlertContainerV2> container_;
    std::shared_ptr<MessagingData> data_;
    bool isRoomEditing_ = false;
    std::vector<Text> busInterests_;
    Subscription landscape_;
    Subscription alertsAdded_;
};

}  // namespace kalvo
