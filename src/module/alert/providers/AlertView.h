#pragma once

#include <memory>
#include <vector>

#include "platform/ui/containers/Canvas.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class AlertProvider;
class ProfileImage;
class LazyImage;
namespace platform {
class Label;
class TextControl;
class HBox;
}  // namespace platform

// What one alert of the stack shows: the picture on the left, the title and the text beside it
// and the provider's buttons below. The stack frames it and gives it its close button; a button
// whose action ends the alert dispatches "closeAlert" (bubbling), as that close button does.
class AlertView : public platform::Canvas {
public:
    static constexpr const char* CLOSE = "closeAlert";
    static constexpr double WIDTH = 240;
    static constexpr double HEIGHT = 96;
    static constexpr double PICTURE_SIZE = 50;
    static constexpr double PADDING = 4;
    // Kept free at the top right, where the stack puts its close button.
    static constexpr double CLOSE_RESERVE = 20;

    explicit AlertView(std::shared_ptr<AlertProvider> provider);
    ~AlertView() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<AlertProvider>& provider() const { return provider_; }
    // Shows the provider's look of the moment (texts, picture, buttons).
    void showLook();

    const std::shared_ptr<platform::Label>& titleLabel() const { return title_; }
    const std::shared_ptr<platform::TextControl>& textLabel() const { return text_; }
    // The buttons in the order of the look.
    std::vector<std::shared_ptr<platform::UIComponent>> buttons() const;
    // What a click on button `index` does: its action, then "close" when the action ends the alert.
    void clickButton(std::size_t index);
    // Ends the alert: "closeAlert" goes out once.
    void close();

protected:
    void createChildren() override;

private:
    void fill();

    std::shared_ptr<AlertProvider> provider_;
    std::shared_ptr<ProfileImage> userPicture_;
    std::shared_ptr<LazyImage> picture_;
    std::shared_ptr<platform::Label> title_;
    std::shared_ptr<platform::TextControl> text_;
    std::shared_ptr<platform::HBox> buttonRow_;
    std::vector<Subscription> clicks_;
    bool closed_ = false;
};

}  // namespace kalvo
