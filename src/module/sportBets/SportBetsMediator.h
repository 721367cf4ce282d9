#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class MinimizedItem;
class SportBetsProxy;
class SportBetsWindow;
class Tournament;
namespace platform {
class Event;
}

// The member "SportBetsMediator" of "com.kalvo.games::SportBets": the predictor's window, its
// entry in the minimize bar and when to fetch data again. Opening a window that already showed a
// tournament, or restoring it from the bar, loads everything again; a match that asks for fresh
// data is fetched alone, three times in a row at most, and every fourth request, or one with
// several matches waiting, reloads the whole tournament. Nothing is fetched while the window is
// not on screen.
class SportBetsMediator : public Mediator, public ISportBets {
public:
    static constexpr std::string_view NAME = "SportBetsMediator";
    static constexpr uint32_t RELOAD_ALL_AFTER = 3;

    SportBetsMediator();
    ~SportBetsMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&ISportBets::desc}; }
    void initialize() override;
    void dispose() override;

    void openWindow() override;
    // The tournament of a load: the window shows it, and its requests for fresh data are heard.
    void onData(const Value& result);

    // What tests look at.
    const std::shared_ptr<SportBetsWindow>& window() const { return window_; }
    const std::shared_ptr<MinimizedItem>& minimizedItem() const { return minimizedItem_; }
    uint32_t reloadCounter() const { return reloadCounter_; }
    bool onScreen() const;
    bool entryInBar() const;

private:
    void requestUpdates(bool byNotification);
    void onRequestUpdates(platform::Event& e);
    void onClose(platform::Event& e);
    void onMinimize(platform::Event& e);
    void onItemOpen(platform::Event& e);
    void reloadAll();
    void restore(IGuiManager::Stub& gui);
    void onAdded(platform::Event& e);

    uint32_t reloadCounter_ = 0;
    bool refreshWhenShown_ = false;
    std::shared_ptr<SportBetsWindow> window_;
    std::shared_ptr<MinimizedItem> minimizedItem_;
    std::shared_ptr<SportBetsProxy> proxy_;
    std::vector<Subscription> listening_;
    Subscription tournamentUpdates_;
};

}  // namespace kalvo
