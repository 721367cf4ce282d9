#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/social/Social.gen.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo::platform {
class DisplayObject;
}

namespace kalvo::dualPlayerNextGen {

class DualPlayerNextGenController;
class DualPlayerNextGenWindow;

// The member of a loadable game's context that owns its window: it opens the window when the
// context starts, starts the game once the session runs and the game file is there, shows the
// session's notices, and ends the session and deletes the context when the window closes.
class DualPlayerNextGenMediator : public Mediator, public IDualPlayerNextGen {
public:
    static constexpr std::string_view NAME = "DualPlayerNextGenMediator";
    static constexpr const char* SHOW_DUMMY_CONTROLS = "showDummyControls";

    DualPlayerNextGenMediator();
    ~DualPlayerNextGenMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IDualPlayerNextGen::desc}; }

    void initialize() override;
    void dispose() override;

    void addErrorPanel(Text localeBundle, Text localeKey, bool closeOnButton = true) override;
    // Runs the start again from its first step each time data it waited for arrives.
    void startGame();

    const std::shared_ptr<DualPlayerNextGenController>& controller() const { return controller_; }
    const std::shared_ptr<DualPlayerNextGenWindow>& window() const { return window_; }
    const std::shared_ptr<platform::DisplayObject>& game() const { return game_; }

private:
    void onCloseEvent();
    void onShowDummyControls();

    std::shared_ptr<DualPlayerNextGenController> controller_;
    std::shared_ptr<DualPlayerNextGenWindow> window_;
    std::shared_ptr<platform::DisplayObject> game_;
    Subscription closeListener_;
    Subscription dummyRequest_;
    std::vector<Subscription> dummyControls_;
    bool started_ = false;
};

}  // namespace kalvo::dualPlayerNextGen
