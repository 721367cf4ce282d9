#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/creatorAvatar/AnimationTable.h"
#include "framework/creatorAvatar/threeDee/AnimationChanger.h"
#include "framework/creatorAvatar/threeDee/AnimationImagesEvent.h"
#include "framework/creatorAvatar/threeDee/DaeMap.h"
#include "platform/display/DisplayObject.h"
#include "platform/events/EventDispatcher.h"
#include "platform/threed/Viewport3D.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class IRenderConfig;

// The 3D side of the avatar creator view: the holder of an avatar's or pet's models, their map,
// the main and separate textures, and the merger whose timeline every model plays. It photographs
// one row of an animation table at a time, one image per display frame of the parent, and hands
// the images over as AnimationFrames.
//
// It never draws the scene itself: whenever the scene must be drawn it sends "renderScene", and
// its owner renders the holder into the view port before that call returns.
//
// Events: "renderScene"; "frameRendered" and "renderingDone" (AnimationImagesEvent);
// "animationHasLoadedChanged" after the merger finished a load; "animationLoadFailed" (passed on
// from the merger: the change ended without a timeline); "propertyChange" (renderConfig, daeMap).
class AvatarRenderer : public platform::EventDispatcher {
public:
    static constexpr const char* RENDER_SCENE = "renderScene";
    static constexpr const char* ANIMATION_HAS_LOADED_CHANGED = "animationHasLoadedChanged";
    static constexpr const char* BITMAP_SIZE_TOO_SMALL = "IllegalState.AvatarRenderer.BitmapSizeTooSmall";
    static constexpr const char* DAE_MESH_ERROR = "IllegalState.daeMeshError";

    // A capture narrower or lower than this is no picture of the model.
    static constexpr int kMinimumCaptureSide = 5;
    // A tilted step looks this much less steeply down, from the lower height.
    static constexpr double kTiltDegrees = 18;
    static constexpr double kTiltedHeight = 1000;
    static constexpr double kHeight = 2000;
    // Appended avatar frames follow one another this far apart.
    static constexpr int64_t kAppendDelayMs = 100;
    // The rotation at which a model shows its front.
    static constexpr double kFrontRotation = 90;
    static constexpr int kTextureSize = 512;

    // The camera is turned to the model holder once, here.
    AvatarRenderer(std::shared_ptr<platform::threed::Viewport3D> viewport,
                   std::shared_ptr<platform::threed::Camera> camera, platform::DisplayObjectPtr parent);
    ~AvatarRenderer() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Photographs the table row `name` into frames; ends with "renderingDone".
    void renderAnimation(const std::string& name);
    // Captures and crops the view port and appends a frame; the cropped image, or none when the
    // picture is too small (its frame is then a transparent stand-in that keeps its place).
    BitmapDataPtr captureFromCanvas();
    // Poses every channel of every loaded model at a key frame.
    void setChannelToFrame(int frame);
    // Cancels a row render, appends still to come included.
    void stopRendering();
    // Gives every loaded model its texture: its separate one, or the shared main texture.
    void applyTextureToDAE();
    // Gives one model the merged timeline, or queues it until the merger has loaded; config only
    // adds its sex to a failure report.
    void applyAnimationIfNeeded(const KalvoDAEPtr& model, const std::shared_ptr<IRenderConfig>& config = nullptr);
    // Makes the merger when there is none (true); false when there is one.
    bool initializeAnimationChangerIfNeeded(bool instantLoad = true);

    // Timeline playback for the view, one key frame per display frame of the parent.
    void playAnimations();
    void stopAnimations();
    void nextFrame();
    void previousFrame();
    bool playing() const { return playing_; }
    int keyFrame() const { return keyFrame_; }

    // Every loaded model's uniform scale.
    void scale(double factor);
    void dispose();

    // A tinted copy of a two-channel texture: the shade in green takes the colour (0xRRGGBB),
    // the highlights in blue are laid over it with "lighten", and the shape is the texture's
    // alpha. Red is not used.
    static BitmapDataPtr colorMerge(const BitmapData& texture, uint32_t color);

