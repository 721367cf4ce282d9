#pragma once

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "domain/catalogue/Appearance.gen.h"
#include "framework/creatorAvatar/threeDee/AvatarRenderer.h"
#include "framework/creatorAvatar/twoDee/BitmapFileLoader.h"
#include "framework/creatorAvatar/view/IAppearanceEffectHost.h"
#include "framework/creatorAvatar/view/IAvatarRenderer.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MovieClip.h"
#include "platform/threed/Viewport3D.h"
#include "platform/ui/containers/StagePointer.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class PermissionTicket;
class Preloader;
class ShopAppearanceAvatarProxy;

namespace creatorAvatar {
class Collector;
}

// The model member of the creator view's context: it holds nothing.
class AvatarCreatorProxy : public Proxy {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getProxyName() const override { return Text("AvatarCreatorProxy"); }
    void initialize() override {}
    void dispose() override {}
};

// The 3D preview of one avatar or pet: builds the model of a render configuration (textures by
// depth composited into one main texture, one mesh per slot, extras with their own), keeps it in
// step with size changes, and announces when it is busy ("isRendering") and ready
// ("isRenderingComplete").
class AvatarCreatorMediator : public Mediator, public IAvatarRenderer {
public:
    static constexpr const char* MESH_KEY_NOT_AVAILABLE = "IllegalState.daeMeshNotAvailable";
    static constexpr int MIN_MILLISECONDS_ANIMATION_PLAY = 2500;
    static constexpr double kShopCameraHeight = 2000;
    // The orthographic scale the camera starts at, and that a cancelled save restores.
    static constexpr double kOrthographicScale = 0.1;
    static constexpr int kViewportWidth = 400, kViewportHeight = 800;

