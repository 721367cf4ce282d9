#pragma once

#include "module/snapshot/SnapshotPanels.h"

namespace kalvo::snapshot {

// The booth's own panels: curtain views, the curtain chooser on the window's lists and colour,
// and the picture bar over the window's picture area.
class BoothPanels : public ISnapshotPanels {
public:
    std::shared_ptr<platform::UIComponent> makeCurtainView(const Value& img, SnapshotWindow& window) override;
    bool showsPicture(const platform::UIComponent& view, const Value& img) const override;
    std::shared_ptr<platform::UIComponent> makeCurtainChooser(SnapshotWindow& window) override;
    std::shared_ptr<platform::UIComponent> makePicturePanel(SnapshotWindow& window) override;
};

}  // namespace kalvo::snapshot
