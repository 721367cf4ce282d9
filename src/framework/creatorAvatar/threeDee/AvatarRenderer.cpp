/*
 * Photographs rows of an animation and gives models their merged animation channels.
 * renderAnimation picks a row; startFrame poses the models, and frameEvent renders and captures
 * one camera step per display frame until finishRow adds the repeated frames and announces the
 * end. run_ is raised when a render starts, stops or is disposed, so code that resumes after an
 * event can tell that it is outdated. The channels come from the AnimationChanger: models that ask
 * before it has loaded wait in applyQueue_. initializeAnimationChangerIfNeeded has to run first,
 * as it creates the table that the rows are looked up in.
 */
#include "framework/creatorAvatar/threeDee/AvatarRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/mapping/Mapping.h"
#include "core/user/UserHost.h"
#include "domain/catalogue/Appearance.gen.h"
#include "domain/content/References.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "framework/creatorAvatar/threeDee/AnimationRetarget.h"
#include "framework/creatorAvatar/threeDee/KalvoDAEChannel.h"
#include "platform/display/BitmapFilter.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/log/Swallow.h"
#include "platform/loop/EventLoop.h"
#include "platform/render/FilterEngine.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"
#include "runtime/logging/LogLevel.h"
#include "runtime/logging/LogUtil.h"
#include "runtime/logging/ServerLog.h"
#include "uikit/view/windows/KalvoAlert.h"

