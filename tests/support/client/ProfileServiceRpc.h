#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "callproxy/interfaces/core/Core.gen.h"
#include "core/mvc/ControllerMediator.h"
#include "domain/services/ProfileService.gen.h"
#include "support/client/RecordingRPCManager.h"

namespace kalvo::testing {

// The remote-call manager as the profile cache sees it: its profile service only records.
class ProfileServiceRpc : public ControllerMediator, public IRPCManager::Unbuilt {
public:
    explicit ProfileServiceRpc(std::shared_ptr<RecordingRPCManager> recorder) : recorder_(std::move(recorder)) {}
    Text getMediatorName() const override { return Text("RPCManager"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IRPCManager::desc}; }
    void initialize() override {}
    void dispose() override {}
    std::shared_ptr<IKalvoService> getRemoteService(Text name) override {
        if (name != "ProfileService") return nullptr;
        auto stub = std::make_shared<ProfileService>();
        stub->setRPCManager(std::weak_ptr<IKalvoRPCManager>(recorder_));
        return stub;
    }

private:
    std::shared_ptr<RecordingRPCManager> recorder_;
};

}  // namespace kalvo::testing
