#pragma once

#include <memory>

#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

class RouletteGameFieldWrapper;

// The roulette window: the table's betting field in a wrapper that scales it, between 400 x 300
// and 800 x 600. It is resized only from its right edge, its bottom edge and their corner, and
// every resize keeps the ratio of its inner width to its inner height. It has no close button.
class RouletteWindow : public KalvoWindow {
public:
    static constexpr double MIN_WIDTH = 400;
    static constexpr double MIN_HEIGHT = 300;
    static constexpr double MAX_WIDTH = 800;
    static constexpr double MAX_HEIGHT = 600;

    RouletteWindow();
    ~RouletteWindow() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<platform::DisplayObject>& rouletteGameField() const { return field_; }
    void setRouletteGameField(std::shared_ptr<platform::DisplayObject> field);
    const std::shared_ptr<RouletteGameFieldWrapper>& wrapper() const { return wrapper_; }

    // The cursor for a pointer position: only the right, bottom and bottom-right resize cursors
    // (and the move cursor) are offered.
    int getCursorStyle(platform::MouseEvent& e) override;
    void sizeWidth(platform::MouseEvent& e) override;
    void sizeHeight(platform::MouseEvent& e) override;
    int sizeTop(platform::MouseEvent& e) override;
    int sizeLeft(platform::MouseEvent& e) override;

    // The window's size less chrome and padding.
    double innerWidth() const;
    double innerHeight() const;
    // After the width changed from oldInnerWidth: the height that keeps the inner ratio.
    void followWidth(double oldInnerWidth, double oldInnerHeight);
    void followHeight(double oldInnerWidth, double oldInnerHeight);

protected:
    void commitProperties() override;
    void updateDisplayList(double w, double h) override;

private:
    double chromeWidth() const;
    double chromeHeight() const;

    std::shared_ptr<platform::DisplayObject> field_;
    std::shared_ptr<RouletteGameFieldWrapper> wrapper_;
    bool fieldChanged_ = false;
};

}  // namespace kalvo
