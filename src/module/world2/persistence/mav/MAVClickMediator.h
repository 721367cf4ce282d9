#pragma once

#include <memory>
#include <string_view>

#include "callproxy/Contexts.gen.h"
#include "platform/display/DisplayObject.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

// A member of each persistable object's context: a click on a click-counter object (its view
// clicked, or a click raised on its context, as the manager repeats one) goes to mavClicked of
// "com.kalvo.world2::MAVManager". A click met while the own profile still loads is repeated once
// the profile arrives, while this member is still registered.
class MAVClickMediator : public ControllerMediator {
public:
    static constexpr std::string_view NAME = "MAVClickComposite";
    static constexpr std::string_view MANAGER_CONTEXT = contexts::MAVManager;
    static constexpr std::string_view TYPE = "MAVOneCounter";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {}; }
    void initialize() override;
    void dispose() override;

    void clicked();

private:
    std::shared_ptr<platform::DisplayObject> view_;
    Subscription viewClick_;
    Subscription contextClick_;
    bool registered_ = false;
};

}  // namespace kalvo
