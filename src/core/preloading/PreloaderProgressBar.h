#pragma once

#include <memory>
#include <string>

#include "core/preloading/IPreloaderBar.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace kalvo {

// The preloader's bar: the bar area filled from the left, the label, and a speech bubble
// with the waiting text in the user's language that grows upwards to fit it.
class PreloaderProgressBar : public Sprite, public IPreloaderBar {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The designed parts: a 200 x 12 bar area, the label below it, the bubble above.
    static std::shared_ptr<PreloaderProgressBar> create();
    PreloaderProgressBar();

    void setProgress(double percent) override;
    void setProgressLabel(std::string_view text) override;
    // Takes the locale from the launch parameter "locale" (given to setLocaleParameter).
    void initialize() override;
    double barWidth() const override { return width(); }
    double barHeight() const override { return height(); }
    void moveTo(double x, double y) override {
        setX(x);
        setY(y);
    }
    void setBarVisible(bool visible) override { setVisible(visible); }

    void setLocaleParameter(std::string_view value) { localeParameter_ = value; }
    const std::string& locale() const { return locale_; }

    // The parts; a test (or a different design) may leave some out.
    std::shared_ptr<Sprite> progressBar;
    std::shared_ptr<TextField> progressField;
    std::shared_ptr<Sprite> bubble;
    std::shared_ptr<TextField> bubbleText;
    double areaWidth = 200;
    double areaHeight = 12;
    double bubbleWidth = 180;
    double bubbleHeight = 40;

private:
    void drawBubble();

    std::string localeParameter_;
    std::string locale_ = "en";
};

}  // namespace kalvo
