#pragma once

#include <memory>

#include "module/snapshot/ISnapshotBoothHost.h"
#include "module/snapshot/SnapshotPanels.h"

namespace kalvo::snapshot {

// The booth's own panels: curtain views, the curtain chooser on the window's lists and colour,
// and the picture bar over the window's picture area. It is also their host: it answers what they
// ask of the client from the contexts.
class BoothPanels : public ISnapshotPanels,
                    public ISnapshotBoothHost,
                    public std::enable_shared_from_this<BoothPanels> {
public:
    std::shared_ptr<platform::UIComponent> makeCurtainView(const Value& img, SnapshotWindow& window) override;
    bool showsPicture(const platform::UIComponent& view, const Value& img) const override;
    std::shared_ptr<platform::UIComponent> makeCurtainChooser(SnapshotWindow& window) override;
    std::shared_ptr<platform::UIComponent> makePicturePanel(SnapshotWindow& window) override;

    bool canShareImage() override;
    void shareImage(const std::shared_ptr<platform::BitmapData>& picture) override;
    void addToAlbum(Value data) override;
    std::optional<std::shared_ptr<VipStatus>> ownVipStatus() override;
    void tell(const Text& text) override;
    void loadGivenCurtains(std::shared_ptr<platform::ArrayCollection> backgrounds,
                           std::shared_ptr<platform::ArrayCollection> foregrounds) override;
};

}  // namespace kalvo::snapshot
