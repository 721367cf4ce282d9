#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/UIComponent.h"

namespace kalvo::platform {

// A leaf that measures as a fixed size and, when given a colour, fills what it is laid out at.
class Block : public UIComponent {
public:
    Block(double w, double h, std::optional<uint32_t> color = std::nullopt) : w_(w), h_(h), color_(color) {}
    static std::shared_ptr<Block> make(double w, double h, std::optional<uint32_t> color = std::nullopt) {
        return std::make_shared<Block>(w, h, color);
    }

protected:
    void measure() override {
        setMeasuredWidth(w_);
        setMeasuredHeight(h_);
    }
    void updateDisplayList(double w, double h) override {
        graphics().clear();
        if (!color_) return;
        graphics().beginFill(*color_);
        graphics().drawRect(0, 0, w, h);
        graphics().endFill();
    }

private:
    double w_, h_;
    std::optional<uint32_t> color_;
};

}  // namespace kalvo::platform
