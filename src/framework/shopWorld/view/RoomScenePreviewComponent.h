#pragma once

#include <memory>

#include "framework/shopWorld/view/WorldShopPreviewComponent.h"

namespace kalvo {

class LazyQueuedImage;
class ResourceRefImpl;

// The preview of a room template: its preview picture from the repository, or the default room
// picture when that cannot be loaded. A template the user may not buy is refused at once.
class RoomScenePreviewComponent : public WorldShopPreviewComponent {
public:
    static constexpr std::string_view PICTURE_PATH = "resource:/RoomTemplates/Preview/";
    static constexpr double BUBBLE_OFFSET = 20;

    RoomScenePreviewComponent();
    ~RoomScenePreviewComponent() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void setLineItem(std::shared_ptr<ILineItem> lineItem) override;
    const std::shared_ptr<LazyQueuedImage>& picture() const { return picture_; }
    const std::shared_ptr<platform::UIComponent>& bubbleAnchor() const { return bubbleAnchor_; }

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;
    void rolledOver() override;
    void rolledOut() override;

private:
    void makePicture();

    std::shared_ptr<platform::UIComponent> bubbleAnchor_;
    std::shared_ptr<LazyQueuedImage> picture_;
    std::shared_ptr<ResourceRefImpl> pictureRef_;
};

}  // namespace kalvo
