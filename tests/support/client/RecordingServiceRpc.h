#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "callproxy/interfaces/core/Core.gen.h"
#include "runtime/mvc/ControllerMediator.h"
#include "support/client/RecordingRPCManager.h"

namespace kalvo::testing {

// The remote-call manager as a member sees it: the stubs of the services named (Service::NAME),
// whose calls the recorder keeps, as it keeps the calls made through the manager itself (form
// commits); any other service is not there.
template <class... Services>
class RecordingServiceRpc : public ControllerMediator, public IRPCManager::Unbuilt {
public:
    explicit RecordingServiceRpc(std::shared_ptr<RecordingRPCManager> recorder) : recorder_(std::move(recorder)) {}
    Text getMediatorName() const override { return Text("RPCManager"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IRPCManager::desc}; }
    void initialize() override {}
    void dispose() override {}
    std::shared_ptr<IKalvoService> getRemoteService(Text name) override {
        std::shared_ptr<IKalvoService> found;
        ((found = found ? found : stubFor<Services>(name)), ...);
        return found;
    }
    void callRemoteMethod(Text service, Text method, std::shared_ptr<IResponder> responder, Args args) override {
        recorder_->callRemoteMethod(std::move(service), std::move(method), std::move(responder), args);
    }

private:
    template <class Service>
    std::shared_ptr<IKalvoService> stubFor(const Text& name) const {
        if (name.view() != Service::NAME) return nullptr;
        auto stub = std::make_shared<Service>();
        stub->setRPCManager(std::weak_ptr<IKalvoRPCManager>(recorder_));
        return stub;
    }
    std::shared_ptr<RecordingRPCManager> recorder_;
};

}  // namespace kalvo::testing