    const BitmapDataPtr& mainTexture() const { return mainTexture_; }
    // Separate textures by their texture file's URI.
    std::map<std::string, BitmapDataPtr>& separateTextures() { return separateTextures_; }
    const std::shared_ptr<AnimationTable>& animations() const { return animations_; }
    const std::shared_ptr<platform::threed::Node3D>& daeHolder() const { return daeHolder_; }
    const std::shared_ptr<DaeMap>& daeMap() const { return daeMap_; }
    void setDaeMap(std::shared_ptr<DaeMap> map);
    const std::shared_ptr<IRenderConfig>& renderConfig() const { return renderConfig_; }
    void setRenderConfig(std::shared_ptr<IRenderConfig> config);
    const DanceMovePtr& specialDanceMove() const { return specialDanceMove_; }
    void setSpecialDanceMove(DanceMovePtr move);
    bool useBuiltinAnimations() const { return useBuiltinAnimations_; }
    void setUseBuiltinAnimations(bool value) { useBuiltinAnimations_ = value; }
    const AnimationChangerPtr& animationChanger() const { return animationChanger_; }
    bool animationHasLoaded() const { return animationChanger_ && animationChanger_->hasLoaded(); }
    int currentAnimationFrame() const { return currentFrame_; }
    int currentAnimationStep() const { return currentStep_; }
    // The frames of the row being rendered (or last rendered).
    const AnimationFrameListPtr& animationFrames() const { return frames_; }
    bool cameraTilted() const { return tilted_; }

private:
    std::vector<KalvoDAEPtr> models() const;
    bool isPet() const;
    void fire(const char* type);
    void fireImages(const char* type);
    void startFrame();
    void waitForFrame();
    void frameEvent();
    void finishRow();
    void appendNext(std::size_t index);
    void appendEntry(std::size_t index);
    void cameraFromStep(const AnimationStep& step);
    void setRotation(double degrees);
    void enqueue(const KalvoDAEPtr& model);
    void onChangerLoaded(platform::Event&);
    void onInvalidateAll(platform::Event&);
    void onResetTable(platform::Event&);
    void onLoadFailed(platform::Event&);
    void giveMergedChannels(platform::threed::ColladaDocument& document);
    void reportTooSmall() const;
    void reportRebuildFailure(const KalvoDAE& model, const std::shared_ptr<IRenderConfig>& config,
                              const std::exception& error) const;

    std::shared_ptr<platform::threed::Viewport3D> viewport_;
    std::shared_ptr<platform::threed::Camera> camera_;
    platform::DisplayObjectPtr parent_;
    std::shared_ptr<platform::threed::Node3D> daeHolder_;
    std::shared_ptr<DaeMap> daeMap_;
    std::shared_ptr<IRenderConfig> renderConfig_;
    std::shared_ptr<AnimationTable> animations_;
    std::shared_ptr<AnimationTable> untouchedAnimations_;
    AnimationChangerPtr animationChanger_;
    std::vector<Subscription> changerListeners_;
    DanceMovePtr specialDanceMove_;
    bool useBuiltinAnimations_ = false;
    BitmapDataPtr mainTexture_;
    std::map<std::string, BitmapDataPtr> separateTextures_;

    // The row being rendered.
    AnimationFrameListPtr frames_;
    AnimationRow currentRow_;
    std::string currentAnimation_;
    int currentFrame_ = 0;
    int currentStep_ = 0;
    bool tilted_ = false;
    // Grows with every new or stopped render, so a listener's change of course is seen.
    uint64_t run_ = 0;
    Subscription frameWait_;
    Subscription appendTimer_;
    std::vector<int> appends_;

    // Playback.
    bool playing_ = false;
    int keyFrame_ = 0;
    int keyFrameCount_ = 0;
    Subscription playback_;

    // Models waiting for the merged timeline, each once.
    std::vector<std::weak_ptr<KalvoDAE>> applyQueue_;
};

using AvatarRendererPtr = std::shared_ptr<AvatarRenderer>;

}  // namespace kalvo
