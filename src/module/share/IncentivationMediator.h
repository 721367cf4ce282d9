#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "callproxy/interfaces/social/Social.gen.h"
#include "module/share/IShareHost.h"
#include "platform/loop/EventLoop.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class IUserData;
class IncentivationPanel;
namespace platform {
class Event;
}

// The member "IncentivationMediator" of "com.kalvo::Share": shows the invitation dialog on the modal
// stack and sends the invitation e-mails the user writes, one at a time. A sent e-mail shows its
// note after 2500 ms of the preloader; a failed one at once. Pictures are not shared here.
class IncentivationMediator : public Mediator, public IIncentivation, public IShareHost {
public:
    static constexpr std::string_view NAME = "IncentivationMediator";
    static constexpr int64_t SENT_NOTE_DELAY_MS = 2500;

    IncentivationMediator();
    ~IncentivationMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IIncentivation::desc}; }
    void initialize() override;
    void dispose() override;
    // IShareHost: the panel's tracking.
    std::optional<IAnalytics::Stub> analytics() const override;

    void openInvitation(std::shared_ptr<Event> event = nullptr) override;
    bool canShareImage() override { return false; }
    void shareImage(std::shared_ptr<platform::BitmapData>) override {}

    const std::shared_ptr<IncentivationPanel>& panel() const { return panel_; }

private:
    void onInvitation(platform::Event& e);
    void onClose(platform::Event& e);
    void sent(const Value&);
    void failed(const Value&);
    void showSentNote();
    void balanceChanged();

    std::shared_ptr<IUserData> user_;
    std::shared_ptr<IncentivationPanel> panel_;
    std::vector<Subscription> listening_;
    Subscription balance_;
    PendingTimer sentNote_;
    bool sending_ = false;
};

}  // namespace kalvo
