#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "callproxy/interfaces/core/Core.gen.h"
#include "core/mvc/ControllerMediator.h"
#include "support/client/RecordingRPCManager.h"

namespace kalvo::testing {

// The remote-call manager as a member sees it: the stub of one service (Service::NAME), whose
// calls the recorder keeps; any other service is not there.
template <class Service>
class RecordingServiceRpc : public ControllerMediator, public IRPCManager::Unbuilt {
public:
    explicit RecordingServiceRpc(std::shared_ptr<RecordingRPCManager> recorder) : recorder_(std::move(recorder)) {}
    Text getMediatorName() const override { return Text("RPCManager"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IRPCManager::desc}; }
    void initialize() override {}
    void dispose() override {}
    std::shared_ptr<IKalvoService> getRemoteService(Text name) override {
        if (name.view() != Service::NAME) return nullptr;
        auto stub = std::make_shared<Service>();
        stub->setRPCManager(std::weak_ptr<IKalvoRPCManager>(recorder_));
        return stub;
    }

private:
    std::shared_ptr<RecordingRPCManager> recorder_;
};

}  // namespace kalvo::testing
