#pragma once

#include <vector>

#include "callproxy/interfaces/social/Social.gen.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo::testing {

// The member of "com.kalvo.app::Behavior" in the test world's clients: it records each restart
// it is asked for and restarts nothing.
class RecordingAppBehavior : public ControllerMediator, public IAppMasterSwitch {
public:
    Text getMediatorName() const override { return Text("Behavior"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IAppMasterSwitch::desc}; }
    void initialize() override {}
    void dispose() override {}
    void restart() override { ++restarts; }

    int restarts = 0;
};

}  // namespace kalvo::testing
