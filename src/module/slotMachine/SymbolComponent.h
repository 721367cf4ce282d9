#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "platform/display/Shape.h"
#include "platform/ui/UIComponent.h"

namespace kalvo {

// The strip of one reel: nine symbol pictures stacked 60 apart, so that every position from 0 to
// 390 shows the strip without a gap. Moving the strip moves all nine as one.
class SymbolComponent : public platform::UIComponent {
public:
    struct Picture {
        double offset;
        std::string_view name;
        std::string_view symbol;
    };
    // From the top down: each picture's top edge below the strip's origin.
    static constexpr std::array<Picture, 9> PICTURES = {{{-395, "IconPlum", "PLUM"},
                                                         {-335, "IconBar", "BAR"},
                                                         {-275, "IconClock", "BELL"},
                                                         {-215, "IconSeven", "SEVEN"},
                                                         {-155, "IconCherry", "CHERRY"},
                                                         {-95, "IconOrange", "ORANGE"},
                                                         {-35, "IconPlum", "PLUM"},
                                                         {25, "IconBar", "BAR"},
                                                         {85, "IconClock", "BELL"}}};
    static constexpr double PICTURE_SIZE = 56;

    SymbolComponent();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Draws the picture of a symbol ("BAR" ... "BELL") into g, PICTURE_SIZE square; the pay table
    // shows the same pictures.
    static void drawSymbol(platform::Graphics& g, std::string_view symbol);

    // The pictures, made once with the strip's children, top down.
    const std::array<std::shared_ptr<platform::Shape>, 9>& pictures() const { return pictures_; }

protected:
    void createChildren() override;

private:
    std::array<std::shared_ptr<platform::Shape>, 9> pictures_;
};

}  // namespace kalvo
