#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "callproxy/interfaces/core/Core.gen.h"
#include "runtime/mvc/ControllerMediator.h"
#include "support/client/RecordingRPCManager.h"

namespace kalvo::testing {

// A test's member "RPCManager" of "com.kalvo::RPCManager": it hands out one stub of the service
// Service under the service's name, whose calls the recording manager keeps; any other name gets
// none.
template <class Service>
class RpcMember : public ControllerMediator, public IRPCManager::Unbuilt {
public:
    explicit RpcMember(std::shared_ptr<RecordingRPCManager> calls) : calls_(std::move(calls)) {
        service_->setRPCManager(std::weak_ptr<IKalvoRPCManager>(calls_));
    }
    Text getMediatorName() const override { return Text("RPCManager"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IRPCManager::desc}; }
    std::shared_ptr<IKalvoService> getRemoteService(Text name) override {
        return name == Service::NAME ? service_ : nullptr;
    }

private:
    std::shared_ptr<RecordingRPCManager> calls_;
    std::shared_ptr<Service> service_ = std::make_shared<Service>();
};

}  // namespace kalvo::testing
