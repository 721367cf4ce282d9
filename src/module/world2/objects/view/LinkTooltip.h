#pragma once

#include <memory>

#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"

namespace kalvo {

// The hover label that every door shares: one line of text on a light box.
class LinkTooltip : public platform::Sprite {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    LinkTooltip();
    Text text() const { return label_->text(); }
    void setText(const Text& text);

private:
    std::shared_ptr<platform::TextField> label_;
};

}  // namespace kalvo
