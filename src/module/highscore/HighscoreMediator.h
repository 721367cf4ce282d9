#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/social/Social.gen.h"
#include "module/highscore/IHighscoreHost.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class HighscoreController;
class HighscoreProxy;
class HighscoreWindow;
namespace platform {
class Event;
}

// The member "HighscoreMediator" of "com.kalvo::Highscore": opens the rankings window on the modal
// stack, on a new selection when one is asked for, and passes the window's requests to the controller.
class HighscoreMediator : public Mediator, public IHighscore, public IHighscoreHost {
public:
    static constexpr std::string_view NAME = "HighscoreMediator";
    // The window's width on a phone held sideways and upright.
    static constexpr double LANDSCAPE_WIDTH = 765;
    static constexpr double PORTRAIT_WIDTH = 600;

    HighscoreMediator();
    ~HighscoreMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IHighscore::desc}; }
    void initialize() override;
    void dispose() override;

    void openHighscore(Text category, Text period) override;

    std::shared_ptr<IUserData> ownUser() const override;
    void showProfile(int32_t profileId) override;
    std::optional<IFunctionalItemInventoryController::Stub> functionalItemInventory() const override;
    void loadFunctionalItemInventory(std::function<void()> arrived, std::function<void()> failed) override;
    std::optional<IConverterUtil::Stub> converter() const override;

    void setHighscoreData(std::shared_ptr<HighscoreProxy> proxy);
    // The list of the start is loaded the moment the controller arrives.
    void setModelController(std::shared_ptr<HighscoreController> controller);

    // What tests look at.
    const std::shared_ptr<HighscoreWindow>& window() const { return window_; }
    const std::shared_ptr<HighscoreProxy>& highscoreData() const { return highscoreData_; }

private:
    void load(const Text& category, const Text& period);
    void onUpdate(platform::Event& e);
    void onRefresh(platform::Event& e);
    void onClose(platform::Event& e);
    void onLandscapeChanged(platform::Event& e);

    std::shared_ptr<HighscoreProxy> highscoreData_;
    std::shared_ptr<HighscoreController> modelController_;
    std::shared_ptr<HighscoreWindow> window_;
    std::vector<Subscription> listening_;
};

}  // namespace kalvo
