#pragma once

#include <memory>

#include "platform/display/TextField.h"
#include "platform/ui/UIComponent.h"
#include "platform/util/Subscription.h"

namespace kalvo {

// A small display of run-time statistics: the frame rate measured over the last second and
// the time the last frame took. It counts frames while it is on a stage.
class Stats : public platform::UIComponent {
public:
    static constexpr double WIDTH = 70;
    static constexpr double HEIGHT = 48;
    static constexpr int SAMPLE_MS = 1000;

    Stats();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Frames counted in the last full second (0 before one has passed).
    int framesPerSecond() const { return fps_; }
    // Milliseconds between the last two frames.
    int frameMilliseconds() const { return frameMs_; }
    const std::shared_ptr<platform::TextField>& field() const { return field_; }

protected:
    void createChildren() override;

private:
    void onEnterFrame();
    void showValues();

    std::shared_ptr<platform::TextField> field_;
    Subscription enterFrame_;
    int frames_ = 0;
    int fps_ = 0;
    int frameMs_ = 0;
    double sampleStart_ = -1;
    double lastFrame_ = -1;
};

}  // namespace kalvo
