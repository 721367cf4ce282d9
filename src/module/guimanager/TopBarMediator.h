#pragma once

#include <memory>
#include <vector>

#include "callproxy/interfaces/gui/Gui.gen.h"
#include "core/mvc/ControllerMediator.h"

namespace kalvo {

class TopBar;

// The member "TopBar" of "com.kalvo::TopBar": it makes the shell's top bar, has the GUI
// manager install it above the links (which binds the amounts to the own user) and takes the
// tasks' progress display into it. The bounds it answers are those of the bar's amount labels,
// so that rewards can fly to them. The room information, the sponsored video and the own
// profile have no view in this bar: those operations stay unbuilt.
class TopBarMediator : public ControllerMediator, public ITopBar::Unbuilt {
public:
    static constexpr const char* NAME = "TopBar";

    TopBarMediator();
    ~TopBarMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&ITopBar::desc}; }
    void initialize() override;
    void dispose() override;

    void addTaskInterface(std::shared_ptr<platform::UIComponent> component) override;
    platform::Rectangle getCoinsBounds(std::shared_ptr<platform::DisplayObject> target) override;
    platform::Rectangle getDimesBounds(std::shared_ptr<platform::DisplayObject> target) override;
    platform::Rectangle getEnergyBounds(std::shared_ptr<platform::DisplayObject> target) override;

    const std::shared_ptr<TopBar>& topBar() const { return topBar_; }

private:
    std::shared_ptr<TopBar> topBar_;
};

}  // namespace kalvo
