#pragma once

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/core/Core.gen.h"
#include "platform/loop/EventLoop.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class LockInfo;
class LockService;

// The member "LockManager" of "com.kalvo::LockManager": named locks on the server for the
// signed-on user, so that two users do not edit one thing at once. A lock is this user's only
// when the server names this user's profile id as its holder; every held lock is refreshed
// every two minutes while any is held.
class LockManager : public ControllerMediator, public ILockManager {
public:
    static constexpr std::string_view NAME = "LockManager";
    static constexpr int64_t REFRESH_INTERVAL_MS = 120000;

    ~LockManager() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&ILockManager::desc}; }
    void initialize() override;
    void dispose() override;

    bool aquireLock(Text lockId, std::shared_ptr<IResponder> responder) override;
    void releaseLock(Text lockId) override;

    // --- state, for tests
    bool refreshRunning() const;
    std::size_t heldCount() const { return held_.size(); }

private:
    LockService& service();
    void lockReply(const std::string& name, const std::shared_ptr<IResponder>& responder, const Value& data);
    void lockFault(const std::string& name, const std::shared_ptr<IResponder>& responder, const Value& info);
    void unlockDone(const std::string& name, const Value* fault);
    void unlockAnswered(const std::string& name);
    void unlockFailed(const std::string& name, const Value& info);
    void refresh();
    void startRefresh();
    void stopRefresh();
    static void showInfo(const std::string& text);

    std::shared_ptr<LockService> service_;
    std::set<std::string> acquiring_;
    std::set<std::string> held_;
    // Held names whose unlock is under way: they stay held, and refreshed, until its answer.
    std::set<std::string> releasing_;
    PendingTimer refreshTimer_{};
};

}  // namespace kalvo
