#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/containers/Box.h"
#include "platform/util/Subscription.h"

namespace kalvo {

namespace platform {
class Button;
class Label;
class TextInput;
}  // namespace platform

// One choice of an exchange or bundle window: a caption and its button, and for the exchange a
// field for the amount. Its "convertDimes" bubbles to the window, naming the bar as target: the
// amount typed (or a bundle's price) in `coins`, a bundle's id in `bundleId`.
class DimesConvertBar : public platform::HBox {
public:
    static constexpr const char* CONVERT_DIMES = "convertDimes";

    // takesAmount: the bar has a field whose whole number becomes `coins` at the press.
    explicit DimesConvertBar(bool takesAmount = false);
    ~DimesConvertBar() override;

    int32_t coins = 0;
    Text bundleId;

    void setCaption(Text caption);
    void setButtonLabel(Text label);
    // Off while the window's last press has no answer yet, so one press sends one call.
    void setActive(bool active);
    bool active() const { return active_; }

    // Dispatches "convertDimes" from the bar.
    void convert();

    const std::shared_ptr<platform::Label>& captionLabel() const { return caption_; }
    const std::shared_ptr<platform::TextInput>& amountInput() const { return amount_; }
    const std::shared_ptr<platform::Button>& button() const { return button_; }

protected:
    void createChildren() override;
    void commitProperties() override;

private:
    void pressed();

    bool takesAmount_;
    bool active_ = true;
    Text captionText_{""};
    Text buttonText_{""};
    std::shared_ptr<platform::Label> caption_;
    std::shared_ptr<platform::TextInput> amount_;
    std::shared_ptr<platform::Button> button_;
    Subscription click_;
};

}  // namespace kalvo