    explicit AvatarCreatorMediator(bool shopCamera = true);
    ~AvatarCreatorMediator() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text("AvatarCreatorMediator"); }
    void initialize() override;
    void dispose() override;

    // IAvatarRenderer
    const std::shared_ptr<IRenderConfig>& avatarConfig() const override { return avatarConfig_; }
    void setAvatarConfig(std::shared_ptr<IRenderConfig> config) override;
    void addLineItem(std::shared_ptr<ILineItem> item) override;
    void removeLineItem(int32_t lineItemId, std::shared_ptr<IProduct> product) override;
    void removeAllLineItems() override;
    void previewAppearanceOrAnimation(std::shared_ptr<IProduct> product) override;
    void stopPreviewAppearanceOrAnimation() override;
    std::shared_ptr<platform::UIComponent> getRenderView() const override { return renderView_; }
    void setLoaderDispatchRendering() override;
    void cancelLoaderDispatchRendering() override;
    bool blockMouseRotation() const override { return blockMouseRotation_; }
    // False lets the user turn the model by dragging on the render view (true again leaves that on).
    void setBlockMouseRotation(bool value) override;
    bool isShopPreview() const override { return isShopPreview_; }
    void setIsShopPreview(bool value) override { isShopPreview_ = value; }
    double initialRotation() const override { return initialRotation_; }
    void setInitialRotation(double degrees) override { initialRotation_ = degrees; }

    Subscription addEventListener(Text type, platform::EventHandler handler) override;
    // The same, heard before (higher priority) or after the listeners of the default priority 0.
    [[nodiscard]] Subscription addEventListener(Text type, platform::EventHandler handler, int priority);
    bool hasEventListener(std::string_view type) const override;
    bool willTrigger(std::string_view type) const override;
    bool dispatchEvent(const EventPtr& event) override;

    // Saving: render the current look in every animation and store the files below path (none:
    // the user's folder for avatars or pets with a time stamp); upload lets the stores start once
    // the ticket is there. Progress is "renderProgress" (a ProgressEvent of done and total), then
    // "renderingComplete" and "uploadComplete" with the base path, or "uploadOperationFailed".
    void render(Text path = Text());
    void upload();
    // Ends a save. Deleting never reaches outside the ticket's folder, nor a folder that has
    // become the user's avatar or pet base address.
    void cancelRender(bool deleteStoredFiles = true);
    bool isRenderingAndUploading() const override { return startUploadWhenTicketAvailable_; }
    // Passed to the 3D renderer once there is one.
    void setSpecialDanceMove(std::shared_ptr<DanceMove> move) override;
    const std::shared_ptr<PermissionTicket>& permissionTicket() const { return permissionTicket_; }
    const std::shared_ptr<creatorAvatar::Collector>& collector() const { return collector_; }
    // The upload base path of the current save.
    const Text& uri() const { return uri_; }
    bool dragAllowed() const { return dragAllowed_; }
    bool autoRotate() const { return autoRotate_; }

    // The parts, for the callers' panels and for tests.
    const AvatarRendererPtr& renderer() const { return renderer_; }
    const std::shared_ptr<platform::threed::Camera>& camera() const { return camera_; }
    const std::shared_ptr<platform::threed::Viewport3D>& viewport() const { return viewport_; }
    const std::shared_ptr<Preloader>& preloader() const { return preloader_; }
    const std::shared_ptr<platform::UIComponent>& renderBackground() const { return renderBackground_; }
    // The layers an appearance effect plays in, in front of and behind the avatar.
    const std::shared_ptr<platform::UIComponent>& appearanceForeground() const { return appearanceForeground_; }
    const std::shared_ptr<platform::UIComponent>& appearanceBackground() const { return appearanceBackground_; }
    // While an effect is shown: the view in the background layer holding the avatar's picture.
    const SpritePtr& appearanceRenderView() const { return appearanceRenderView_; }
    const std::shared_ptr<IAppearanceEffectLoading>& appearanceLoader() const { return appearanceLoader_; }
    // The textures in use, by depth.
    const std::vector<std::shared_ptr<AvatarTexture>>& zOrderedTextures() const { return zOrderedTextures_; }
    const std::map<std::string, BitmapFileLoaderPtr>& loadedTextures() const { return loadedTextures_; }
    const std::vector<std::string>& materialsNotLoaded() const { return materialsNotLoaded_; }
    bool refreshFinished() const { return refreshFinished_; }
    bool hasUninitialzedTextures() const;
    // Draws the scene through the camera into the view port.
    void renderScene(int passes = 2);

    // The direction an appearance effect sees a model turned to (not reduced to 0 to 360 first:
    // 400 is "east"), and the rotation of a direction (90 for a name outside the table).
    static Text directionOfRotation(double rotation);
    static double rotationOfDirection(std::string_view direction);

    // Steps of the build, also used by try-on.
    void loadTexture(const std::shared_ptr<ILineItem>& item);
    void finalMerge();
    void prepareRendering();
    void prepareRenderingAndResetFrame();
    // Plays a row of the animation table: once (then at least MIN_MILLISECONDS_ANIMATION_PLAY)
    // or until stopped; with stay the model rests at the row's start afterwards.
    void startAnimationByName(const Text& name, bool once, bool stay);
    bool snippetPlaying() const { return snippetPlaying_; }
    // The timeline frames the playing animation shows, one per display frame.
    const std::vector<int>& snippetFrames() const { return frames_; }
    // Shows the effect of an appearance product around a picture of the avatar: once (then at
    // least MIN_MILLISECONDS_ANIMATION_PLAY) or until stopped.
    void startAppearanceEffect(const Text& sku, bool once);
    void stopAppearanceEffectIfNeeded();

