#pragma once

#include <memory>

#include "framework/shop/controller/ShopSubviewMediator.h"
#include "platform/loop/EventLoop.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class AvatarPreviewCanvas;
class BaseShopAvatarProxy;
class IAvatarPreviewCanvas;
class IAvatarRenderer;
class IBaseShopAvatarController;
class IContextFacade;
class UndressMediator;

// What the avatar and the pet shop's previews share: the shop's 3D renderer in the child context
// "<shop>::AvatarCreator", its view in the canvas, its rendering notices turned into the purchase
// button's term and the canvas's busy state, and the post-purchase overlay taken down when an
// upload fails or the preview goes. The two previews differ only where the hooks below say.
class AvatarPreviewSupport : public ShopPreviewMediator {
public:
    static constexpr const char* RENDERER_CONTEXT_SUFFIX = "::AvatarCreator";
    static constexpr const char* RENDERER_DECLARATION = "com.kalvo.module::avatarCreator";
    static constexpr const char* RENDERER_MEMBER = "AvatarCreatorMediator";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void initialize() override;
    void dispose() override;
    // The canvas, told whether it shows the animation chooser.
    void setPanel(std::shared_ptr<platform::UIComponent> panel) override;
    // Whether the animation chooser shows: the global switch, or an editor's or debugger's right.
    static bool animationPreviewEnabled();

    const std::shared_ptr<IAvatarRenderer>& avatarRenderer() const { return renderer_; }
    const std::shared_ptr<IContextFacade>& rendererContext() const { return rendererContext_; }
    // The shop's undress panel, registered in the shop's context from initialisation to disposal.
    const std::shared_ptr<UndressMediator>& undressMediator() const { return undress_; }
    // The post-purchase overlay comes off and the canvas is no longer busy.
    void cancelPostPurchase();

protected:
    // The shops' own preview canvas, for the previews' UIClass.
    static UIFactory previewCanvasClass();
    IAvatarPreviewCanvas* preview() const;
    // A line item reset on the model comes off the undress panel as a click on its tile would
    // take it off, and the panel shows the model's configuration again.
    void resetUndressItem(const std::shared_ptr<ILineItem>& lineItem);
    std::shared_ptr<IBaseShopAvatarController> avatarController() const;
    std::shared_ptr<BaseShopAvatarProxy> avatarModel() const;

    // The shop-specific steps: the bindings at initialisation (before the button's label), the views the
    // canvas gets, the busy state after a completed build, and the extra post-purchase cleanup.
    virtual void initializeShopSpecifics() {}
    // The renderer before the controller gives it the configuration (the pet shop turns it).
    virtual void prepareRenderer(IAvatarRenderer& /*renderer*/) {}
    virtual void showRendererViews(IAvatarRenderer& renderer);
    virtual void renderingComplete();
    virtual void renderingStarted() {}
    virtual void clearPostPurchaseAction() {}
    // "openShopUndress" from the canvas opens the undress panel.
    Subscription listenForUndress(platform::UIComponent& panel);

private:
    void initializeAvatarRenderer();
    void onRendering();
    void onRenderingComplete();
    void onUploadOperationFailed();

    std::shared_ptr<IContextFacade> rendererContext_;
    std::shared_ptr<IAvatarRenderer> renderer_;
    std::shared_ptr<UndressMediator> undress_;
    Subscription contextComplete_, panelComplete_;
    std::vector<Subscription> rendererListeners_;
    bool disposed_ = false;
};

// The preview of the avatar shop (member "ShopPreviewMediator"): the canvas shows the style's name
// with its editor and the gender button, the appearance effect's layers around the model, and
// stays busy one second after a build, so a quick next build does not make it flicker.
class ShopAvatarPreviewMediator : public AvatarPreviewSupport {
public:
    static constexpr int IDLE_DELAY_MS = 1000;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    UIFactory UIClass() const override;
    void setPanel(std::shared_ptr<platform::UIComponent> panel) override;
    // The shared steps, then the creation templates are fetched.
    void initialize() override;
    void dispose() override;
    void resetLineItem(std::shared_ptr<ILineItem> lineItem = nullptr) override;
    void avoidInteractions() override;
    void restoreInteractions() override;

    AvatarPreviewCanvas* canvas() const;

protected:
    void initializeShopSpecifics() override;
    void showRendererViews(IAvatarRenderer& renderer) override;
    void renderingComplete() override;
    void renderingStarted() override;
    void clearPostPurchaseAction() override;

private:
    void showStyleName();
    void showModelBusy();

    std::vector<Subscription> panelListeners_;
    PendingTimer idle_;
};

// The base of the pet shop's preview: the canvas class is the subclass's, the canvas is idle as
// soon as a build is complete, and a failed upload leaves the shop's action to the pet shop.
class BaseShopAvatarPreviewMediator : public AvatarPreviewSupport {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void initialize() override;
    void dispose() override;
    void setPanel(std::shared_ptr<platform::UIComponent> panel) override;

private:
    std::vector<Subscription> panelListeners_;
};

}  // namespace kalvo
