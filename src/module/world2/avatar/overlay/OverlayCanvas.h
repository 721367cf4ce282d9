#pragma once

#include <vector>

#include "module/world2/avatar/overlay/BasicOverlayContainer.h"
#include "platform/ui/ToolTip.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class ResourceImage;

// A badge above an avatar: one icon (24 x 24, at the canvas's origin) with a tooltip that shows
// while the pointer is over the icon. The tooltip text is a locale text (bundle, resource and
// parameters, fetched again when the locale changes) or a plain text. 50 x 24, transparent,
// without border.
class OverlayCanvas : public BasicOverlayContainer {
public:
    static constexpr double WIDTH = 50;
    static constexpr double HEIGHT = 24;
    static constexpr double ICON_SIZE = 24;
    // How far right of the canvas's top-left corner the tooltip stands.
    static constexpr double TOOLTIP_OFFSET_X = 30;

    OverlayCanvas();
    ~OverlayCanvas() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Stores bundle and resource; the parameters replace the stored ones only when given.
    void setResourceAndParameters(const Text& bundle, const Text& resource,
                                  std::optional<std::vector<Value>> parameters = std::nullopt);
    // The tooltip text becomes the text; bundle and resource stay.
    void setText(const Text& text) override;

    const Text& overInfo() const { return overInfo_; }
    // Announced as a property change of "overInfo".
    void setOverInfo(const Text& text);
    bool showInfo() const { return showInfo_; }
    // Destroys a shown tooltip; true shows a new one with overInfo.
    void setShowInfo(bool show);

    const Text& bundle() const { return bundle_; }
    const Text& resource() const { return resource_; }
    const std::vector<Value>& parameters() const { return parameters_; }
    const ToolTipPtr& toolTip() const { return toolTip_; }

    void dispose() override;

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    void localeChanged();
    void destroyToolTip();

    std::shared_ptr<ResourceImage> overlayImage_;
    Text bundle_ = Text("");
    Text resource_ = Text("");
    std::vector<Value> parameters_;
    Text overInfo_;
    bool showInfo_ = false;
    ToolTipPtr toolTip_;
    std::vector<Subscription> iconListeners_;
    Subscription added_;
    Subscription locale_;
};

}  // namespace kalvo
