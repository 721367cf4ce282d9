#pragma once

#include <memory>
#include <string>

#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/util/Subscription.h"

namespace kalvo::app {

// The client's panel: the background and the client's name, centred, kept centred when the
// stage is resized; a status line under the name says what the client has reached. Shown
// until start-up takes the stage, or when it reached the main context.
class PlaceholderScene {
public:
    static constexpr uint32_t kBackground = 0x1E3A5F;
    static constexpr uint32_t kPanel = 0x2B5C8A;
    static constexpr uint32_t kTextColor = 0xFFFFFF;

    // The panel goes below whatever the stage shows already.
    explicit PlaceholderScene(const StagePtr& stage, const std::string& status = {});
    ~PlaceholderScene();

    const std::shared_ptr<Sprite>& panel() const { return panel_; }
    const std::shared_ptr<TextField>& title() const { return title_; }
    const std::shared_ptr<TextField>& status() const { return status_; }

private:
    static void layout(const Stage& stage, Sprite& panel, TextField& title, TextField& status);

    std::weak_ptr<Stage> stage_;
    std::shared_ptr<Sprite> panel_;
    std::shared_ptr<TextField> title_;
    std::shared_ptr<TextField> status_;
    Subscription resized_;
};

}  // namespace kalvo::app
