#pragma once

#include <optional>
#include <vector>

#include "platform/geom/Point.h"
#include "platform/ui/ToolTip.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class ResourceImage;

// Which of three rankings its user leads (most social, highest home value, most famous), as
// up to three icons side by side, one step apart, with one tooltip that names them all. The
// home icon is larger than the others and stands centred on its 24-pixel place.
class HighestSymbol : public platform::Canvas {
public:
    static constexpr double ICON_SIZE = 24;
    static constexpr double HOME_ICON_SIZE = 30;
    static constexpr platform::Point POS_OFFSET{14, 0};
    // The size with the default step: 48, not the 52 that a given step of 14 yields.
    static constexpr platform::Point MAX_DIMENSION{48, 24};

    explicit HighestSymbol(std::optional<platform::Point> step = std::nullopt);
    ~HighestSymbol() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    bool isMostSocialUser() const { return social_.value; }
    void setIsMostSocialUser(bool v) { setFlag(social_, v); }
    bool hasHighestHomeValueUser() const { return home_.value; }
    void setHasHighestHomeValueUser(bool v) { setFlag(home_, v); }
    bool isMostFamousUser() const { return famous_.value; }
    void setIsMostFamousUser(bool v) { setFlag(famous_, v); }

    const platform::Point& posOffset() const { return posOffset_; }
    const platform::Point& maxDimension() const { return maxDimension_; }
    // Where the owner adds the symbol so that it is centred on its origin.
    platform::Point offset() const { return {-maxDimension_.x / 2, -maxDimension_.y / 2}; }

    // The icons once made (none before); whether each is shown is whether it is a child.
    const std::shared_ptr<ResourceImage>& socialIcon() const { return social_.icon; }
    const std::shared_ptr<ResourceImage>& homeIcon() const { return home_.icon; }
    const std::shared_ptr<ResourceImage>& levelIcon() const { return famous_.icon; }
    const Text& toolTipText() const { return toolTipText_; }
    const ToolTipPtr& toolTip() const { return toolTip_; }

    // Stops listening, hides the tooltip, empties itself and leaves its parent.
    void dispose();

protected:
    void commitProperties() override;
    void updateDisplayList(double w, double h) override;

private:
    struct Ranking {
        bool value = false;
        bool changed = false;
        std::shared_ptr<ResourceImage> icon;
    };

    void setFlag(Ranking& ranking, bool value);
    void commitIcon(Ranking& ranking, const ClassInfo& picture, double size);
    bool shows(const Ranking& ranking);
    void updateToolTipText();
    void showToolTip();
    void hideToolTip();

    platform::Point posOffset_;
    platform::Point maxDimension_;
    Ranking social_, home_, famous_;
    Text toolTipText_;
    ToolTipPtr toolTip_;
    std::vector<Subscription> pointer_;
};

}  // namespace kalvo
