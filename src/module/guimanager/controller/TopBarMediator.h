#pragma once

#include <memory>
#include <vector>

#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class TopBar;

// The member "TopBar" of "com.kalvo::TopBar": it makes the shell's top bar, has the GUI
// manager install it above the links (which binds the amounts to the own user) and takes the
// tasks' progress display into it. The bounds it answers are those of the bar's amount labels,
// so that rewards can fly to them. It hears the entered room on the world bus and shows its
// name, and marks a sponsored video that the page has ready. The bar's "+" controls open the
// functional item manager's energy and help purchases.
class TopBarMediator : public ControllerMediator, public ITopBar {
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
    void updateRoomInfo(std::shared_ptr<RoomInfo> room) override;
    void setSponsorpayVideoReady() override;
    // The own profile window opens by itself; the bar has no profile view to follow it.
    void openOwnProfile() override {}

    const std::shared_ptr<TopBar>& topBar() const { return topBar_; }

private:
    void worldBusInterest(bool registering);
    // The manager may still load: the purchase opens once it is there.
    static void openPurchase(void (*open)(IHLOManager::Stub&));

    std::shared_ptr<TopBar> topBar_;
    bool busInterest_ = false;
    std::vector<Subscription> listening_;
};

}  // namespace kalvo