private:
    struct Entered {
        int z;
        std::shared_ptr<ILineItem> item;
        std::shared_ptr<AvatarComponent> component;
    };
    bool registered() const { return facade() != nullptr && !disposed_; }
    // A callable bound as weakly() binds it that does nothing, without a word, once the creator is
    // gone, disposed or out of its context: the loads and saves it started may still answer.
    template <class Method, class... Bound>
    auto whileRegistered(Method method, Bound&&... bound) const {
        return platform::weaklyGuarded(
            weakSelf<AvatarCreatorMediator>(), [](AvatarCreatorMediator& m) { return m.registered(); }, method,
            std::forward<Bound>(bound)...);
    }
    // The same, once the creator is merely gone.
    template <class Method, class... Bound>
    auto whileThere(Method method, Bound&&... bound) const {
        return platform::weakly(weakSelf<AvatarCreatorMediator>(), method, std::forward<Bound>(bound)...);
    }
    void fire(const char* type, bool bubbles = false);
    void setPreloader(bool shown);
    void reportToShop();
    void resetForType1();
    void refreshConfig(const Value& oldValue = Value(), const Text& property = {});
    void refreshAfterConfigSet(const std::shared_ptr<ArrayCollection>& owned,
                               const std::shared_ptr<ArrayCollection>& defaults, const Value& oldValue,
                               const Text& property);
    void startMeshLoad(const std::shared_ptr<AvatarComponent>& component, const Text& key, const Text& uri,
                       const Text& replaces);
    void reportMissingMesh(const Text& key, const std::shared_ptr<AvatarComponent>& component) const;
    void watchSizes();
    void onDaeLoaded(platform::Event& event);
    void meshLoadFailed(platform::Event& event);
    void animationLoadFailed();
    void animationLoadChanged();
    // Whether the current configuration wears an item whose mesh failed to load.
    bool wearsFailedMesh() const;
    void onRemoveFromAnimation(platform::Event& event);
    void onTextureLoaded(const std::string& key, platform::Event& event);
    void onTextureError(const std::string& key, platform::Event& event);
    void onEnterFrame();
    void registerFrameHandler();
    void unregisterFrameHandler();
    void setQualitySuggestion(bool shown);
    bool texturePresent(int z) const;
    void addTexture(const std::shared_ptr<AvatarTexture>& texture);
    void removeTexturesAt(int z);

    // Try-on.
    std::shared_ptr<AvatarComponentType> slotOf(const std::shared_ptr<AvatarComponent>& component) const;
    bool isExtra(const std::shared_ptr<AvatarComponent>& component) const;
    void handleLineItemWithoutProductImpl(const std::shared_ptr<ILineItem>& item);
    void handleLineItemWithProductImpl(const std::shared_ptr<ILineItem>& item,
                                       const std::shared_ptr<AvatarComponent>& component,
                                       const std::shared_ptr<AvatarMesh>& mesh);
    // The old up-cut when the item changes it (the trousers then reload), else 0.
    int32_t handleUpCut(const std::shared_ptr<ILineItem>& item);
    void addAnimationToAvatarConfig(const std::shared_ptr<ILineItem>& item, const Text& action);
    void removeAnimationFromAvatarConfig(const Text& action);
    void loadMeshWithHighestDepth(const std::shared_ptr<ArrayCollection>& owned,
                                  const std::shared_ptr<ArrayCollection>& defaults, int removedDepth, Text removedUri);

    // Preview and rotation.
    void stopAnimation(bool render);
    std::vector<int> animationFrameList(std::string_view name) const;
    void onPlayAnimation(platform::Event& event);
    void onAutoRotate(double step);
    void onAutoRotateStop();
    void onStartManualRotation();
    void onApplyManualRotation(platform::Event& event);
    void onStopManualRotation();
    void onMouseDown(platform::Event& event);
    void onDragMove(platform::Event& event);
    void onDragEnd();

    // Appearance effects.
    void playAppear();
    void onEffectLoaded(const std::shared_ptr<IAppearanceEffectLoading>& loader);
    void onEffectCancelled(const std::shared_ptr<IAppearanceEffectLoading>& loader);
    void forgetEffectLoader();
    BitmapDataPtr takeAvatarPicture();
    void checkEffectDirection();

    bool shopCamera_;
    bool disposed_ = false;
    std::shared_ptr<platform::EventDispatcher> dispatcher_;
    std::shared_ptr<platform::UIComponent> renderView_;
    std::shared_ptr<platform::UIComponent> renderBackground_;
    std::shared_ptr<Preloader> preloader_;
    std::shared_ptr<platform::UIComponent> appearanceForeground_, appearanceBackground_;
    std::shared_ptr<platform::threed::Viewport3D> viewport_;
    std::shared_ptr<platform::threed::Camera> camera_;
    AvatarRendererPtr renderer_;
    std::vector<Subscription> rendererListeners_;

    std::shared_ptr<IRenderConfig> avatarConfig_;
    std::vector<std::shared_ptr<AvatarComponentType>> componentTypes_;
    bool refreshFinished_ = false;
    bool firstRender_ = true;
    std::vector<std::string> materialsNotLoaded_;
    std::vector<Subscription> sizeWatch_;
    std::vector<std::shared_ptr<AvatarTexture>> zOrderedTextures_;
    std::map<std::string, BitmapFileLoaderPtr> loadedTextures_;
    std::map<std::string, std::vector<Subscription>> textureListeners_;
    // Grows with every configuration, so answers of pending data for an older one are dropped.
    uint64_t configRun_ = 0;

    Subscription frameHandler_;
    bool shopRotation_ = false;
    double shopAutoRotationValue_ = 0;
    double initialRotation_ = AvatarRenderer::kFrontRotation;
    Text playAnimationSnippetStop_{"idle1"};
    bool snippetPlaying_ = false;
    bool snippetOnce_ = false;
    int64_t snippetStart_ = 0;
    std::vector<int> frames_;
    std::size_t frameIndex_ = 0;
    struct PendingStart {
        Text name;
        bool once, stay;
    };
    std::optional<PendingStart> pendingStart_;
    Subscription startWhenLoaded_;
    Text animationToStart_;
    Subscription animationLoaded_;
    Subscription rotationHandler_;
    bool autoRotate_ = true;
    bool manualRotating_ = false;
    std::map<std::string, double> manualStart_;
    std::vector<Subscription> viewListeners_;
    Subscription mouseDown_;
    platform::StagePointerFollower dragMove_, dragUp_;
    bool dragAllowed_ = true;
    double dragStartX_ = 0;
    double dragRotation_ = 0;

    std::shared_ptr<IAppearanceEffectLoading> appearanceLoader_;
    std::vector<Subscription> appearanceLoaderListeners_;
    SpritePtr appearanceRenderView_;
    std::shared_ptr<IAvatarManipulationContainer> effectContainer_;
    std::shared_ptr<IAvatarProxyContainer> proxyContainer_;
    std::shared_ptr<ShopAppearanceAvatarProxy> avatarProxy_;
    Subscription directionChanged_;
    MovieClipPtr effectForeground_;
    int64_t effectStart_ = 0;

    bool isShopPreview_ = false;
    bool blockMouseRotation_ = false;

    // Saving.
    // False while the save waits for meshes still loading.
    bool getPermissionTicket();
    void onTicket(const Value& answer);
    void initThreads();
    void onSaveProgress();
    void onSaveFailed(const Text& message);
    void failSave(const Text& message);
    // The ticket folder and the base path for a save without a given path.
    std::pair<Text, Text> saveFolders() const;
    bool deletableFolder(const Text& path) const;
    Text uri_;
    std::shared_ptr<PermissionTicket> permissionTicket_;
    std::shared_ptr<creatorAvatar::Collector> collector_;
    std::vector<Subscription> saveListeners_;
    Subscription saveWait_;
    bool startUploadWhenTicketAvailable_ = false;
    uint64_t saveRun_ = 0;
    // The meshes (by address) whose last load failed; a save fails while the look wears one.
    std::set<std::string> failedMeshes_;
    // The last merge of animations failed, and none has succeeded since.
    bool animationFailed_ = false;
};

}  // namespace kalvo
