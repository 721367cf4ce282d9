#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/ui/containers/Canvas.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class TeaserPanel;

namespace platform {
class Button;
class Label;
class TextArea;
class TextInput;
}  // namespace platform

// The invitation e-mail form: the friend's address and a text. Send checks both and shows what is
// wrong in its note in red, or raises a bubbling, cancelable "invitation" (InvitationEvent). The
// note's style says how a send ended: green sent, blue failed.
class InvitationCanvas : public platform::Canvas {
public:
    static constexpr std::string_view ERROR_STYLE = "darkRedBackgroundWithRoundedBorder";
    static constexpr std::string_view SENT_STYLE = "greenBackgroundWithRoundedCorners";
    static constexpr std::string_view FAILED_STYLE = "darkBlueBackgroundWithRoundedBlackBorder";

    InvitationCanvas();
    ~InvitationCanvas() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The syntax of an address: one "@" between a local part and a domain with a dot inside it,
    // no blanks.
    static bool isValidEmail(std::string_view address);

    const Text& errorMessage() const { return errorMessage_; }
    void setErrorMessage(const Text& text);
    const Text& messageStyleName() const { return messageStyleName_; }
    void setMessageStyleName(const Text& style);
    // Empties both fields.
    void clearInput();
    void send();
    // The form was put on the screen, or taken off it.
    void shown();
    void hidden();

    const std::shared_ptr<platform::TextArea>& message() const { return message_; }
    const std::shared_ptr<platform::Button>& backButton() const { return backButton_; }
    const std::shared_ptr<platform::Label>& errorDisplay() const { return errorDisplay_; }
    const std::shared_ptr<TeaserPanel>& teaser() const { return teaser_; }

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    Text errorMessage_ = Text("");
    Text messageStyleName_ = Text(ERROR_STYLE);
    std::shared_ptr<platform::Label> emailLabel_, messageLabel_, errorDisplay_;
    std::shared_ptr<platform::TextInput> externEmail_;
    std::shared_ptr<platform::TextArea> message_;
    std::shared_ptr<platform::Button> sendButton_, backButton_;
    std::shared_ptr<TeaserPanel> teaser_;
    std::vector<Subscription> listening_;
};

}  // namespace kalvo
