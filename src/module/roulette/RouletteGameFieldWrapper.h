#pragma once

#include <memory>

#include "platform/ui/UIComponent.h"

namespace kalvo {

// Holds one betting field at its top left corner and scales it uniformly into its own size:
// the factor is the smaller of width / 400 and height / 300.
class RouletteGameFieldWrapper : public platform::UIComponent {
public:
    static constexpr double GAME_FIELD_WIDTH = 400;
    static constexpr double GAME_FIELD_HEIGHT = 300;

    explicit RouletteGameFieldWrapper(std::shared_ptr<platform::DisplayObject> field = nullptr,
                                      bool scaleContent = true);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The factor for a size.
    static double scaleFor(double width, double height);
    const std::shared_ptr<platform::DisplayObject>& field() const { return field_; }

protected:
    void createChildren() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    std::shared_ptr<platform::DisplayObject> field_;
    bool scaleContent_;
};

}  // namespace kalvo
