#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "callproxy/interfaces/core/Core.gen.h"
#include "platform/ui/ToolTip.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/Subscription.h"
#include "uikit/view/images/LevelBadges.h"
#include "uikit/view/images/QueuedImage.h"
#include "uikit/view/toolbar/ToolbarSlotPosition.h"

namespace kalvo {

class IMyProfileInfo;

// An entry of the toolbar: a 50 x 55 clickable picture with a tooltip, locked while
// currentLevel < levelBorder (a star with the lock and the required level, no hand cursor, the
// disabled picture when one is given). Over an unlocked entry the picture glows and grows to
// 1.2; the roll-over sound plays when the kit host had the sound effects when the entry was
// initialised. Clicks are ordinary click events, also while locked: owners ignore those.
class ToolbarItem : public platform::Canvas {
public:
    static constexpr double WIDTH = 50;
    static constexpr double HEIGHT = 55;
    static constexpr double ROLL_OVER_SCALE = 1.2;
    static constexpr double TOOL_TIP_RISE = 25;
    static constexpr double STAR_WIDTH = 23;
    static constexpr double STAR_X = 25;
    static constexpr double ICON_DROP = 3;

    ToolbarItem();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Value& toolbarIcon() const { return toolbarIcon_; }
    void setToolbarIcon(const Value& v);
    const Value& toolbarIconDisabled() const { return toolbarIconDisabled_; }
    void setToolbarIconDisabled(const Value& v);
    uint32_t levelBorder() const { return levelBorder_; }
    void setLevelBorder(uint32_t v);
    uint32_t currentLevel() const { return currentLevel_; }
    void setCurrentLevel(uint32_t v);
    bool locked() const { return currentLevel_ < levelBorder_; }
    int32_t slot = ToolbarSlotPosition::NONE;
    // The name test automation finds the entry by (several entries may share one); it is the
    // display's name too, unless the entry was given one of its own, so the entry is found on the stage.
    const Text& automationName() const { return automationName_; }
    void setAutomationName(const Text& t) {
        automationName_ = t;
        if (name().empty()) setName(t);
    }
    // The tooltip text of the unlocked entry.
    const Text& label() const { return label_; }
    void setLabel(const Text& t) { label_ = t; }
    int32_t iconHorizonalCenter() const { return iconHorizonalCenter_; }
    // Observable: "propertyChange" for "iconHorizonalCenter".
    void setIconHorizonalCenter(int32_t v);
    // Added to the entry, in order, when its creation completes.
    void setSubComponents(std::vector<std::shared_ptr<UIComponent>> components);

    const std::shared_ptr<ResourceImage>& itemIcon() const { return itemIcon_; }
    const std::shared_ptr<LevelStar>& levelStar() const { return levelStar_; }
    // The tooltip shown now, or null.
    const ToolTipPtr& toolTip() const { return toolTip_; }
    void destroyToolTip();

    virtual void doRollOver(Event& e);
    virtual void doRollOut(Event& e);

protected:
    void createChildren() override;
    void commitProperties() override;
    void updateDisplayList(double w, double h) override;

private:
    void showLockState();
    void createToolTip();

    std::shared_ptr<ResourceImage> itemIcon_ = std::make_shared<ResourceImage>();
    std::shared_ptr<LevelStar> levelStar_ = std::make_shared<LevelStar>();
    Value toolbarIcon_;
    Value toolbarIconDisabled_;
    uint32_t levelBorder_ = 0;
    uint32_t currentLevel_ = 0;
    Text label_;
    Text automationName_;
    int32_t iconHorizonalCenter_ = 0;
    std::vector<std::shared_ptr<UIComponent>> subComponents_;
    bool iconChanged_ = false;
    bool levelBorderChanged_ = false;
    bool currentLevelChanged_ = false;
    ToolTipPtr toolTip_;
    std::optional<ISoundEffect::Stub> sounds_;
    Subscription rollOver_, rollOut_, creationComplete_;
};

using ToolbarItemPtr = std::shared_ptr<ToolbarItem>;

// The short text of a home value on its toolbar entry: whole numbers below 10,000, then
// thousands ("12.3k") and millions ("4.5M") with one decimal cut, not rounded; 0 for a value
// that is not a number.
class HomeValueFormatter {
public:
    Text format(double homeValue) const;
};

// The entry of the own stage view, which also shows the own home value under its picture; the
// text follows every change of the value and of the language. Its builder (the user's own
// member) hands it the own profile; without one it shows 0.
class HomeValueToolbarItem : public ToolbarItem {
public:
    static constexpr double LABEL_TOP = 27;

    explicit HomeValueToolbarItem(std::shared_ptr<IMyProfileInfo> profile = nullptr);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The home-value label, made with the children.
    const LabelPtr& homeValueLabel() const { return homeValueLabel_; }

    void doRollOver(Event& e) override;
    void doRollOut(Event& e) override;

protected:
    void createChildren() override;

private:
    void showHomeValue();

    HomeValueFormatter formatter_;
    std::shared_ptr<IMyProfileInfo> profile_;
    LabelPtr homeValueLabel_;
    Subscription homeValueChanged_, localeChanged_;
};

}  // namespace kalvo
