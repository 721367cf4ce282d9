#pragma once

#include <memory>

#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class ActivityStreamWindow;
class IActivityMessagingData;

// The member "ActivityWindowMediator" of another user's stream context: shows the stream's window
// (titled with the owner's name and picture once the profile is there), adds the stream view when
// the window's children exist, and ends the whole context when the window is closed.
class ActivityWindowMediator : public ControllerMediator {
public:
    static constexpr const char* NAME = "ActivityWindowMediator";

    ActivityWindowMediator();
    ~ActivityWindowMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    void initialize() override;
    void dispose() override;

    const std::shared_ptr<ActivityStreamWindow>& window() const { return window_; }

private:
    void setTitle();
    void creationCompleted();
    void closed();

    std::shared_ptr<IActivityMessagingData> data_;
    std::shared_ptr<ActivityStreamWindow> window_;
    Subscription created_, close_;
};

}  // namespace kalvo
