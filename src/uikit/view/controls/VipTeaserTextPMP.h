#pragma once

#include <memory>

#include "platform/ui/UIComponent.h"
#include "platform/ui/controls/Label.h"

namespace kalvo {

// One row of the VIP advantage list: a check mark and a one-line text, on a light band when
// hasRowBackground; an advantage of Gold members only has a gold mark and a gold band.
class VipTeaserTextPMP : public platform::UIComponent {
public:
    static constexpr double ROW_HEIGHT = 24;
    static constexpr uint32_t ROW_COLOR = 0xEEF3FA;
    static constexpr uint32_t GOLD_ROW_COLOR = 0xFFF4D0;
    static constexpr uint32_t MARK_COLOR = 0x3A78C8;
    static constexpr uint32_t GOLD_MARK_COLOR = 0xE0A800;

    VipTeaserTextPMP();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& text() const { return text_; }
    void setText(const Text& text);
    bool hasRowBackground() const { return hasRowBackground_; }
    void setHasRowBackground(bool has);
    bool isForGoldMembersOnly() const { return isForGoldMembersOnly_; }
    void setIsForGoldMembersOnly(bool gold);

    // Null until the children exist.
    const std::shared_ptr<platform::Label>& textLabel() const { return label_; }

protected:
    void createChildren() override;
    void commitProperties() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    Text text_;
    bool hasRowBackground_ = false;
    bool isForGoldMembersOnly_ = false;
    std::shared_ptr<platform::Label> label_;
};

}  // namespace kalvo
