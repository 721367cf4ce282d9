#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "callproxy/interfaces/gui/Gui.gen.h"
#include "framework/avatarShop/controller/IPostPurchaseAction.h"
#include "framework/avatarShop/controller/IShopAvatarController.h"
#include "platform/util/Subscription.h"
#include "platform/value/Object.h"
#include "platform/value/Responder.h"

namespace kalvo {

class IAvatarRenderer;
class IAvatarRenderJob;
class IKalvoRPCManager;
class IRenderConfig;
class PermissionTicket;
class RenderScreen;
namespace platform {
class Event;
}

// What the avatar and the pet action share: the render-and-upload job on the shop's renderer,
// its progress on the render screen, the two-step answer to the shop, and how the renderer is
// released. An answer that ends the action ("hide&block" is none) is given once.
class PostPurchaseAction : public Object, public IPostPurchaseAction {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    static constexpr const char* HIDE_AND_BLOCK = "hide&block";
    // The priority of its listeners on the renderer: before the preview's (default) ones.
    static constexpr int LISTENER_PRIORITY = 1;

    PostPurchaseAction() = default;
    PostPurchaseAction(std::shared_ptr<IRenderConfig> config, std::shared_ptr<IAvatarRenderer> renderer,
                       std::weak_ptr<IBaseShopAvatarController> controller, std::shared_ptr<IResponder> responder,
                       std::optional<IQualityController::Stub> quality);
    ~PostPurchaseAction() override;

    void startRendering() override;
    DisplayObjectPtr getRenderScreen() override;
    // A render screen with what it reads and opens: the own VIP status and the VIP dialog.
    static std::shared_ptr<RenderScreen> makeRenderScreen();
    const std::shared_ptr<RenderScreen>& renderScreen() const { return renderScreen_; }
    // The shop's bundle, whose texts the render screen shows.
    void setScreenBundle(Text bundle);
    void dispose() override;

    bool isSavingBaseUri() const { return isSavingBaseUri_; }
    bool uploadComplete() const { return uploadComplete_; }
    // Whether the action still holds the shop's renderer.
    bool holdsRenderer() const { return avatarRenderer_ != nullptr; }
    bool hasAnswered() const { return answered_; }
    // The renderer's ticket for the own storage folder, while the renderer is held.
    std::shared_ptr<PermissionTicket> currentTicket() const;

protected:
    virtual void applyStartQuality() = 0;
    virtual const char* renderStartPage() const = 0;

    // The final answers; each ends the action and only the first is given.
    void answerResult(const Value& result);
    void answerFault(const Value& fault);
    // The base-URI call is under way, or has ended (then a disposed action lets go of the renderer).
    void beginSavingBaseUri() { isSavingBaseUri_ = true; }
    void endSavingBaseUri();
    void releaseRenderer();
    void trackPage(const char* page) const;
    // The error manager shows text (an empty headline: none).
    static void showError(int level, const Text& text, const Text& headline = {});
    // The replaced look's directory goes, once the new look is stored; refused (and logged) for any
    // path that is not below one of the own folders given, or that climbs out of it.
    void deleteReplacedLook(const Text& path, const std::vector<std::string>& allowedFolders) const;

    const std::shared_ptr<IRenderConfig>& avatarConfig() const { return avatarConfig_; }
    std::shared_ptr<IBaseShopAvatarController> controller() const { return controller_.lock(); }
    std::optional<IQualityController::Stub>& quality() { return quality_; }
    // The shop's parts, for an action made by name and set up afterwards.
    void setParts(std::shared_ptr<IRenderConfig> config, std::shared_ptr<IAvatarRenderer> renderer,
                  std::weak_ptr<IBaseShopAvatarController> controller, std::shared_ptr<IResponder> responder,
                  std::optional<IQualityController::Stub> quality);
    // Kept from when storing started, so that deleting works after the renderer went.
    std::shared_ptr<PermissionTicket> ticket_;
    std::shared_ptr<RenderScreen> renderScreen_ = makeRenderScreen();

private:
    void onProgress(platform::Event& event);
    void onRenderingComplete();
    void onUploadComplete(platform::Event& event);
    void onUploadFailed(platform::Event& event);
    void onUploadOperationFailed();

    std::shared_ptr<IRenderConfig> avatarConfig_;
    std::shared_ptr<IAvatarRenderer> avatarRenderer_;
    std::shared_ptr<IAvatarRenderJob> job_;
    std::weak_ptr<IBaseShopAvatarController> controller_;
    std::shared_ptr<IResponder> responder_;
    std::optional<IQualityController::Stub> quality_;
    std::vector<Subscription> listeners_;
    bool isSavingBaseUri_ = false;
    bool uploadComplete_ = false;
    bool hideAndBlockSent_ = false;
    bool answered_ = false;
};

}  // namespace kalvo
