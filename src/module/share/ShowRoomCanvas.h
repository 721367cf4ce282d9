#pragma once

#include <memory>
#include <vector>

#include "platform/ui/containers/Canvas.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class IMyProfileInfo;
namespace platform {
class Button;
class Label;
class TextInput;
}  // namespace platform

// The box with the public link of the user's home, read only, and a button that copies it.
class ShowRoomCanvas : public platform::Canvas {
public:
    ShowRoomCanvas();
    ~ShowRoomCanvas() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The address of a user's first room as friends open it: the room page's base, "/id/", the
    // profile id and "/0"; empty without a base.
    static Text homeLink(std::string_view roomPageBase, uint32_t profileId);

    const std::shared_ptr<IMyProfileInfo>& userData() const { return userData_; }
    void setUserData(std::shared_ptr<IMyProfileInfo> profile);
    // Puts the text shown on the clipboard.
    void copy();

    const std::shared_ptr<platform::TextInput>& textInput() const { return textInput_; }
    const std::shared_ptr<platform::Button>& copyButton() const { return copyButton_; }

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    std::shared_ptr<IMyProfileInfo> userData_;
    std::shared_ptr<platform::Label> headline_, text_;
    std::shared_ptr<platform::TextInput> textInput_;
    std::shared_ptr<platform::Button> copyButton_;
    std::vector<Subscription> listening_;
};

}  // namespace kalvo
