#pragma once

#include <string_view>

namespace kalvo {

// What the preloader display needs of its progress bar.
class IPreloaderBar {
public:
    virtual ~IPreloaderBar() = default;
    virtual void setProgress(double percent) = 0;
    virtual void setProgressLabel(std::string_view text) = 0;
    virtual void initialize() = 0;
    virtual double barWidth() const = 0;
    virtual double barHeight() const = 0;
    virtual void moveTo(double x, double y) = 0;
    // The installed application shows only its logo.
    virtual void setBarVisible(bool visible) = 0;
};

}  // namespace kalvo