namespace kalvo {

using platform::threed::Camera;
using platform::threed::Node3D;
using platform::threed::Viewport3D;

namespace {

// The capture's contrast: gain 1 + 8 × 0.012 and offset 8 × −0.762 on red, green and blue.
constexpr double kContrastGain = 1 + 8 * 0.012;
// Gain and offset cancel out at 63.5, since 6.096 / 0.096 = 63.5: darker channels get darker (40
// becomes about 37.7) and lighter ones lighter (200 becomes about 213.1).
constexpr double kContrastOffset = 8 * -0.762;

// Four rows of five, for red, green, blue and alpha, with the offset last. The alpha row passes
// alpha through unchanged, so the bounds that captureFromCanvas measures afterwards are those of
// the drawn picture.
const ColorMatrixFilter& contrastFilter() {
    static const ColorMatrixFilter filter{{kContrastGain,
                                           0,
                                           0,
                                           0,
                                           kContrastOffset,  //
                                           0,
                                           kContrastGain,
                                           0,
                                           0,
                                           kContrastOffset,  //
                                           0,
                                           0,
                                           kContrastGain,
                                           0,
                                           kContrastOffset,  //
                                           0,
                                           0,
                                           0,
                                           1,
                                           0}};
    return filter;
}

// Starts with its own line break and is empty for an unknown version, so messages can append it
// without a test.
std::string runtimeVersionLine() {
    const Text version = Mapping::getInstance().runtimeVersion;
    if (version.isNull() || version.empty() || version == "unset") return {};
    return "\nair version: " + version.str();
}

// Besides messages, applyTextureToDAE uses this for its lookup key, so a file with a null uri is
// looked up as "null".
std::string text(const Text& t) {
    return t.isNull() ? "null" : t.str();
}

}  // namespace

AvatarRenderer::AvatarRenderer(std::shared_ptr<Viewport3D> viewport, std::shared_ptr<Camera> camera,
                               platform::DisplayObjectPtr parent)
    : viewport_(std::move(viewport)),
      camera_(std::move(camera)),
      parent_(std::move(parent)),
      daeHolder_(std::make_shared<Node3D>()),
      daeMap_(std::make_shared<DaeMap>()),
      mainTexture_(std::make_shared<BitmapData>(kTextureSize, kTextureSize, true, 0x00FFFFFF)),
      frames_(std::make_shared<AnimationFrameList>()) {
    // Aimed once at the origin; later steps change the pitch, the height and the scale from there.
    if (camera_) camera_->lookAt({0, 0, 0});
}

AvatarRenderer::~AvatarRenderer() {
    frameWait_.reset();
    appendTimer_.reset();
    playback_.reset();
    changerListeners_.clear();
}

// A list of its own, so a loop over it is not disturbed when the map changes meanwhile. Empty
// without a map.
std::vector<KalvoDAEPtr> AvatarRenderer::models() const {
    return daeMap_ ? daeMap_->values() : std::vector<KalvoDAEPtr>{};
}

// False without a configuration, so the avatar rules apply until a pet's configuration is set.
bool AvatarRenderer::isPet() const {
    return dynamic_cast<const PetConfig*>(renderConfig_.get()) != nullptr;
}

void AvatarRenderer::fire(const char* type) {
    dispatchEvent(std::make_shared<platform::Event>(Text(type)));
}

void AvatarRenderer::fireImages(const char* type) {
    dispatchEvent(std::make_shared<AnimationImagesEvent>(Text(type), frames_));
}

void AvatarRenderer::setRotation(double degrees) {
    for (const auto& m : models()) m->rotationY = degrees;
}

// --- properties

void AvatarRenderer::setDaeMap(std::shared_ptr<DaeMap> map) {
    if (map == daeMap_) return;
    auto old = std::move(daeMap_);
    daeMap_ = std::move(map);
    dispatchEvent(platform::PropertyChangeEvent::createUpdateEvent(this, Text("daeMap"), Value(old), Value(daeMap_)));
}

// The property event goes out before the changer learns of the new configuration, so listeners run
// while it still holds the old one. Setting the same object again does nothing.
void AvatarRenderer::setRenderConfig(std::shared_ptr<IRenderConfig> config) {
    if (config == renderConfig_) return;
    auto old = std::move(renderConfig_);
    renderConfig_ = std::move(config);
    dispatchEvent(platform::PropertyChangeEvent::createUpdateEvent(
        this, Text("renderConfig"), Value(std::dynamic_pointer_cast<Object>(old)),
        Value(std::dynamic_pointer_cast<Object>(renderConfig_))));
    if (animationChanger_) {
        // From here on animations load instantly, whatever initializeAnimationChangerIfNeeded was
        // told.
        animationChanger_->setInstantLoadAnimations(true);
        animationChanger_->setRenderConfig(renderConfig_);
    }
}

void AvatarRenderer::setSpecialDanceMove(DanceMovePtr move) {
    specialDanceMove_ = std::move(move);
    if (animationChanger_) animationChanger_->setSpecialDanceMove(specialDanceMove_);
}

// --- the merger

bool AvatarRenderer::initializeAnimationChangerIfNeeded(bool instantLoad) {
    if (animationChanger_) return false;
    untouchedAnimations_ = isPet() ? AnimationTable::petTable() : AnimationTable::avatarTable();
    // The changer works on a copy, and the untouched table stays as the source for onResetTable.
    animations_ = untouchedAnimations_->copy();
    animationChanger_ = std::make_shared<AnimationChanger>(animations_);
    auto weak = weakOf(this);
    auto on = [&](const char* type, void (AvatarRenderer::*handler)(platform::Event&)) {
        changerListeners_.push_back(animationChanger_->addEventListener(Text(type), weakly(weak, handler), weak));
    };
    // The listeners are attached before the configuration is handed over, so events sent from
    // within that call are not missed.
    on(AnimationChanger::HAS_LOADED_CHANGED, &AvatarRenderer::onChangerLoaded);
    on(AnimationChanger::INVALIDATE_ALL_ANIMATIONS, &AvatarRenderer::onInvalidateAll);
    on(AnimationChanger::RESET_ANIMATIONS_XML, &AvatarRenderer::onResetTable);
    on(AnimationChanger::ANIMATION_LOAD_FAILED, &AvatarRenderer::onLoadFailed);
    animationChanger_->setSpecialDanceMove(specialDanceMove_);
    animationChanger_->setInstantLoadAnimations(instantLoad);
    animationChanger_->setRenderConfig(renderConfig_);
    return true;
}

// Only queues the models; the new channels are applied when the changer next reports that it has
// loaded.
void AvatarRenderer::onInvalidateAll(platform::Event&) {
    for (const auto& m : models()) enqueue(m);
}

void AvatarRenderer::onResetTable(platform::Event&) {
    if (!untouchedAnimations_) return;
    // A fresh copy again, so that changes to this one do not reach the next reset. Both sides must
    // hold the same table, because renderAnimation looks its rows up in animations_.
    animations_ = untouchedAnimations_->copy();
    if (animationChanger_) animationChanger_->setAnimations(animations_);
}

// Also runs when the changer goes back to not loaded: nothing is applied then, but the change is
// still announced.
void AvatarRenderer::onChangerLoaded(platform::Event&) {
    if (animationChanger_ && animationChanger_->hasLoaded()) {
        // Applying may queue nothing new, but work on a copy: the queue keeps its members.
        const auto queued = applyQueue_;
        for (const auto& weak : queued)
            if (auto model = weak.lock()) applyAnimationIfNeeded(model);
    }
    fire(ANIMATION_HAS_LOADED_CHANGED);
}

void AvatarRenderer::onLoadFailed(platform::Event& e) {
    // Sent on as a clone, because the original belongs to the changer's dispatch, which is still
    // running.
    dispatchEvent(e.clone());
}

// Keeps a model at most once and forgets those that no longer exist. Members stay after they were
// applied, so each later load reaches them again.
void AvatarRenderer::enqueue(const KalvoDAEPtr& model) {
    if (!model) return;
    std::erase_if(applyQueue_, [](const std::weak_ptr<KalvoDAE>& w) { return w.expired(); });
    for (const auto& w : applyQueue_)
        if (w.lock() == model) return;
    applyQueue_.push_back(model);
}

// --- rendering a row

void AvatarRenderer::renderAnimation(const std::string& name) {
    // Raised before anything else, so a frameEvent or appendNext further up the call stack stops
    // after its event.
    ++run_;
    frameWait_.reset();
    appendTimer_.reset();
    currentAnimation_ = name;
    setRotation(kFrontRotation);
    // A new list: whoever kept the last row's frames keeps them.
    frames_ = std::make_shared<AnimationFrameList>();
    currentRow_ = animations_ ? animations_->row(name) : AnimationRow();
    currentFrame_ = 0;
    currentStep_ = 0;
    if (!currentRow_) {
        // No such row: nothing to photograph.
        fire(RENDER_SCENE);
        fireImages(AnimationImagesEvent::RENDERING_DONE);
        return;
    }
    // The row's frames render the scene themselves, each just before its capture: a render of
    // the pose or camera on the way would be overwritten unseen within the same display frame.
    startFrame();
}

// Sets the pose for the whole frame and the camera for its first step; frameEvent moves the camera
// for the rest. With startframe 10 and currentFrame_ 2 the models are posed at 12.
void AvatarRenderer::startFrame() {
    setChannelToFrame(currentRow_.startframe() + currentFrame_);
    const auto steps = currentRow_.steps();
    // A row without steps leaves the camera as it is and still gets one capture per frame.
    if (std::size_t(currentStep_) < steps.size()) cameraFromStep(steps[std::size_t(currentStep_)]);
    waitForFrame();
}

void AvatarRenderer::waitForFrame() {
    // At most one listener at a time: a second would capture twice per display frame. Without a
    // parent there are no display frames to wait for.
    if (frameWait_.active() || !parent_) return;
    auto weak = weakOf(this);
    frameWait_ =
        parent_->addEventListener(Text(platform::Event::ENTER_FRAME), weakly(this, &AvatarRenderer::frameEvent), weak);
}

// Captures the step that was set up earlier, then prepares the next. A row of 2 frames with 3
// steps gives frame 0 with steps 0, 1, 2 and then frame 1 with steps 0, 1, 2; appendEntry relies
// on this order.
void AvatarRenderer::frameEvent() {
    const uint64_t run = run_;
    // The listeners draw the scene here; the capture below reads what they have left in the
    // viewport.
    fire(RENDER_SCENE);
    captureFromCanvas();
    ++currentStep_;
    fireImages(AnimationImagesEvent::FRAME_RENDERED);
    if (run != run_) return;  // a listener stopped the render or began another
    const auto steps = currentRow_.steps();
    if (std::size_t(currentStep_) < steps.size()) {
        cameraFromStep(steps[std::size_t(currentStep_)]);
        // The listener stays registered, so the next display frame captures this step.
        return;
    }
    // Released before the row goes on or ends: startFrame registers anew, while after finishRow no
    // further capture may happen.
    frameWait_.reset();
    ++currentFrame_;
    if (currentFrame_ < currentRow_.totalframes()) {
        currentStep_ = 0;
        startFrame();
        return;
    }
    finishRow();
}

// Repeats captured frames at the end of the list as the row asks. A pet's are added in one go with
// a single event; an avatar's go through appendNext.
void AvatarRenderer::finishRow() {
    appends_ = currentRow_.appendrenderedframes();
    if (appends_.empty()) {
        fireImages(AnimationImagesEvent::RENDERING_DONE);
        return;
    }
    if (isPet()) {
        for (std::size_t i = 0; i < appends_.size(); ++i) appendEntry(i);
        fireImages(AnimationImagesEvent::RENDERING_DONE);
        return;
    }
    // An avatar's appends come one at a time, each announced, so the save stays responsive.
    appendNext(0);
}

// Adds one entry, announces it and schedules the next. Three entries give three "frameRendered"
// events, with the "renderingDone" directly after the third; the delay lies between entries, not
// before the first.
void AvatarRenderer::appendNext(std::size_t index) {
    const uint64_t run = run_;
    appendTimer_.reset();
    appendEntry(index);
    fireImages(AnimationImagesEvent::FRAME_RENDERED);
    // A listener may have begun another row, whose entries and timer must not be touched from
    // here.
    if (run != run_) return;
    if (index + 1 >= appends_.size()) {
        fireImages(AnimationImagesEvent::RENDERING_DONE);
        return;
    }
    auto weak = weakOf(this);
    auto& loop = EventLoop::current();
    appendTimer_ = loop.setTimeout(kAppendDelayMs, weakly(weak, &AvatarRenderer::appendNext, index + 1));
}

// An entry counts animation frames, not images: with 3 steps, entry 1 stands for the images 3, 4
// and 5. This holds because captureFromCanvas puts an image into the list even for a capture that
// is too small.
void AvatarRenderer::appendEntry(std::size_t index) {
    const std::size_t steps = currentRow_.steps().size();
    const int entry = appends_[index];
    // A negative entry would turn into a huge index in the unsigned product below.
    if (entry < 0 || steps == 0) return;
    const std::size_t first = std::size_t(entry) * steps;
    // The same frame objects again, as far as they were captured.
    for (std::size_t i = first; i < first + steps && i < frames_->size(); ++i) frames_->push_back((*frames_)[i]);
}

void AvatarRenderer::cameraFromStep(const AnimationStep& step) {
    if (camera_) {
        camera_->orthographicScale = currentRow_.zoom();
        if (step.usePerspective) {
            // pitch turns the camera relative to where it is, so tilted_ remembers whether the
            // tilt is in. Two perspective steps in a row tilt it once, and the next flat step
            // turns it back by the same angle.
            if (!tilted_) {
                camera_->pitch(-kTiltDegrees);
                tilted_ = true;
            }
            camera_->position.y = kTiltedHeight;
        } else {
            if (tilted_) {
                camera_->pitch(kTiltDegrees);
                tilted_ = false;
            }
            camera_->position.y = kHeight;
        }
    }
    setRotation(step.rotation);
}

void AvatarRenderer::setChannelToFrame(int frame) {
    for (const auto& m : models()) m->poseAt(frame);
}

// Ends a render without a "renderingDone" and returns the models to their first pose, facing
// front. Frames handed out earlier stay with whoever holds that list, as a new one takes its
// place.
void AvatarRenderer::stopRendering() {
    ++run_;
    frameWait_.reset();
    appendTimer_.reset();
    frames_ = std::make_shared<AnimationFrameList>();
    currentRow_ = AnimationRow();
    currentFrame_ = 0;
    currentStep_ = 0;
    keyFrame_ = 0;
    setChannelToFrame(0);
    setRotation(kFrontRotation);
    fire(RENDER_SCENE);
}

// --- capture

BitmapDataPtr AvatarRenderer::captureFromCanvas() {
    if (!viewport_) return nullptr;
    const int w = viewport_->width(), h = viewport_->height();
    BitmapData canvas(w, h, true, 0x00FFFFFF);
    // The container is drawn around its own origin, so it is moved by half the canvas to put that
    // origin in the middle.
    canvas.draw(*viewport_->containerSprite(), Matrix{1, 0, 0, 1, w / 2.0, h / 2.0}, nullptr,
                platform::BlendMode::Normal, nullptr, true);
    FilterEngine::apply({contrastFilter()}, canvas);
    const Rectangle found = canvas.getColorBoundsRect(0xFF000000, 0, false);
    // The picture's alpha bounds with a transparent pixel all round.
    const Rectangle bounds{found.x - 1, found.y - 1, found.width + 2, found.height + 2};
    const bool tooSmall = bounds.width < kMinimumCaptureSide || bounds.height < kMinimumCaptureSide;
    const bool useScaleMatrix = currentRow_ && currentRow_.useScaleMatrix();
    // On a 600 by 600 canvas, a picture found at (250, 200) of 100 by 200 gets the bounds (249,
    // 199, 102, 202) and so the place (-51, -101) from the centre.
    Rectangle rect{bounds.x - w / 2.0, bounds.y - h / 2.0, bounds.width, bounds.height};
    const bool pet = isPet();
    // For a pet the place and size are halved while the image keeps its pixels: the example above
    // becomes (-25.5, -50.5, 51, 101).
    if (pet) rect = {rect.x / 2, rect.y / 2, rect.width / 2, rect.height / 2};
    auto image = std::make_shared<BitmapData>(int(bounds.width), int(bounds.height), true, 0);
    if (tooSmall) {
        reportTooSmall();
        // A transparent stand-in keeps the frame's place, so the images of later steps and the
        // appended frames stay where the row's order puts them.
        frames_->push_back(std::make_shared<AnimationFrame>(rect, image, !pet, useScaleMatrix));
        return nullptr;
    }
    image->copyPixels(canvas, bounds, {0, 0});
    frames_->push_back(std::make_shared<AnimationFrame>(rect, image, !pet, useScaleMatrix));
    return image;
}

void AvatarRenderer::reportTooSmall() const {
    const std::string shortMessage = "AvatarRenderer captureFromCanvas image smaller then threshold.";
    std::string message = shortMessage + "\nclass: " + toString().str();
    message += "\nprofileId: " + std::to_string(signedOnProfileId());
    message += runtimeVersionLine();
    message += "\ncurrentAnimation: " + currentAnimation_;
    ServerLog::instance().send({Text(shortMessage), Text(message), Text(BITMAP_SIZE_TOO_SMALL), Text("Warning")});
}

// --- textures

BitmapDataPtr AvatarRenderer::colorMerge(const BitmapData& texture, uint32_t color) {
    const int w = texture.width(), h = texture.height();
    auto out = std::make_shared<BitmapData>(w, h, true, 0);
    const double tint[3] = {double((color >> 16) & 0xFF) / 255, double((color >> 8) & 0xFF) / 255,
                            double(color & 0xFF) / 255};
    // The colour depends on green and blue alone: each pair is worked out once.
    constexpr uint32_t kUnknown = 0xFFFFFFFF;  // no colour has bits above 23
    // One slot for each pair of green and blue, 256 × 256, found by the low 16 bits of the pixel
    // and filled on first use.
    std::vector<uint32_t> colours(65536, kUnknown);
    auto colourOf = [&](uint32_t g, uint32_t b) {
        // The tinted shade (colour G × tint, alpha G) under the light layer (grey B, alpha B),
        // blended with "lighten" and composited source-over.
        const double ab = g / 255.0, as = b / 255.0, light = double(b);
        const double ao = as + ab * (1 - as);
        uint32_t rgb = 0;
        for (int c = 0; c < 3; ++c) {
            const double cb = g * tint[c];
            const double mixed = (1 - ab) * light + ab * std::max(cb, light);
            const double co = as * mixed + ab * cb * (1 - as);
            // With green and blue both 0 nothing covers the pixel and ao is 0; the test avoids the
            // division and gives black. The shift puts red at bit 16, green at 8 and blue at 0.
            rgb |= uint32_t(ColorTransform::clampChannel(ao > 0 ? co / ao : 0)) << (16 - 8 * c);
        }
        return rgb;
    };
    const uint32_t* in = texture.data();
    uint32_t* px = out->data();
    const std::size_t n = std::size_t(w) * std::size_t(h);
    for (std::size_t i = 0; i < n; ++i) {
        const uint32_t a = in[i] >> 24;
        if (a == 0) continue;  // the shape's alpha 0: nothing
        // The stored pixels are premultiplied by alpha, so a half-transparent one has to be
        // converted back before its green and blue can serve as strengths. At alpha 255 both forms
        // are equal and the conversion is skipped.
        const uint32_t t = a == 255 ? in[i] : BitmapData::unpremultiply(in[i]);
        uint32_t& colour = colours[t & 0xFFFF];
        if (colour == kUnknown) colour = colourOf((t >> 8) & 0xFF, t & 0xFF);
        // The shape is the texture's alpha.
        px[i] = a == 255 ? 0xFF000000 | colour : BitmapData::premultiply(a << 24 | colour);
    }
    // The pixels were written through the raw pointer, past the bitmap's own methods, so it is
    // told of the change here.
    out->touch();
    return out;
}

// Models whose texture is marked separate get a clone of their own bitmap, or a transparent one if
// none is there under the uri; the others are handed the one mainTexture_. Models without the
// material, a component or a texture keep what they have.
void AvatarRenderer::applyTextureToDAE() {
    for (const auto& model : models()) {
        if (!model->hasMaterial(KalvoDAE::kMaterial)) continue;
        const auto& component = model->avatarComponent;
        if (!component || !component->texture()) continue;
        const auto& texture = component->texture();
        if (texture->useSeperate()) {
            const std::string uri = texture->file() ? text(texture->file()->uri()) : std::string();
            auto it = separateTextures_.find(uri);
            model->setMaterialBitmap(KalvoDAE::kMaterial,
                                     it != separateTextures_.end() && it->second
                                         ? it->second->clone()
                                         : std::make_shared<BitmapData>(kTextureSize, kTextureSize, true, 0x00FFFFFF));
        } else {
            model->setMaterialBitmap(KalvoDAE::kMaterial, mainTexture_);
        }
    }
}

// --- the merged timeline

void AvatarRenderer::applyAnimationIfNeeded(const KalvoDAEPtr& model, const std::shared_ptr<IRenderConfig>& config) {
    if (!model || useBuiltinAnimations_) return;
    if (!animationChanger_ || !animationChanger_->hasLoaded()) {
        enqueue(model);
        return;
    }
    if (!model->channels().empty()) {
        // Puts the model into its first pose while the old channels can still drive it.
        model->poseAt(0);
    } else {
        KalvoAlert::show(LogLevel::DEBUG,
                         Text("applyAnimationIfNeeded animationChannels == null " + text(model->fileName)));
    }
    auto& document = model->document();
    // Reported but not fatal: there is then simply no animation for the merged channels to go
    // into.
    if (document.animations.empty())
        KalvoAlert::show(LogLevel::WARNING, Text("applyAnimationIfNeeded dae.document.animations == null"));
    giveMergedChannels(document);
    try {
        model->rebuildChannels();
    } catch (const std::exception& e) {
        // A model that cannot be rebuilt is reported to the server, so the rest of the queue in
        // onChangerLoaded still gets its turn.
        reportRebuildFailure(*model, config, e);
    }
}

namespace {

// The animation drives that one channel alone, with the channel's keys.
void makeOnlyChannel(platform::threed::ColladaAnimation& animation, const KalvoDAEChannel& channel) {
    const std::string sampler = channel.source.str();
    platform::threed::ColladaSource input{sampler + "-input", channel.input, {}, 1};
    // The first key's value sets the width for all of them: 3 keys of 16 numbers give a stride of
    // 16 and 48 floats. Without keys it is 1, never 0.
    const std::size_t stride = channel.output.empty() ? 1 : std::max<std::size_t>(1, channel.output.front().size());
    platform::threed::ColladaSource output{sampler + "-output", {}, {}, int(stride)};
    output.floats.reserve(channel.output.size() * stride);
    for (const auto& value : channel.output)
        for (std::size_t i = 0; i < stride; ++i) output.floats.push_back(i < value.size() ? value[i] : 0.0);
    platform::threed::ColladaSource interpolation{sampler + "-interpolation", {}, {}, 1};
    for (const Text& name : channel.interpolations) interpolation.names.push_back(name.str());
    // Built before the sources are moved away below, because it reads their ids.
    platform::threed::ColladaSampler samplerOf{
        sampler, {{"INPUT", input.id}, {"OUTPUT", output.id}, {"INTERPOLATION", interpolation.id}}};
    animation.sources = {std::move(input), std::move(output), std::move(interpolation)};
    animation.samplers = {std::move(samplerOf)};
    animation.channels = {{sampler, channel.target.str()}};
}

}  // namespace

// Tries each merged channel on each animation of the document, nested ones included. An animation
// that no channel matches keeps what it had.
void AvatarRenderer::giveMergedChannels(platform::threed::ColladaDocument& document) {
    KalvoDAEChannelList channels;
    try {
        // Every model gets channels of its own.
        channels = AnimationChanger::copyChannels(animationChanger_->animationChannels());
    } catch (const std::exception&) {
        swallow(*LogUtil::getLogger("com.kalvo.module.avatarCreator.threeDee::AvatarRenderer"),
                "the models keep their animation channels");
        KalvoAlert::show(LogLevel::WARNING, Text("applyAnimationIfNeeded newChannels == null"));
        // The document is still untouched here, so the rebuild that follows works from the model's
        // present channels.
        return;
    }
    forEachAnimation(document.animations, [&](platform::threed::ColladaAnimation& animation) {
        for (const auto& channel : channels) {
            if (!channel) continue;
            const std::string target = channel->target.str();
            std::optional<std::string> retargeted;
            try {
                retargeted = retargetChannel(animation.id, target);
            } catch (...) {
                KalvoAlert::show(LogLevel::ERROR,
                                 Text("applyAnimationIfNeeded inner execption slicing ele " +
                                      std::to_string(int(target.size()) - 10) + " from " + target + " and slicing " +
                                      std::to_string(int(animation.id.size()) - 10) + " from " + animation.id));
                throw;
            }
            if (!retargeted) continue;
            // The target and its parsed form have to change together, as both describe the same
            // address.
            channel->target = Text(*retargeted);
            channel->syntax = platform::threed::TargetAddress::parse(*retargeted);
            // Replaces the animation's whole content, so if several channels match the same
            // animation, the last one stays.
            makeOnlyChannel(animation, *channel);
        }
    });
}

// Collects what is known about the failed model and about all models present. Every part may be
// missing and is then written as "null" or left out.
void AvatarRenderer::reportRebuildFailure(const KalvoDAE& model, const std::shared_ptr<IRenderConfig>& config,
                                          const std::exception& error) const {
    const std::string shortMessage = "Exception while parse animation complete";
    std::string message = shortMessage + "\nclass:" + toString().str();
    message += "\nprofileId:" + std::to_string(signedOnProfileId());
    message += runtimeVersionLine();
    const auto& component = model.avatarComponent;
    const std::string meshUri = component && component->mesh() ? text(component->mesh()->uri()) : "null";
    message += "\nfor " + (component ? text(component->id()) : std::string("null")) + "mesh " + meshUri + "\n";
    message += "Error Message " + std::string(error.what());
    for (const auto& m : models()) {
        const auto& c = m->avatarComponent;
        message += "\ncontains Mesh " + (c ? text(c->id()) : std::string("null")) + " of type " +
                   (c && c->type() ? text(c->type()->val()) : std::string("null"));
    }
    // The cast gives null for a missing configuration as well as for one of another kind, and the
    // line is left out.
    if (auto* avatar = dynamic_cast<const IBaseAvatarComponentsAccessor*>(config.get()))
        message += "\nAvatar size is " + (avatar->sex() ? text(avatar->sex()->val()) : std::string("null"));
    if (const auto* e = dynamic_cast<const Error*>(&error)) message += "\n\n" + e->stackTrace();
    ServerLog::instance().send({Text(shortMessage), Text(message), Text(DAE_MESH_ERROR), Text("Warning")});
}

// --- playback

void AvatarRenderer::playAnimations() {
    if (playing_) return;
    playing_ = true;
    keyFrame_ = 0;
    setChannelToFrame(0);
    const auto all = models();
    if (!all.empty()) keyFrameCount_ = all.front()->totalframes();
    if (!parent_) return;
    auto weak = weakOf(this);
    playback_ =
        parent_->addEventListener(Text(platform::Event::ENTER_FRAME), weakly(this, &AvatarRenderer::nextFrame), weak);
}

// Leaves the models in the pose they have; playing again starts over from 0.
void AvatarRenderer::stopAnimations() {
    playing_ = false;
    playback_.reset();
}

// With 3 frames the order is 1, 2, 0, 1; with a count of 0 it stays at 0.
void AvatarRenderer::nextFrame() {
    ++keyFrame_;
    if (keyFrame_ >= keyFrameCount_) keyFrame_ = 0;
    setChannelToFrame(keyFrame_);
    fire(RENDER_SCENE);
}

void AvatarRenderer::previousFrame() {
    --keyFrame_;
    // Stepping back from 0 goes to the last frame, 29 of 30; the lower bound keeps it at 0 when
    // there are no frames.
    if (keyFrame_ < 0) keyFrame_ = std::max(0, keyFrameCount_ - 1);
    setChannelToFrame(keyFrame_);
    fire(RENDER_SCENE);
}

void AvatarRenderer::scale(double factor) {
    for (const auto& m : models()) m->scale = factor;
    fire(RENDER_SCENE);
    fire(RENDER_SCENE);
}

// --- disposal

void AvatarRenderer::dispose() {
    // A capture or append that is just sending its event sees the new number and does not go on.
    ++run_;
    stopAnimations();
    frameWait_.reset();
    appendTimer_.reset();
    // Detached before the changer is disposed, so nothing it may send on the way reaches this
    // renderer.
    changerListeners_.clear();
    if (animationChanger_) animationChanger_->dispose();
    animationChanger_.reset();
    camera_.reset();
    viewport_.reset();
    // An empty list rather than none, since fireImages and captureFromCanvas count on there being
    // one.
    frames_ = std::make_shared<AnimationFrameList>();
    parent_.reset();
    if (daeMap_) daeMap_->dispose();
    if (daeHolder_) daeHolder_->removeAll();
    // The models were given clones of these, so the originals belong to this renderer and are
    // released here.
    for (auto& [uri, bitmap] : separateTextures_)
        if (bitmap) bitmap->dispose();
    separateTextures_.clear();
    applyQueue_.clear();
}

}  // namespace kalvo
