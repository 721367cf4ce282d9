/*
 * Stands in for an avatar renderer without rendering: requests about items, previews and dance
 * moves are ignored, while flags, rotation and view are kept for reading back. Listeners go to one
 * inner dispatcher, and signal sends events through it. Subclasses add what their test has to
 * observe.
 */
#pragma once

#include <memory>
#include <string>

#include "framework/creatorAvatar/view/IAvatarRenderer.h"
#include "platform/events/EventDispatcher.h"
#include "platform/ui/UIComponent.h"
#include "runtime/events/KalvoVMEvent.h"

namespace kalvo::shopavatartest {

// A renderer that draws nothing: it keeps its flags and view, and the test raises its notices.
class RendererStub : public IAvatarRenderer {
public:
    // Stays null, because setAvatarConfig drops its argument.
    const std::shared_ptr<IRenderConfig>& avatarConfig() const override { return config_; }
    void setAvatarConfig(std::shared_ptr<IRenderConfig>) override {}
    void addLineItem(std::shared_ptr<ILineItem>) override {}
    void removeLineItem(int32_t, std::shared_ptr<IProduct>) override {}
    void removeAllLineItems() override {}
    void previewAppearanceOrAnimation(std::shared_ptr<IProduct>) override {}
    void stopPreviewAppearanceOrAnimation() override {}
    // The same empty component on every call, so callers can add it to a display tree and compare
    // it later.
    std::shared_ptr<platform::UIComponent> getRenderView() const override { return view_; }
    void setLoaderDispatchRendering() override {}
    void cancelLoaderDispatchRendering() override {}
    bool blockMouseRotation() const override { return blockMouseRotation_; }
    void setBlockMouseRotation(bool value) override { blockMouseRotation_ = value; }
    bool isShopPreview() const override { return isShopPreview_; }
    void setIsShopPreview(bool value) override { isShopPreview_ = value; }
    double initialRotation() const override { return initialRotation_; }
    void setInitialRotation(double degrees) override { initialRotation_ = degrees; }
    void setSpecialDanceMove(std::shared_ptr<DanceMove>) override {}
    bool isRenderingAndUploading() const override { return false; }

    Subscription addEventListener(Text type, platform::EventHandler handler) override {
        return events_->addEventListener(std::move(type), std::move(handler));
    }
    // Not part of IAvatarRenderer; it lets a subclass with a second, priority-taking interface use
    // the same dispatcher.
    Subscription addEventListener(Text type, platform::EventHandler handler, int priority) {
        return events_->addEventListener(std::move(type), std::move(handler), false, priority);
    }
    bool hasEventListener(std::string_view type) const override { return events_->hasEventListener(type); }
    // The renderer is no display object and has no parents to pass events to, so its own listeners
    // decide the answer.
    bool willTrigger(std::string_view type) const override { return events_->hasEventListener(type); }
    bool dispatchEvent(const EventPtr& event) override { return events_->dispatchEvent(event); }

    // Goes through the virtual dispatchEvent, so a subclass override sees the event too. Without
    // data, the event carries a default Value.
    void signal(const char* type, Value data = Value()) {
        dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(type), std::move(data)));
    }

private:
    std::shared_ptr<platform::EventDispatcher> events_ = std::make_shared<platform::EventDispatcher>();
    std::shared_ptr<IRenderConfig> config_;
    std::shared_ptr<platform::UIComponent> view_ = std::make_shared<platform::UIComponent>();
    bool blockMouseRotation_ = false, isShopPreview_ = false;
    // What readers see until a caller sets another angle.
    double initialRotation_ = 90;
};

}  // namespace kalvo::shopavatartest
