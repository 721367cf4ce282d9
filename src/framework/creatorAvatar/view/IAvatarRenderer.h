#pragma once

#include <memory>

#include "platform/events/EventDispatcher.h"
#include "platform/ui/UIComponent.h"
#include "platform/util/Subscription.h"
#include "platform/value/Value.h"

namespace kalvo {

struct DanceMove;
class ILineItem;
class IProduct;
class IRenderConfig;

// What the shops and the photo booth drive a creator view through. Listeners are registered on
// the view itself, for the events named here.
class IAvatarRenderer {
public:
    static constexpr const char* CONFIG_DONE = "configDone";
    static constexpr const char* IS_RENDERING = "isRendering";
    static constexpr const char* IS_RENDERING_COMPLETE = "isRenderingComplete";
    static constexpr const char* UPLOAD_OPERATION_FAILED = "uploadOperationFailed";
    static constexpr const char* RENDER_PROGRESS = "renderProgress";
    static constexpr const char* RENDERING_COMPLETE = "renderingComplete";
    static constexpr const char* UPLOAD_COMPLETE = "uploadComplete";

    virtual ~IAvatarRenderer() = default;

    virtual const std::shared_ptr<IRenderConfig>& avatarConfig() const = 0;
    // Null is ignored.
    virtual void setAvatarConfig(std::shared_ptr<IRenderConfig> config) = 0;
    virtual void addLineItem(std::shared_ptr<ILineItem> item) = 0;
    virtual void removeLineItem(int32_t lineItemId, std::shared_ptr<IProduct> product) = 0;
    virtual void removeAllLineItems() = 0;
    virtual void previewAppearanceOrAnimation(std::shared_ptr<IProduct> product) = 0;
    virtual void stopPreviewAppearanceOrAnimation() = 0;
    virtual std::shared_ptr<platform::UIComponent> getRenderView() const = 0;
    virtual void setLoaderDispatchRendering() = 0;
    virtual void cancelLoaderDispatchRendering() = 0;
    virtual bool blockMouseRotation() const = 0;
    virtual void setBlockMouseRotation(bool value) = 0;
    virtual bool isShopPreview() const = 0;
    virtual void setIsShopPreview(bool value) = 0;
    virtual double initialRotation() const = 0;
    virtual void setInitialRotation(double degrees) = 0;
    // The style's own dance, danced instead of the plain one; null for the plain one.
    virtual void setSpecialDanceMove(std::shared_ptr<DanceMove> move) = 0;
    // Whether a save is rendering and uploading the look: its configuration stays until the save ends.
    virtual bool isRenderingAndUploading() const = 0;

    [[nodiscard]] virtual Subscription addEventListener(Text type, platform::EventHandler handler) = 0;
    virtual bool hasEventListener(std::string_view type) const = 0;
    virtual bool willTrigger(std::string_view type) const = 0;
    virtual bool dispatchEvent(const EventPtr& event) = 0;
};

}  // namespace kalvo
