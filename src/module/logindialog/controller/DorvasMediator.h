#pragma once

#include <memory>
#include <string_view>

#include "platform/events/EventDispatcher.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class CallProxy;
class DorvasPanel;
class IMyProfileInfo;

// The member "DorvasMediator" of the login manager's context: shows the Dorvas panel for the
// profile it was made with and, when it is removed (the panel closed, or the context deleted),
// takes the panel away and announces "close", during which the profile can still be read.
// The member is itself the close event's target.
class DorvasMediator : public ControllerMediator {
public:
    static constexpr std::string_view NAME = "DorvasMediator";
    static constexpr const char* CLOSE = "close";

    explicit DorvasMediator(std::shared_ptr<IMyProfileInfo> profile);
    ~DorvasMediator() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    void initialize() override;
    void dispose() override;

    // Does nothing: the panel opens when the member is registered.
    void openDorvasDialog() {}

    const std::shared_ptr<IMyProfileInfo>& myProfileInfo() const { return myProfileInfo_; }
    const std::shared_ptr<DorvasPanel>& panel() const { return panel_; }

    // --- the member as an event source
    [[nodiscard]] Subscription addEventListener(Text type, platform::EventHandler handler);
    bool dispatchEvent(const EventPtr& event);
    bool hasEventListener(std::string_view type) const;

private:
    void panelClosed();

    std::shared_ptr<IMyProfileInfo> myProfileInfo_;
    std::shared_ptr<DorvasPanel> panel_;
    std::shared_ptr<CallProxy> guiManager_;
    std::shared_ptr<CallProxy> rpcManager_;
    std::unique_ptr<platform::EventDispatcher> dispatcher_;
    Subscription panelClose_;
};

}  // namespace kalvo
