#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/world/World.gen.h"
#include "module/world2/hlo/happyHour/HappyHourImpl.h"
#include "platform/loop/EventLoop.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class TypeBridges;

// The member "HappyHourController" of "com.kalvo::HappyHour": keeps, for each kind of reward,
// the happy hour running now. It loads the server's list at start, again exactly when the next
// happy hour begins or the first running one ends (else after an hour), and after every load
// tells the responders registered for a kind whether that kind has a running happy hour.
class HappyHourController : public ControllerMediator, public IHappyHours {
public:
    static constexpr std::string_view NAME = "HappyHourController";
    static constexpr int64_t NO_HAPPY_HOUR_RELOAD_MS = 3600000;
    static constexpr int64_t MAX_RELOAD_MS = 1728000000;  // 20 days

    ~HappyHourController() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IHappyHours::desc}; }
    void initialize() override;
    void dispose() override;

    std::shared_ptr<HappyHourImpl> getHappyHour(Text kind) override;
    void registerHappyHour(Text kind, std::shared_ptr<IResponder> responder) override;
    void unregisterHappyHour(Text kind, std::shared_ptr<IResponder> responder) override;

    // --- state, for tests
    bool loaded() const { return loaded_; }
    // The delay of the reload timer; 0 while there is none.
    int64_t reloadDelay() const { return reloadTimer_.pending() ? reloadDelay_ : 0; }

private:
    void load();
    // The load's answers and the reload timer, dropped once disposed.
    void happyHoursAnswered(const Value& answer);
    void happyHoursFailed();
    void reloadDue();
    void loadResult(const Value& answer);
    void loadFault();
    void planReload(int64_t delayMs);
    void answerAll();
    void answer(const std::string& kind, const std::shared_ptr<IResponder>& responder);
    void addRunning(double start, double end, const Text& factors);

    std::map<std::string, std::shared_ptr<HappyHourImpl>> active_;
    // Kinds in the order of their first registration, each with its responders in order.
    std::vector<std::pair<std::string, std::vector<std::shared_ptr<IResponder>>>> responding_;
    bool loaded_ = false;
    bool disposed_ = false;
    PendingTimer reloadTimer_{};
    int64_t reloadDelay_ = 0;
};

// The call interfaces name HappyHourImpl; this lets them carry it.
void registerHappyHourTypeBridges(TypeBridges& bridges);

}  // namespace kalvo
