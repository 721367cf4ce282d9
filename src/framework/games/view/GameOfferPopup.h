#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/util/Subscription.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

namespace platform {
class Label;
}
namespace uikit {
class Button;
}

// The invitation window of the invited user: who invites to which game, the seconds left, and
// the three answers, raised as "acceptanceAnswer" with "accept", "decline" or "declineAndPause".
class GameOfferPopup : public KalvoWindow {
public:
    static constexpr const char* ACCEPTANCE_ANSWER = "acceptanceAnswer";
    static constexpr const char* ACCEPT = "accept";
    static constexpr const char* DECLINE = "decline";
    static constexpr const char* DECLINE_AND_PAUSE = "declineAndPause";

    GameOfferPopup(int32_t requesterId, Text gameType, Text requesterName);
    ~GameOfferPopup() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const int32_t requesterId;
    const Text gameType;

    int32_t timerTimeLeft() const { return timerTimeLeft_; }
    void setTimerTimeLeft(int32_t seconds);
    // The inviter's name, once the profile cache has it (until then the window names the id).
    void setRequesterName(Text name);
    // Raises the answer as the buttons do.
    void answer(const char* answer);
    // The accept button goes with the window.
    void disposeAcceptButton();

    // What tests look at.
    Text invitationText() const;
    Text secondsText() const;
    const std::shared_ptr<uikit::Button>& acceptButton() const { return accept_; }
    const std::shared_ptr<uikit::Button>& declineButton() const { return decline_; }
    const std::shared_ptr<uikit::Button>& pauseButton() const { return pause_; }

protected:
    void createChildren() override;

private:
    std::shared_ptr<uikit::Button> makeButton(const Text& label, const char* answer, double left);

    Text requesterName_;
    int32_t timerTimeLeft_ = 10;
    std::shared_ptr<platform::Label> invitation_;
    std::shared_ptr<platform::Label> seconds_;
    std::shared_ptr<uikit::Button> accept_;
    std::shared_ptr<uikit::Button> decline_;
    std::shared_ptr<uikit::Button> pause_;
    std::vector<Subscription> listeners_;
};

}  // namespace kalvo
