#pragma once

#include <memory>

#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/util/Subscription.h"

namespace kalvo::app {

// What the window shows until the client's start-up takes the stage: the background and the
// client's name, centred, kept centred when the stage is resized.
class PlaceholderScene {
public:
    static constexpr uint32_t kBackground = 0x1E3A5F;
    static constexpr uint32_t kPanel = 0x2B5C8A;
    static constexpr uint32_t kTextColor = 0xFFFFFF;

    explicit PlaceholderScene(const StagePtr& stage);

    const std::shared_ptr<Sprite>& panel() const { return panel_; }
    const std::shared_ptr<TextField>& title() const { return title_; }

private:
    static void layout(const Stage& stage, Sprite& panel, TextField& title);

    std::shared_ptr<Sprite> panel_;
    std::shared_ptr<TextField> title_;
    Subscription resized_;
};

}  // namespace kalvo::app
