#pragma once

#include <memory>

#include "module/profile2/controller/ProfileModuleMediator.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo {

class ChatModuleComponent;

// The private chat tab: shows the conversation that the profile controller keeps for this partner
// and sends each typed line to the partner's user channel.
class ChatProfileModulMediator final : public ProfileModuleMediator {
public:
    ChatProfileModulMediator();
    ~ChatProfileModulMediator() override;

    void initialize() override;
    void dispose() override;
    std::shared_ptr<platform::UIComponent> getViewComponent() override;

    // Sends a line as typed: the first line of a conversation says so.
    void sendLine(const Text& text);
    // A line arrived: the view shows it.
    void linesChanged();

private:
    void sendRequested(Event& event);

    std::shared_ptr<ChatModuleComponent> view_;
    std::shared_ptr<ArrayCollection> messages_;
    int32_t partnerId_ = 0;
    Subscription send_;
    Subscription listChange_;
};

}  // namespace kalvo
