#pragma once

#include <memory>
#include <string_view>

#include "callproxy/Contexts.gen.h"
#include "platform/display/DisplayObject.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class World2PersistableObject;

// A member of each persistable object's context that serves functional items ("HLO"): pointing
// at the item and clicking it go to the operation of "com.kalvo.world2::HLOManager" for the
// item's state and for whether the user owns the room; after each change of the item's status
// and once its display is complete it raises "updateState" on the context, where the item's state
// icon (which this member registers) listens, and has the manager show or take away the item's
// default state icon. Objects of other kinds are left alone.
class HLOPointerMediator : public ControllerMediator {
public:
    static constexpr std::string_view NAME = "HLOComposite";
    static constexpr std::string_view MANAGER_CONTEXT = contexts::HLOManager;
    static constexpr std::string_view TYPE = "HLO";
    static constexpr std::string_view UPDATE_STATE = "updateState";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {}; }
    void initialize() override;
    void dispose() override;

    void hovered();
    void clicked();

private:
    std::shared_ptr<World2PersistableObject> item() const;
    void listenToView();
    void updateState();
    void propertyChanged(Event& e);
    void displayComplete();
    // Hands the item to the manager's hover or click operation for its state.
    void point(bool click);

    std::shared_ptr<platform::DisplayObject> view_;
    Subscription viewOver_;
    Subscription viewClick_;
    Subscription contextClick_;
    Subscription contextOver_;
    Subscription displayed_;
    Subscription property_;
    bool registered_ = false;
    // The item's display is complete: status changes from now on reach its state icon.
    bool complete_ = false;
};

}  // namespace kalvo
