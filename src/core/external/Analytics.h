#pragma once

#include <functional>
#include <memory>

#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

// The member "Analytics" of "com.google::Analytics": page views go to the hosting page's page
// tracker, user actions to the profile service. Neither ever fails its caller.
class Analytics : public Mediator, public IAnalytics {
public:
    static constexpr const char* NAME = "Analytics";
    // Paths under it are the room objects' own views: too many to track.
    static constexpr std::string_view kUntrackedPrefix = "/client/HLO/";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IAnalytics::desc}; }
    void initialize() override {}
    void dispose() override {}

    void trackPage(Text pagePath) override;
    // Views of viral hooks are sampled: about one in ten is sent.
    void trackGenlog(std::shared_ptr<TrackUserActionType> kind, Text object, Text funnel) override;
    Text toString() override { return Text("object Analytics"); }

    // The remote-call manager; taken from "com.kalvo::RPCManager" on first use unless set.
    void setRpcManager(std::shared_ptr<IRPCManager> manager) { rpcManager_ = std::move(manager); }
    // A uniform number in [0, 1); the loop's random source unless set.
    void setRandom(std::function<double()> random) { random_ = std::move(random); }

private:
    IRPCManager& rpcManager();
    double draw();

    std::shared_ptr<IRPCManager> rpcManager_;
    std::function<double()> random_;
};

}  // namespace kalvo
