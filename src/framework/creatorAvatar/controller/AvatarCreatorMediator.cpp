/*
 * Drives the 3D preview of a worn look: it takes a configuration, loads the meshes and textures
 * its items need, paints the textures into one picture and renders the models under one camera.
 * Loads answer through events, and finalMerge, called after each arrival or change, renders only
 * once nothing is outstanding. Try-on and removal change the configuration's lists and the shown
 * models together. Saving has two triggers, the permission ticket asked for by render and the wish
 * recorded by upload; initThreads starts when both are there. cancelRender puts the save state
 * back, so that another save can begin.
 */
#include "framework/creatorAvatar/controller/AvatarCreatorMediator.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/builder/PathBuilder.h"
#include "core/external/ExternalAvatarDirection.h"
#include "core/features/FeatureHost.h"
#include "core/loader/LoaderSettings.h"
#include "core/mapping/Mapping.h"
#include "core/or/ResourceRefImpl.h"
#include "core/queue/Queue.h"
#include "core/rpc/FireAndForgetResponder.h"
#include "core/user/UserHost.h"
#include "domain/Shared.gen.h"
#include "domain/catalogue/AppearanceRules.h"
#include "domain/catalogue/AvatarConfigImpl.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/profile/PetProfile.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "domain/services/ProfileService.gen.h"
#include "domain/support/WireEventSource.h"
#include "framework/creatorAvatar/CreatorAvatar.texts.h"
#include "framework/creatorAvatar/threads/Collector.h"
#include "framework/creatorAvatar/threads/RenderThread.h"
#include "framework/creatorAvatar/threads/UploadThread.h"
#include "framework/creatorAvatar/threeDee/DAELoadedEvent.h"
#include "framework/creatorAvatar/view/AvatarPlayAnimationEvent.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Stage.h"
#include "platform/events/ProgressEvent.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/log/Swallow.h"
#include "platform/loop/EventLoop.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/util/ParseNumber.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Pending.h"
#include "platform/value/Responder.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/logging/LogUtil.h"
#include "runtime/logging/ServerLog.h"
#include "runtime/mvc/IContextFacade.h"
#include "runtime/mvc/RemoteService.h"
#include "uikit/model/ProductUtils.h"
#include "uikit/view/images/Preloader.h"

namespace kalvo {

using platform::Event;

// Class info written by hand: it has no base class info, and a declaration line always names a base.
const ClassInfo& AvatarCreatorProxy::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "com.kalvo.module.avatarCreator.view::AvatarCreatorProxy",
         .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<AvatarCreatorProxy>()); }});
    return info;
}

// Class info written by hand: it has no base class info, and a declaration line always names a base.
const ClassInfo& AvatarCreatorMediator::classInfoStatic() {
    // The factory gives an object that is constructed but not initialized: the renderer, the view
    // and the dispatcher exist only after initialize.
    static const ClassInfo info(
        {.qualifiedName = "com.kalvo.module.avatarCreator.view::AvatarCreatorMediator",
         .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<AvatarCreatorMediator>()); }});
    return info;
}

namespace {

// The static inside the function is made at the first call, so the logger does not depend on the
// order in which other static objects are set up.
const std::shared_ptr<IKalvoLogger>& logger() {
    static const auto log = LogUtil::getLogger("com.kalvo.module.avatarCreator.view::AvatarCreatorMediator");
    return log;
}

// A null text becomes the word "null", so that it can stand in a message or a comparison without a
// check at each place.
std::string text(const Text& t) {
    return t.isNull() ? "null" : t.str();
}

// Gives null for an object that is no line item; componentOf accepts that null, so the two can be
// chained.
std::shared_ptr<ILineItem> lineItemOf(const Value& v) {
    return std::dynamic_pointer_cast<ILineItem>(v.asObject());
}

// The component of an item's product, or null; throws ItemPendingError while it loads.
std::shared_ptr<AvatarComponent> componentOf(const std::shared_ptr<ILineItem>& item) {
    // Null here is final: the item has no component. An item that is merely still loading shows
    // itself by the exception from the next step instead.
    if (!item || !item->product() || !item->product()->productImpl()) return nullptr;
    return AppearanceRules::referencedObject(*item->product()->productImpl()).as<AvatarComponent>();
}

// Keeps the contract of componentOf: null for a component without a mesh, ItemPendingError while
// the mesh is on its way.
std::shared_ptr<AvatarMesh> meshOf(const std::shared_ptr<AvatarComponent>& component) {
    if (!component || !component->mesh()) return nullptr;
    return AppearanceRules::referencedObject(*component->mesh()).as<AvatarMesh>();
}

// A component read without waiting: null while it loads.
std::shared_ptr<AvatarComponent> componentNow(const std::shared_ptr<ILineItem>& item) {
    return readOr([&] { return componentOf(item); }, nullptr);
}
// Null has two meanings here, no mesh or one still loading. A caller that has to wait for the mesh
// uses meshOf and catches ItemPendingError.
std::shared_ptr<AvatarMesh> meshNow(const std::shared_ptr<AvatarComponent>& component) {
    return readOr([&] { return meshOf(component); }, nullptr);
}

// Turns an action's enum name into the form the animation rows are looked up by, so "IDLE1"
// becomes "idle1"; null gives an empty string. The unsigned char parameter is needed because
// tolower is undefined for negative char values.
std::string lowerName(const Text& t) {
    std::string s = t.isNull() ? std::string() : t.str();
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// A mesh that names an action carries an animation instead of a body part: loadTexture skips its
// component, and onDaeLoaded merges it into the animations rather than adding it to the scene.
bool servesAnimation(const std::shared_ptr<AvatarMesh>& mesh) {
    return mesh && mesh->useAction() != nullptr;
}

// The key of loadedTextures_: the file's uri, or its public URL where the uri is empty. Textures
// with the same key share one loader. A texture without a file gives the empty key.
std::string textureKeyOf(const AvatarTexture& texture) {
    if (!texture.file()) return {};
    return texture.file()->uri().empty() ? texture.file()->publicUrl().str() : texture.file()->uri().str();
}

// Begins with its own line break, so that it can be appended to a message as it is; an unknown
// version gives an empty string and thus no line at all.
std::string runtimeVersionLine() {
    const Text version = Mapping::getInstance().runtimeVersion;
    if (version.isNull() || version.empty() || version == "unset") return {};
    return "\nair version: " + version.str();
}

}  // namespace

namespace {

// One sector of the circle, with `from` inside it and its end outside. `rotation` is the angle
// that stands for the whole sector on the way back from a name to a number.
struct DirectionRange {
    double from;  // the range ends at the next one's start
    const char* direction;
    double rotation;
};
// The entries must ascend without gaps, because each one ends where the next begins. East is
// missing on purpose: its sector runs from 338 over 0 to 23, which one ascending pair cannot
// express, so both lookups treat it outside the table.
constexpr DirectionRange kDirections[] = {
    {23, ExternalAvatarDirection::SOUTH_EAST, 45},   {68, ExternalAvatarDirection::SOUTH, 90},
    {113, ExternalAvatarDirection::SOUTH_WEST, 135}, {158, ExternalAvatarDirection::WEST, 180},
    {203, ExternalAvatarDirection::NORTH_WEST, 225}, {248, ExternalAvatarDirection::NORTH, 270},
    {293, ExternalAvatarDirection::NORTH_EAST, 315}};
constexpr double kDirectionsEnd = 338;

}  // namespace

// Expects an angle between 0 and 360, since nothing is wrapped here. For example 67.5 lies in 23
// to 68 and gives SOUTH_EAST, 68 already gives SOUTH, and both 10 and 340 match no entry and fall
// through to EAST.
Text AvatarCreatorMediator::directionOfRotation(double rotation) {
    for (std::size_t i = 0; i < std::size(kDirections); ++i) {
        const double end = i + 1 < std::size(kDirections) ? kDirections[i + 1].from : kDirectionsEnd;
        if (rotation >= kDirections[i].from && rotation < end) return Text(kDirections[i].direction);
    }
    return Text(ExternalAvatarDirection::EAST);
}

// The way back for the table's own angles: 225 gives NORTH_WEST, which gives 225 again, and EAST
// gives 0. A name that is not known reads as 90, the angle of SOUTH.
double AvatarCreatorMediator::rotationOfDirection(std::string_view direction) {
    if (direction == ExternalAvatarDirection::EAST) return 0;
    for (const auto& d : kDirections)
        if (direction == d.direction) return d.rotation;
    return 90;
}

AvatarCreatorMediator::AvatarCreatorMediator(bool shopCamera) : shopCamera_(shopCamera) {}

AvatarCreatorMediator::~AvatarCreatorMediator() {
    // An object that was never initialized has no renderer and nothing to tear down; one already
    // disposed must not be torn down twice.
    if (!disposed_ && renderer_) dispose();
}

// Has to run before other use, since the dispatcher, the renderer, the view port and the camera
// are made here. The order counts: the renderer takes the view port, camera and view, and its
// listeners need its mesh map. Clearing disposed_ allows dispose to work again after a second
// initialize.
void AvatarCreatorMediator::initialize() {
    disposed_ = false;
    dispatcher_ = std::make_shared<platform::EventDispatcher>();
    renderView_ = std::make_shared<platform::UIComponent>();
    renderView_->setActualSize(200, 400);
    renderBackground_ = std::make_shared<platform::UIComponent>();
    renderBackground_->setActualSize(200, 370);
    renderBackground_->move(0, 30);
    renderView_->addChild(renderBackground_);
    preloader_ = std::make_shared<Preloader>();
    preloader_->setActualSize(75, 75);
    preloader_->move(170, 200);
    preloader_->setVisible(false);
    renderView_->addChild(preloader_);

    viewport_ = std::make_shared<platform::threed::Viewport3D>(kViewportWidth, kViewportHeight);
    // The view port's centre is where the camera looks: the middle of the background.
    viewport_->containerSprite()->setX(100);
    // Half of the background's 200 by 370, so both offsets have to follow when that size changes.
    viewport_->containerSprite()->setY(185);
    renderBackground_->addChild(viewport_->containerSprite());
    camera_ = std::make_shared<platform::threed::Camera>();
    camera_->position = {0, shopCamera_ ? kShopCameraHeight : 0, -5000};
    camera_->orthographicScale = kOrthographicScale;

    renderer_ = std::make_shared<AvatarRenderer>(viewport_, camera_, renderView_);
    auto weak = weakSelf<AvatarCreatorMediator>();
    auto on = [this](void (AvatarCreatorMediator::*step)(Event&)) { return weakly(step); };
    rendererListeners_.push_back(renderer_->daeMap()->addEventListener(Text(DAELoadedEvent::DAE_LOADED),
                                                                       on(&AvatarCreatorMediator::onDaeLoaded)));
    rendererListeners_.push_back(renderer_->daeMap()->addEventListener(
        Text(DaeMap::REMOVE_FROM_ANIMATION), on(&AvatarCreatorMediator::onRemoveFromAnimation)));
    // A save of a look whose parts did not all arrive fails at once.
    rendererListeners_.push_back(renderer_->daeMap()->addEventListener(Text(DAELoadedEvent::DAE_LOAD_FAILED),
                                                                       weakly(&AvatarCreatorMediator::meshLoadFailed)));
    rendererListeners_.push_back(
        renderer_->addEventListener(Text("animationLoadFailed"), weakly(&AvatarCreatorMediator::animationLoadFailed)));
    rendererListeners_.push_back(renderer_->addEventListener(Text(AvatarRenderer::ANIMATION_HAS_LOADED_CHANGED),
                                                             weakly(&AvatarCreatorMediator::animationLoadChanged)));
    rendererListeners_.push_back(renderer_->addEventListener(Text(AvatarRenderer::RENDER_SCENE),
                                                             weakly(&AvatarCreatorMediator::renderScene, 1)));

    // Wraps a handler so that it runs only while the object lives and has a renderer. The handlers
    // rely on it: onStartManualRotation and onApplyManualRotation use renderer_ without a check of
    // their own.
    auto view = [weak](auto step) {
        return platform::weaklyGuarded(
            weak, [](AvatarCreatorMediator& m) { return m.renderer_ != nullptr; },
            [step](AvatarCreatorMediator* self, Event& e) { step(*self, e); });
    };
    viewListeners_.push_back(renderView_->addEventListener(
        Text(AvatarPlayAnimationEvent::PLAY), view([](AvatarCreatorMediator& m, Event& e) { m.onPlayAnimation(e); })));
    // The number is added to rotationY on every frame, so its sign is the direction and its size
    // the speed: left takes away 8 a frame, right adds 8.
    viewListeners_.push_back(renderView_->addEventListener(
        Text("autoRotateLeft"), view([](AvatarCreatorMediator& m, Event&) { m.onAutoRotate(-8); })));
    viewListeners_.push_back(renderView_->addEventListener(
        Text("autoRotateRight"), view([](AvatarCreatorMediator& m, Event&) { m.onAutoRotate(8); })));
    viewListeners_.push_back(renderView_->addEventListener(
        Text("autoRotateStop"), view([](AvatarCreatorMediator& m, Event&) { m.onAutoRotateStop(); })));
    viewListeners_.push_back(renderView_->addEventListener(
        Text("startManualRotation"), view([](AvatarCreatorMediator& m, Event&) { m.onStartManualRotation(); })));
    viewListeners_.push_back(renderView_->addEventListener(
        Text("applyManualRotation"), view([](AvatarCreatorMediator& m, Event& e) { m.onApplyManualRotation(e); })));
    viewListeners_.push_back(renderView_->addEventListener(
        Text("stopManualRotation"), view([](AvatarCreatorMediator& m, Event&) { m.onStopManualRotation(); })));

    // Two layers of the same size at the same place, one for the front and one for the back of an
    // effect. They are only prepared here and not yet added to the view.
    appearanceForeground_ = std::make_shared<platform::UIComponent>();
    appearanceBackground_ = std::make_shared<platform::UIComponent>();
    for (const auto& layer : {appearanceForeground_, appearanceBackground_}) {
        layer->setActualSize(100, 400);
        layer->move(200, 70);
    }
}

// The flag is set first, so a second call returns at once. From there the order goes from the
// outside in: listeners and waits are dropped before the objects they listen to are disposed, and
// the renderer goes near the end because stopAnimation still uses it.
void AvatarCreatorMediator::dispose() {
    if (disposed_) return;
    disposed_ = true;
    saveListeners_.clear();
    saveWait_ = Subscription();
    if (collector_) collector_->dispose();
    collector_ = nullptr;
    if (renderView_ && preloader_ && preloader_->parent()) renderView_->removeChild(preloader_);
    // The listeners go before the loaders, so that disposing a loader can no longer lead into
    // onTextureLoaded or finalMerge while the maps are being emptied.
    textureListeners_.clear();
    for (auto& [key, loader] : loadedTextures_) loader->dispose();
    loadedTextures_.clear();
    sizeWatch_.clear();
    zOrderedTextures_.clear();
    viewListeners_.clear();
    mouseDown_ = Subscription();
    dragMove_.reset();
    dragUp_.reset();
    renderView_ = nullptr;
    // Must come before the renderer is released, because it poses the models through it; false
    // spares a rendering of a view that is going away.
    stopAnimation(false);
    unregisterFrameHandler();
    rotationHandler_ = Subscription();
    animationLoaded_ = Subscription();
    startWhenLoaded_ = Subscription();
    rendererListeners_.clear();
    if (renderer_) renderer_->dispose();
    renderer_ = nullptr;
    if (viewport_) viewport_->clear();
    viewport_ = nullptr;
    camera_ = nullptr;
    // A snippet, a rotation or a drag may have switched the suggestion window off; it belongs to
    // the whole client and is switched on again here, whatever was running.
    setQualitySuggestion(true);
}

// --- events of the view itself

Subscription AvatarCreatorMediator::addEventListener(Text type, platform::EventHandler handler) {
    // The dispatcher is made in initialize, so listeners can be added only after that call.
    return dispatcher_->addEventListener(std::move(type), std::move(handler));
}
Subscription AvatarCreatorMediator::addEventListener(Text type, platform::EventHandler handler, int priority) {
    return dispatcher_->addEventListener(std::move(type), std::move(handler), false, priority);
}
bool AvatarCreatorMediator::hasEventListener(std::string_view type) const {
    return dispatcher_->hasEventListener(type);
}
bool AvatarCreatorMediator::willTrigger(std::string_view type) const {
    return dispatcher_->willTrigger(type);
}
bool AvatarCreatorMediator::dispatchEvent(const EventPtr& event) {
    return dispatcher_->dispatchEvent(event);
}

// Unlike dispatchEvent, this does nothing when there is no dispatcher yet, so internal state
// changes can be announced without a check.
void AvatarCreatorMediator::fire(const char* type, bool bubbles) {
    if (dispatcher_) dispatcher_->dispatchEvent(std::make_shared<Event>(Text(type), bubbles));
}

void AvatarCreatorMediator::setPreloader(bool shown) {
    if (preloader_) preloader_->setVisible(shown);
}

// Opens the busy state. Each path that calls this has to reach cancelLoaderDispatchRendering or
// prepareRendering in the end, otherwise the preloader stays on and listeners go on waiting for
// IS_RENDERING_COMPLETE.
void AvatarCreatorMediator::setLoaderDispatchRendering() {
    fire(IS_RENDERING, true);
    setPreloader(true);
}

// Closes the busy state without drawing; used where nothing in the scene has changed, or where
// something else draws next.
void AvatarCreatorMediator::cancelLoaderDispatchRendering() {
    fire(IS_RENDERING_COMPLETE, true);
    setPreloader(false);
}

// Closes the busy state and draws. The event goes out before the rendering, so a listener must not
// expect the new picture at that moment.
void AvatarCreatorMediator::prepareRendering() {
    fire(IS_RENDERING_COMPLETE, true);
    setPreloader(false);
    renderScene();
}

// Shows the look at rest: the models take the first frame of the row named by
// playAnimationSnippetStop_, or frame 0 when there is no table or no such row, and then the scene
// is drawn.
void AvatarCreatorMediator::prepareRenderingAndResetFrame() {
    if (!renderer_) return;
    int frame = 0;
    if (const auto& table = renderer_->animations())
        if (const AnimationRow row = table->row(playAnimationSnippetStop_.view())) frame = row.startframe();
    renderer_->setChannelToFrame(frame);
    prepareRendering();
}

// Draws the same scene `passes` times. An exception ends only its own pass: it is logged and the
// loop goes on, so a failed drawing does not reach the event that asked for it.
void AvatarCreatorMediator::renderScene(int passes) {
    if (!renderer_ || !viewport_) return;
    for (int i = 0; i < passes; ++i) {
        try {
            viewport_->render(*renderer_->daeHolder(), *camera_);
        } catch (const std::exception& e) {
            // The next rendering tries again.
            logger()->debug(std::string("render failed: ") + e.what());
        }
    }
    // While the first display is still due, drawing also makes sure that the frame handler runs:
    // onEnterFrame then clears firstRender_, takes itself off and draws once more.
    if (firstRender_) registerFrameHandler();
}

// Callers need not know whether the handler is running: an active one is kept, so there is one
// call per frame however often this is asked for. Without registration there is no facade to
// register with.
void AvatarCreatorMediator::registerFrameHandler() {
    if (frameHandler_.active() || !registered()) return;
    frameHandler_ = facade()->registerEnterFrameHandler(weakly(&AvatarCreatorMediator::onEnterFrame));
}

void AvatarCreatorMediator::unregisterFrameHandler() {
    frameHandler_ = Subscription();
}

// One step per frame: it turns the models if a rotation is on, then draws either the next frame of
// the running snippet or the scene as it stands.
void AvatarCreatorMediator::onEnterFrame() {
    if (!renderer_) return;
    const auto& map = renderer_->daeMap();
    // Waits only while all three hold: meshes are outstanding, textures are not ready, and the
    // configuration's slots have not all been gone through. Once one of them ends, frames are
    // drawn even if something still loads.
    if (map->hasPendingDae() && hasUninitialzedTextures() && !refreshFinished_) return;
    if (firstRender_) {
        unregisterFrameHandler();
        firstRender_ = false;
    }
    // The angle is copied to initialRotation_ as well, because a model that arrives later takes
    // its angle from there and must face the same way as the others.
    if (shopRotation_)
        for (const auto& model : map->values()) {
            model->rotationY += shopAutoRotationValue_;
            initialRotation_ = model->rotationY;
        }
    if (snippetPlaying_) {
        // The end of one pass through the list. A snippet meant to play once stops here only after
        // the minimum time, so a very short one is repeated in whole passes until then; while the
        // models are being turned it goes on too. Otherwise the list begins again.
        if (frameIndex_ >= frames_.size()) {
            const int64_t now = platform::EventLoop::current().clock().nowMs();
            if (snippetOnce_ && !shopRotation_ && now - snippetStart_ > MIN_MILLISECONDS_ANIMATION_PLAY) {
                stopAnimation(true);
                return;
            }
            frameIndex_ = 0;
        }
        // With an empty list the check above holds on every frame, the index goes back to 0, and
        // frame 0 is posed instead of reading past the end.
        renderer_->setChannelToFrame(frames_.empty() ? 0 : frames_[frameIndex_]);
        ++frameIndex_;
        renderScene();
        return;
    }
    prepareRendering();
}

// The callers switch the suggestion window off while something moves and on again at rest. It is a
// courtesy to the rest of the client: without the GUI context nothing happens, and a failure is
// only logged, so the preview goes on.
void AvatarCreatorMediator::setQualitySuggestion(bool shown) {
    if (auto gui = Contexts::available(contexts::GuiManager)) {
        try {
            gui->as<IQualityController>().setShowSuggestionWindow(shown);
        } catch (const std::exception& e) {
            logger()->debug(std::string("quality controller not reached: ") + e.what());
        }
    }
}

// --- the configuration

void AvatarCreatorMediator::setAvatarConfig(std::shared_ptr<IRenderConfig> config) {
    // May go through several rounds for one configuration: if an item is still loading, the method
    // returns early and is called again by the last answer. configRun_ numbers the rounds, so that
    // a late answer for a configuration replaced meanwhile has no effect.
    if (!config || !registered()) return;
    const uint64_t run = ++configRun_;
    failedMeshes_.clear();
    animationFailed_ = false;
    const Text type = AppearanceRules::enumText(config->type());
    // A TYPE1 configuration is handed to the renderer and announced, but no slots are read: what
    // was loaded for the former look is dropped and the view is ready at once. If a texture has
    // failed before, the full path below is taken instead.
    if (type == "TYPE1" && materialsNotLoaded_.empty()) {
        avatarConfig_ = config;
        if (renderer_) renderer_->setRenderConfig(config);
        reportToShop();
        resetForType1();
        fire(CONFIG_DONE);
        return;
    }
    // Texture failures of the former look must not block a save of the new one, and the two flags
    // make finalMerge and onEnterFrame treat what follows as a first display.
    materialsNotLoaded_.clear();
    firstRender_ = true;
    refreshFinished_ = false;
    setPreloader(true);
    fire(IS_RENDERING, true);

    // Every item's component and mesh must be at hand before anything is built.
    auto pendingCount = std::make_shared<int>(0);
    auto weak = weakSelf<AvatarCreatorMediator>();
    auto probe = [&](const std::shared_ptr<ArrayCollection>& list) {
        if (!list) return;
        for (const Value& v : list->items()) {
            try {
                meshOf(componentOf(lineItemOf(v)));
            } catch (ItemPendingError& pending) {
                // Each item that is not at hand adds one. With three such items the count goes 3,
                // 2, 1, 0, and only the answer that reaches 0 starts the next round. That round
                // probes again, so a component that has arrived but whose mesh is still loading is
                // counted then.
                ++*pendingCount;
                pending.addResponder(makeResponder(
                    [weak, weakConfig = std::weak_ptr<IRenderConfig>(config), run, pendingCount](const Value&) {
                        // The count goes down even once the creator is gone.
                        if (--*pendingCount > 0) return;
                        // The answer counts only for the latest round: if round 4 is waiting and
                        // another configuration makes it 5, the answer of round 4 finds 5 and is
                        // dropped.
                        platform::weaklyGuarded(
                            weak, [run](AvatarCreatorMediator& m) { return m.registered() && m.configRun_ == run; },
                            [](AvatarCreatorMediator* self, const std::weak_ptr<IRenderConfig>& shown) {
                                // The configuration is held only for the call.
                                if (auto again = shown.lock()) self->setAvatarConfig(again);
                            })(weakConfig);
                    },
                    [](const Value&) { logger()->debug("\n\tpendingConfigFault"); }));
            } catch (const std::exception&) {
                swallow(*logger(), "left to the build, which skips what it cannot read");
            }
        }
    };
    std::vector<std::shared_ptr<AvatarComponentType>> types;
    if (auto list = config->getComponentTypes())
        for (const Value& v : list->items())
            if (auto t = v.as<AvatarComponentType>()) types.push_back(t);
    // Both lists are probed because refreshAfterConfigSet later reads without waiting: an item
    // still loading would read as null there and be left out of the look.
    for (const auto& t : types) probe(config->getDefaultComponentByType(t));
    for (const auto& t : types) probe(config->getComponentByType(t));
    // Until everything is at hand, avatarConfig_, the renderer and the shown models still belong
    // to the former look; only the busy state has changed.
    if (*pendingCount > 0) return;

    // From here the new look takes over. Mesh loads of the former one are dropped first, so that
    // they cannot arrive among the new ones, and avatarConfig_ is set before CONFIG_DONE, so that
    // a listener finds the new configuration.
    const auto& map = renderer_->daeMap();
    if (map->hasPendingDae()) map->disposeLoadingDAE();
    renderer_->setRenderConfig(config);
    avatarConfig_ = config;
    componentTypes_ = types;
    reportToShop();
    fire(CONFIG_DONE);
    zOrderedTextures_.clear();
    config->setUpCut();
    removeAllLineItems();
    watchSizes();
    refreshConfig();
}

void AvatarCreatorMediator::reportToShop() {
    // Only a shop preview reports, and only for an AvatarConfig; another kind of configuration is
    // passed over.
    if (!isShopPreview_ || !std::dynamic_pointer_cast<AvatarConfig>(avatarConfig_)) return;
    if (auto shop = Contexts::available(contexts::AvatarShop))
        shop->as<IAvatarConfigUpdater>().updateAvatarConfigIfChanged(avatarConfig_);
}

void AvatarCreatorMediator::resetForType1() {
    // Empties the scene in the same order as dispose: listeners before loaders, then the lists
    // that refer to them. The closing event releases a view that was told earlier that rendering
    // is under way.
    renderer_->daeMap()->disposeLoadingDAE();
    textureListeners_.clear();
    for (auto& [key, loader] : loadedTextures_) loader->dispose();
    loadedTextures_.clear();
    zOrderedTextures_.clear();
    removeAllLineItems();
    fire(IS_RENDERING_COMPLETE, true);
}

void AvatarCreatorMediator::removeAllLineItems() {
    // Takes away the models that have loaded. Loads still under way are a separate matter, which
    // the callers settle with disposeLoadingDAE.
    if (renderer_) renderer_->daeMap()->disposeLoadedDAE();
}

void AvatarCreatorMediator::watchSizes() {
    // Clearing first leaves at most one watch, on the present configuration. A configuration that
    // is no event source cannot tell of changes and is simply not watched.
    sizeWatch_.clear();
    auto* source = dynamic_cast<WireEventSource*>(avatarConfig_.get());
    if (!source) return;
    sizeWatch_.push_back(
        source->addEventListener(Text(platform::PropertyChangeEvent::PROPERTY_CHANGE),
                                 whileRegistered([](AvatarCreatorMediator* self, Event& e) {
                                     auto* change = dynamic_cast<platform::PropertyChangeEvent*>(&e);
                                     // Of all the properties only these two lead to other meshes
                                     // here. The old value travels with the name, because the mesh
                                     // shown until now is worked out from it.
                                     if (!change || (change->property() != "size" && change->property() != "chestSize"))
                                         return;
                                     self->refreshConfig(change->oldValue(), change->property());
                                 })));
}

void AvatarCreatorMediator::refreshConfig(const Value& oldValue, const Text& property) {
    // Goes through the slots in both cases: without a property for the first build, with one after
    // a change of size. A slot for which the configuration gives no owned or no default list is
    // left out.
    if (!avatarConfig_) return;
    for (const auto& t : componentTypes_) {
        auto owned = avatarConfig_->getComponentByType(t);
        auto defaults = avatarConfig_->getDefaultComponentByType(t);
        if (owned && defaults) refreshAfterConfigSet(owned, defaults, oldValue, property);
    }
    // Set only after the loop: loadTexture may call finalMerge while slots are still being read,
    // and with the flag already set a first build could be drawn before its last slot has asked
    // for its files.
    refreshFinished_ = true;
    // A configuration whose slots started no load is complete now.
    finalMerge();
}

bool AvatarCreatorMediator::texturePresent(int z) const {
    return std::any_of(zOrderedTextures_.begin(), zOrderedTextures_.end(), [z](const auto& t) { return t->z() == z; });
}

// Keeps the list sorted by z with one texture per z. Adding one at 5 to 2, 5, 9 removes the old 5
// and puts the new one between 2 and 9. finalMerge relies on the order when it paints from the
// bottom up.
void AvatarCreatorMediator::addTexture(const std::shared_ptr<AvatarTexture>& texture) {
    removeTexturesAt(texture->z());
    auto at = std::upper_bound(zOrderedTextures_.begin(), zOrderedTextures_.end(), texture->z(),
                               [](int z, const auto& t) { return z < t->z(); });
    zOrderedTextures_.insert(at, texture);
}

void AvatarCreatorMediator::removeTexturesAt(int z) {
    std::erase_if(zOrderedTextures_, [z](const auto& t) { return t->z() == z; });
}

// Builds one slot: it gathers the items by depth, starts the textures of depths that are still
// free, then chooses the meshes that can be seen and loads those not yet there. With a property
// the meshes are exchanged for those of the new size.
void AvatarCreatorMediator::refreshAfterConfigSet(const std::shared_ptr<ArrayCollection>& owned,
                                                  const std::shared_ptr<ArrayCollection>& defaults,
                                                  const Value& oldValue, const Text& property) {
    // Items by depth: owned items win over defaults of the same depth.
    std::map<int, Entered> byDepth;
    // Gives false for an item whose component or texture cannot be read now. A later entry
    // overwrites an earlier one of the same z, so the order of the calls decides which item wins.
    auto enter = [&](const Value& v) {
        auto item = lineItemOf(v);
        auto component = componentNow(item);
        if (!component || !component->texture()) return false;
        const int z = component->texture()->z();
        byDepth[z] = Entered{z, item, component};
        return true;
    };
    // Owned items are entered behind each default, so they overwrite it: a default and an owned
    // item both at 3 leave the owned one. Where the slot has defaults, the owned items come in
    // only behind a default that could be entered.
    if (defaults->length() > 0) {
        for (const Value& d : defaults->items()) {
            if (!enter(d)) continue;
            for (const Value& o : owned->items()) enter(o);
        }
    } else {
        for (const Value& o : owned->items()) enter(o);
    }
    // A depth that already holds a texture keeps it, so a change of size reloads meshes but not
    // textures. The list is common to all slots: the first slot to fill a depth keeps it.
    for (const auto& [z, e] : byDepth) {
        if (texturePresent(z)) continue;
        addTexture(e.component->texture());
        loadTexture(e.item);
    }

    // The slot's mesh: its top item that loads no mesh of its own, and own-mesh items above it.
    std::vector<const Entered*> chosen;
    // The map runs from low to high, so the last match stays and `base` is the topmost item
    // without a mesh of its own.
    const Entered* base = nullptr;
    for (const auto& [z, e] : byDepth)
        if (!avatarConfig_->checkLoadMeshAllowed(e.component)) base = &e;
    // Say depths 1, 2 and 4 are filled and only 4 loads its own mesh: base is 2, and 2 and 4 are
    // chosen, while 1 lies beneath the base and needs no mesh. Without a base each own-mesh item
    // counts. Negative depths get no mesh, just as finalMerge does not paint them.
    for (const auto& [z, e] : byDepth) {
        if (z < 0) continue;
        if (base) {
            if (&e == base || (z > base->z && avatarConfig_->checkLoadMeshAllowed(e.component))) chosen.push_back(&e);
        } else if (avatarConfig_->checkLoadMeshAllowed(e.component)) {
            chosen.push_back(&e);
        }
    }
    const auto& map = renderer_->daeMap();
    for (const Entered* e : chosen) {
        auto mesh = meshNow(e->component);
        if (!mesh) continue;
        const Text key = avatarConfig_->getMeshKey(mesh, 0);
        if (key.isNull() || key.empty()) continue;
        const Text uri = AppearanceRules::meshUri(mesh.get(), key.view());
        if (uri.isNull() || uri.empty()) {
            reportMissingMesh(key, e->component);
            continue;
        }
        if (map->has(uri)) return;  // the slot's other chosen items stay as they are
        // In a first build the mesh takes the place of nothing. After a change of size the loader
        // must be told which mesh was shown for the old value, so that the two do not stand in the
        // scene together.
        if (property.empty()) {
            startMeshLoad(e->component, key, uri, Text());
            continue;
        }
        const Text before = avatarConfig_->getMeshKeyAfterUpdate(mesh, oldValue, property);
        if (before.isNull() || before.empty()) {
            const std::string message =
                "null\n cannot be dereferenced against mesresources from \n" +
                (e->component->mesh() ? text(e->component->mesh()->uri()) : std::string("null"));
            if (auto errors = Contexts::available(contexts::ErrorManager))
                errors->as<IErrorManager>().showErrorText(ErrorLevel::DEBUG, Text(message));
            continue;
        }
        if (before == uri) continue;
        startMeshLoad(e->component, key, uri, before);
    }
}

// The one place where a mesh load begins: the view turns busy and the loader is entered in the map
// under `uri`. `replaces` names the mesh that gives way to the new one and is empty where there is
// none. The busy state ends through finalMerge once nothing is outstanding.
void AvatarCreatorMediator::startMeshLoad(const std::shared_ptr<AvatarComponent>& component, const Text& key,
                                          const Text& uri, const Text& replaces) {
    setPreloader(true);
    fire(IS_RENDERING, true);
    renderer_->daeMap()->set(uri, DaeLoader::make(component, key, replaces, renderer_->useBuiltinAnimations()));
}

// Goes to the server log and not to the user: the look is built without this mesh, and the caller
// carries on with the next item.
void AvatarCreatorMediator::reportMissingMesh(const Text& key,
                                              const std::shared_ptr<AvatarComponent>& component) const {
    const std::string shortMessage = "Meshkey not available";
    std::string message = shortMessage + "\nclass: " + toString().str();
    message += "\nprofileId: " + std::to_string(signedOnProfileId());
    message += runtimeVersionLine();
    message += "\nmeshkey: " + text(key);
    message += "\nin mesh " + (component->mesh() ? text(component->mesh()->uri()) : std::string("null"));
    ServerLog::instance().send({Text(shortMessage), Text(message), Text(MESH_KEY_NOT_AVAILABLE), Text("Warning")});
}

// --- textures

bool AvatarCreatorMediator::hasUninitialzedTextures() const {
    // No loader at all counts as not ready. Otherwise a look whose textures have not even been
    // asked for would pass as complete and be drawn bare.
    if (loadedTextures_.empty()) return true;
    return std::any_of(loadedTextures_.begin(), loadedTextures_.end(),
                       [](const auto& entry) { return !entry.second->initialized; });
}

void AvatarCreatorMediator::loadTexture(const std::shared_ptr<ILineItem>& item) {
    auto component = componentNow(item);
    // A component that serves an animation has no texture to show, and one that cannot be read now
    // has no key to load by.
    if (!component || !component->texture() || servesAnimation(meshNow(component))) return;
    const std::string key = textureKeyOf(*component->texture());
    // The file is loaded or loading already, so no second loader is made. The list of layers may
    // have changed all the same, so the picture is merged anew, unless a mesh is outstanding whose
    // arrival will do that.
    if (loadedTextures_.count(key)) {
        if (!renderer_->daeMap()->hasPendingDae()) finalMerge();
        return;
    }
    auto loader = std::make_shared<BitmapFileLoader>();
    // Entered before load is called, so that hasUninitialzedTextures sees the texture as
    // outstanding from the start and an early answer finds its loader in the map.
    loadedTextures_[key] = loader;
    auto& listeners = textureListeners_[key];
    listeners.push_back(loader->addEventListener(Text(BitmapFileLoader::MERGE_TEXTURES),
                                                 whileRegistered(&AvatarCreatorMediator::finalMerge)));
    listeners.push_back(loader->addEventListener(Text(BitmapFileLoadEvent::BFM_LOADED),
                                                 weakly(&AvatarCreatorMediator::onTextureLoaded, key)));
    listeners.push_back(loader->addEventListener(Text(BitmapFileLoadEvent::BFM_LOAD_ERROR),
                                                 weakly(&AvatarCreatorMediator::onTextureError, key)));
    // Without a facade, or when it has no loading queue, the shared queue serves instead, so the
    // load is queued in either case.
    std::shared_ptr<IQueue> queue = facade() ? std::static_pointer_cast<IQueue>(facade()->loadingQueue()) : nullptr;
    if (!queue) queue = LoaderSettings::get().sharedQueue();
    loader->load(item, queue);
}

void AvatarCreatorMediator::onTextureLoaded(const std::string& key, Event& event) {
    // Only the colour listener stays.
    auto it = textureListeners_.find(key);
    // Relies on the order in which loadTexture added the three: the first, for MERGE_TEXTURES, is
    // kept, and those for loaded and failed have done their work. The size check keeps a second
    // event from cutting again.
    if (it != textureListeners_.end() && it->second.size() == 3) it->second.resize(1);
    if (!registered() || !avatarConfig_ || AppearanceRules::enumText(avatarConfig_->type()) == "TYPE1") return;
    auto& loaded = static_cast<BitmapFileLoadEvent&>(event);
    // A texture marked useSeperate is left out of the common picture by finalMerge. Its bitmap
    // goes to the renderer instead, under the uri of its file.
    if (loaded.avatarComponent && loaded.avatarComponent->texture() &&
        loaded.avatarComponent->texture()->useSeperate() && loaded.bfm)
        renderer_->separateTextures()[text(loaded.avatarComponent->texture()->file()->uri())] = loaded.bfm->bitmap;
    finalMerge();
}

void AvatarCreatorMediator::onTextureError(const std::string&, Event& event) {
    if (!registered()) return;
    auto& failed = static_cast<BitmapFileLoadEvent&>(event);
    // One entry is enough to make initThreads refuse a save and to let an item that is already
    // worn be put on again. The list is emptied by the next configuration that takes the full
    // path.
    materialsNotLoaded_.push_back(text(failed.uri));
}

// Repaints the common picture from nothing and gives it to the models. It may be called at any
// time and as often as needed, because loads that are not ready are skipped and the drawing at the
// end waits for the last of them.
void AvatarCreatorMediator::finalMerge() {
    if (!renderer_) return;
    const auto& main = renderer_->mainTexture();
    // Without clearing, the pixels of a layer that was taken off would still show wherever no
    // other layer covers them.
    main->fillRect(main->rect(), 0x00FFFFFF);
    for (const auto& texture : zOrderedTextures_) {
        if (texture->z() < 0 || texture->useSeperate()) continue;
        auto it = loadedTextures_.find(textureKeyOf(*texture));
        if (it == loadedTextures_.end() || !it->second->initialized || !it->second->bfm || !it->second->bfm->bitmap)
            continue;
        const auto& picture = it->second->bfm->bitmap;
        // The list ascends by z, so a picture at 5 is painted over one at 2.
        main->copyPixels(*picture, picture->rect(), {0, 0}, true);
    }
    main->touch();
    renderer_->applyTextureToDAE();
    // Drawn only with no mesh outstanding, every texture loader initialized and all slots gone
    // through. If one condition fails, the busy state stays on, and the arrival that settles the
    // last of them calls this method again.
    if (!renderer_->daeMap()->hasPendingDae() && !hasUninitialzedTextures() && refreshFinished_)
        prepareRenderingAndResetFrame();
}

// --- models

void AvatarCreatorMediator::meshLoadFailed(Event& event) {
    // Only remembered here. The entry goes when the same mesh arrives after all or a configuration
    // is set; whether it stands in the way of a save is decided by wearsFailedMesh at that time.
    if (auto* failed = dynamic_cast<DAELoadedEvent*>(&event)) failedMeshes_.insert(failed->meshId.str());
}

void AvatarCreatorMediator::animationLoadFailed() {
    animationFailed_ = true;
}

void AvatarCreatorMediator::animationLoadChanged() {
    // A later merge that succeeded (the failed item taken off or replaced) makes the look whole.
    if (renderer_ && renderer_->animationHasLoaded()) animationFailed_ = false;
}

bool AvatarCreatorMediator::wearsFailedMesh() const {
    // Works out the mesh uri of each worn item again, owned and default, and looks it up among the
    // failed ones. Items that cannot be read now are passed over.
    if (failedMeshes_.empty() || !avatarConfig_) return false;
    // Judged by what the look wears now: a failed try-on taken off or replaced does not count.
    auto wears = [&](const std::shared_ptr<ArrayCollection>& list) {
        for (const Value& v : list ? list->items() : ValueList()) {
            auto mesh = meshNow(componentNow(lineItemOf(v)));
            const Text key = mesh ? avatarConfig_->getMeshKey(mesh, 0) : Text();
            if (key.isNull() || key.empty()) continue;
            if (failedMeshes_.count(AppearanceRules::meshUri(mesh.get(), key.view()).str()) > 0) return true;
        }
        return false;
    };
    return std::any_of(componentTypes_.begin(), componentTypes_.end(), [&](const auto& type) {
        return wears(avatarConfig_->getComponentByType(type)) || wears(avatarConfig_->getDefaultComponentByType(type));
    });
}

void AvatarCreatorMediator::onDaeLoaded(Event& event) {
    if (!registered()) return;
    auto& loaded = static_cast<DAELoadedEvent&>(event);
    const auto& model = loaded.dae;
    if (!model) return;
    // The mesh may have failed in an earlier try; now that it is here, it must no longer block a
    // save.
    failedMeshes_.erase(loaded.meshId.str());
    auto mesh = meshNow(model->avatarComponent);
    // An item that brings an animation adds nothing to the scene. Its frames are merged under the
    // lower-case action name, and then each shown model is given the changed animation. The
    // changer has to exist before the merge, hence the call first.
    if (servesAnimation(mesh)) {
        renderer_->initializeAnimationChangerIfNeeded(false);
        if (const auto& changer = renderer_->animationChanger())
            changer->mergeExtraAnimation(*model, lowerName(AppearanceRules::enumText(mesh->useAction())));
        for (const auto& m : renderer_->daeMap()->values()) renderer_->applyAnimationIfNeeded(m, avatarConfig_);
    } else {
        // The model takes the angle of the others and its animation before it joins the scene, so
        // it does not appear turned another way or in another pose.
        model->rotationY = initialRotation_;
        renderer_->applyAnimationIfNeeded(model, avatarConfig_);
        renderer_->daeHolder()->addChild(model);
    }
    finalMerge();
}

void AvatarCreatorMediator::onRemoveFromAnimation(Event& event) {
    if (!registered()) return;
    auto* data = dynamic_cast<KalvoVMDataEvent*>(&event);
    // The counterpart of the animation branch in onDaeLoaded: the action is taken back under the
    // same lower-case name, and then the models are given the animation again. A component without
    // an action is none of its business.
    auto component = data ? data->data.as<AvatarComponent>() : nullptr;
    auto mesh = meshNow(component);
    if (!servesAnimation(mesh)) return;
    if (const auto& changer = renderer_->animationChanger())
        changer->revertAnimationByName(lowerName(AppearanceRules::enumText(mesh->useAction())));
    for (const auto& m : renderer_->daeMap()->values()) renderer_->applyAnimationIfNeeded(m, avatarConfig_);
}

// --- try-on

std::shared_ptr<AvatarComponentType> AvatarCreatorMediator::slotOf(
    const std::shared_ptr<AvatarComponent>& component) const {
    if (!component || !avatarConfig_) return nullptr;
    const Text type = AppearanceRules::enumText(component->type());
    const std::string sex = text(AppearanceRules::enumText(avatarConfig_->sex()));
    // A type fits a slot by the same name or by the name with the sex before it: for a sex "F", a
    // slot "HAIR" accepts both "HAIR" and "F_HAIR". A type made for the other sex matches no slot
    // and gives null.
    for (const auto& t : componentTypes_) {
        const Text slot = AppearanceRules::enumText(t);
        if (slot == type || sex + "_" + text(slot) == text(type)) return t;
    }
    return nullptr;
}

void AvatarCreatorMediator::addLineItem(std::shared_ptr<ILineItem> item) {
    // An item is refused while a mesh is still loading, so one try-on is finished before the next
    // changes the same lists.
    if (!item || !renderer_ || renderer_->daeMap()->hasPendingDae()) return;
    setPreloader(true);
    fire(IS_RENDERING, true);
    stopAnimation(false);
    const auto& product = item->product();
    if (ProductUtils::isProductWithoutImpl(product.get())) {
        handleLineItemWithoutProductImpl(item);
        return;
    }
    std::shared_ptr<AvatarComponent> component;
    std::shared_ptr<AvatarMesh> mesh;
    // Component and mesh are read together up front, since only here is ItemPendingError caught.
    // While one is loading, nothing of the look has changed yet, and the whole method runs again
    // when the answer comes.
    try {
        component = componentOf(item);
        mesh = meshOf(component);
    } catch (ItemPendingError& pending) {
        // The item is held here: a shop's fresh item has no other owner while its component loads,
        // and dropping it would lose the try-on.
        pending.addResponder(
            makeResponder(whileRegistered([item](AvatarCreatorMediator* self) { self->addLineItem(item); }),
                          [](const Value&) { logger()->debug("\n\tpendingProductFault"); }));
        return;
    }
    handleLineItemWithProductImpl(item, component, mesh);
}

void AvatarCreatorMediator::handleLineItemWithoutProductImpl(const std::shared_ptr<ILineItem>& item) {
    stopAnimation(false);
    if (!item) {
        cancelLoaderDispatchRendering();
        return;
    }
    auto config = std::dynamic_pointer_cast<AvatarConfig>(avatarConfig_);
    if (!config || AppearanceRules::enumText(item->product()->type2()) != "AVATAR_APPEARANCE") return;
    if (auto effects = config->appearanceEffect()) {
        // One effect at a time: the list is emptied before the new one goes in.
        effects->removeAll();
        effects->addItem(Value(std::dynamic_pointer_cast<Object>(item)));
    }
    // The effect's arrival makes the view ready; with effects switched off nothing comes.
    if (!features::on(features::appearanceEffects)) {
        cancelLoaderDispatchRendering();
        return;
    }
    startAppearanceEffect(item->product()->sku(), true);
}

// An extra brings a mesh that stands beside the slot's base mesh instead of replacing it;
// refreshAfterConfigSet draws the same line by the same check.
bool AvatarCreatorMediator::isExtra(const std::shared_ptr<AvatarComponent>& component) const {
    return avatarConfig_ && avatarConfig_->checkLoadMeshAllowed(component);
}

// Puts an item on. An animation goes into the animation list and is played once. Anything else
// goes into its slot in three steps: the mesh to replace is found while the list still holds the
// former items, then the items and textures of the same depth leave, and then the new one enters.
void AvatarCreatorMediator::handleLineItemWithProductImpl(const std::shared_ptr<ILineItem>& item,
                                                          const std::shared_ptr<AvatarComponent>& component,
                                                          const std::shared_ptr<AvatarMesh>& mesh) {
    if (!item) {
        cancelLoaderDispatchRendering();
        return;
    }
    if (!avatarConfig_ || !component) return;
    const Text type = AppearanceRules::enumText(component->type());
    if (type == AppearanceRules::ANIMATION_TYPE && std::dynamic_pointer_cast<IAvatarConfig>(avatarConfig_)) {
        if (!mesh) return;
        animationToStart_ = lowerName(AppearanceRules::enumText(mesh->useAction()));
        // The listener is in place before the list changes, so a load that ends quickly is not
        // missed. It drops its own subscription first, so that it answers only once, and then
        // plays the action without keeping its pose.
        animationLoaded_ = renderer_->addEventListener(
            Text(AvatarRenderer::ANIMATION_HAS_LOADED_CHANGED), whileRegistered([](AvatarCreatorMediator* self) {
                self->animationLoaded_ = Subscription();
                self->cancelLoaderDispatchRendering();
                self->startAnimationByName(self->animationToStart_, true, false);
            }));
        addAnimationToAvatarConfig(item, AppearanceRules::enumText(mesh->useAction()));
        return;
    }
    const auto slot = slotOf(component);
    if (!slot) {
        logger()->debug("could not find collection for " + text(type) + " maybe avatar has wrong sex avatar has: " +
                        text(AppearanceRules::enumText(avatarConfig_->sex())));
        // Nothing changed: the view is ready again rather than busy for ever.
        cancelLoaderDispatchRendering();
        return;
    }
    const auto& map = renderer_->daeMap();
    Text remembered;
    // A load of the same type would be overtaken by this item, so it is given up. Its id is kept
    // as the last choice for the mesh to replace, when neither a worn nor a default item names
    // one.
    if (map->hasPendingDaeOFSameType(type)) {
        remembered = map->getPendingDaeByType(type);
        map->disposeLoadingDAE();
    }
    auto owned = avatarConfig_->getComponentByType(slot);
    auto defaults = avatarConfig_->getDefaultComponentByType(slot);
    if (!owned) return;
    const int32_t productId = item->product() ? item->product()->id() : 0;
    // Wearing the same product already means there is nothing to do, except after a texture
    // failure: then the item goes through the whole path again.
    for (const Value& v : owned->items()) {
        auto other = lineItemOf(v);
        if (other && other->product() && other->product()->id() == productId && materialsNotLoaded_.empty()) {
            cancelLoaderDispatchRendering();
            return;
        }
    }
    const int z = component->texture() ? component->texture()->z() : 0;
    // Judged within the slot: an item at 2 under a worn one at 5 is not on top and, unless it is
    // an extra, brings only its texture. One at the same depth counts as on top, since it takes
    // the other's place.
    bool onTop = true;
    for (const Value& v : owned->items())
        if (auto c = componentNow(lineItemOf(v)); c && c->texture() && c->texture()->z() > z) onTop = false;
    int32_t oldUpCut = 0;
    // Returns the up cut from before the item. The meshes now in the scene were keyed with that
    // value, so the search for the one to replace has to ask with it.
    if (onTop) oldUpCut = handleUpCut(item);
    const bool extra = isExtra(component);
    const Text key = mesh ? avatarConfig_->getMeshKey(mesh, 0) : Text();
    const bool hasKey = !key.isNull() && !key.empty();
    if (hasKey && (extra || onTop)) {
        const Text uri = AppearanceRules::meshUri(mesh.get(), key.view());
        if (!map->has(uri)) {
            Text replaces;
            // An extra takes the place of the extra at its own depth only; the base mesh and the
            // extras at other depths stay.
            if (extra) {
                for (const Value& v : owned->items()) {
                    auto c = componentNow(lineItemOf(v));
                    auto m = meshNow(c);
                    if (!c || !m || !c->texture() || c->texture()->z() != z) continue;
                    const Text u = AppearanceRules::meshUri(m.get(), key.view());
                    if (!u.isNull() && !u.empty()) replaces = u;
                }
            } else {
                // For a base mesh the one to replace is the first worn mesh that is really in the
                // scene; being in the list is not enough, because an item lying under another has
                // none there.
                for (const Value& v : owned->items()) {
                    auto m = meshNow(componentNow(lineItemOf(v)));
                    if (!m) continue;
                    const Text k = avatarConfig_->getMeshKey(m, oldUpCut);
                    if (k.isNull() || k.empty()) continue;
                    const Text u = AppearanceRules::meshUri(m.get(), k.view());
                    if (map->has(u)) {
                        replaces = u;
                        break;
                    }
                }
                // Nothing worn shows a mesh, so the slot still shows its default. Which variant of
                // it is in the scene is not known here, so all resources of the first default are
                // tried against the map.
                if (replaces.empty() && defaults && defaults->length() > 0)
                    if (auto m = meshNow(componentNow(lineItemOf(defaults->getItemAt(0)))); m && m->meshResources())
                        for (const auto& [name, value] : m->meshResources()->members().entries())
                            if (const Text u = AppearanceRules::meshUri(m.get(), name.view());
                                !u.empty() && map->has(u))
                                replaces = u;
                if (replaces.empty()) replaces = remembered;
            }
            if (!uri.isNull() && !uri.empty()) startMeshLoad(component, key, uri, replaces);
        } else if (component->texture() && component->texture()->useSeperate()) {
            // The mesh is in the scene already, so only the component it belongs to changes and
            // nothing is loaded.
            map->get(uri)->avatarComponent = component;
        }
    } else if (!hasKey && extra) {
        // The new extra has no mesh, yet the one it replaces may have: the meshes of worn items at
        // this depth are taken out, or they would stay behind without an item.
        for (const Value& v : owned->items()) {
            auto c = componentNow(lineItemOf(v));
            auto m = meshNow(c);
            if (!c || !m || !c->texture() || c->texture()->z() != z) continue;
            const Text k = avatarConfig_->getMeshKey(m, 0);
            if (!k.isNull() && !k.empty()) map->deleteLoadedDAE(AppearanceRules::meshUri(m.get(), k.view()));
        }
    }
    // Goes over a copy, since the loop erases from the list itself. The owned items are walked
    // from the end, so that a removal does not shift the positions still to come.
    for (const auto& texture : std::vector(zOrderedTextures_)) {
        if (texture->z() != z) continue;
        for (std::size_t i = owned->length(); i-- > 0;)
            if (auto c = componentNow(lineItemOf(owned->getItemAt(i))); c && c->texture() == texture)
                owned->removeItemAt(i);
        std::erase(zOrderedTextures_, texture);
    }
    // The texture goes into the list before loadTexture runs: for a file that is loaded already,
    // that call may merge at once and has to find the new layer.
    if (component->texture()) addTexture(component->texture());
    owned->addItem(Value(std::dynamic_pointer_cast<Object>(item)));
    loadTexture(item);
}

// Lets the item change the up cut and reloads the trousers mesh that depends on it. The result is
// the value from before, so it is read ahead of checkUpCut.
int32_t AvatarCreatorMediator::handleUpCut(const std::shared_ptr<ILineItem>& item) {
    const int32_t u = avatarConfig_->getUpCut();
    const Value change = avatarConfig_->checkUpCut(item);
    // No lists means that the check asks for no exchange, and the caller gets 0.
    auto lists = change.asObject();
    if (!lists) return 0;
    const auto& map = renderer_->daeMap();
    // Worn trousers come before default ones, and the search ends at the first whose old mesh is
    // in the scene. Its key is asked for twice, with the former up cut for the mesh to replace and
    // with 0 for the one to load.
    for (const char* name : {"component", "defaultComponent"}) {
        auto trousers = lists->get(Text(name)).as<ArrayCollection>();
        if (!trousers) continue;
        for (const Value& v : trousers->items()) {
            auto c = componentNow(lineItemOf(v));
            auto m = meshNow(c);
            if (!m) continue;
            const Text oldKey = avatarConfig_->getMeshKey(m, u);
            if (oldKey.isNull() || oldKey.empty()) continue;
            const Text oldUri = AppearanceRules::meshUri(m.get(), oldKey.view());
            if (!map->has(oldUri)) continue;
            const Text key = avatarConfig_->getMeshKey(m, 0);
            if (!key.isNull() && !key.empty())
                startMeshLoad(c, key, AppearanceRules::meshUri(m.get(), key.view()), oldUri);
            return u;
        }
    }
    return u;
}

void AvatarCreatorMediator::addAnimationToAvatarConfig(const std::shared_ptr<ILineItem>& item, const Text& action) {
    renderer_->initializeAnimationChangerIfNeeded(false);
    auto config = std::dynamic_pointer_cast<AvatarConfig>(avatarConfig_);
    auto list = config ? config->animation() : nullptr;
    if (!list) return;
    auto actionOf = [](const Value& v) {
        auto m = meshNow(componentNow(lineItemOf(v)));
        return m ? AppearanceRules::enumText(m->useAction()) : Text();
    };
    const Text sku = item->product() ? item->product()->sku() : Text();
    std::size_t insertAt = 0;
    // Actions other than IDLE1 are held once: the former entry leaves, and the new one goes to the
    // front of the list.
    if (action != "IDLE1") {
        for (std::size_t i = 0; i < list->length(); ++i)
            if (actionOf(list->getItemAt(i)) == action) {
                list->removeItemAt(i);
                break;
            }
    } else {
        // IDLE1 may be held twice, newest first. Adding B to a list with A gives B, A. Adding C
        // then drops A, the second, and gives C, B. Adding B to B, A drops the B in front and puts
        // it back, so the same product is not held twice.
        std::optional<std::size_t> first;
        for (std::size_t i = 0; i < list->length(); ++i) {
            if (actionOf(list->getItemAt(i)) != action) continue;
            if (!first) {
                first = i;
                continue;
            }
            auto firstItem = lineItemOf(list->getItemAt(*first));
            const Text firstSku = firstItem && firstItem->product() ? firstItem->product()->sku() : Text();
            list->removeItemAt(firstSku != sku ? i : *first);
            break;
        }
        insertAt = first.value_or(0);
    }
    list->addItemAt(Value(std::dynamic_pointer_cast<Object>(item)), std::min(insertAt, list->length()));
}

void AvatarCreatorMediator::removeAnimationFromAvatarConfig(const Text& action) {
    renderer_->initializeAnimationChangerIfNeeded(false);
    auto config = std::dynamic_pointer_cast<AvatarConfig>(avatarConfig_);
    auto list = config ? config->animation() : nullptr;
    if (!list) return;
    // Only the first entry with the action leaves; a second IDLE1 stays and takes its place.
    for (std::size_t i = 0; i < list->length(); ++i) {
        auto m = meshNow(componentNow(lineItemOf(list->getItemAt(i))));
        if (m && AppearanceRules::enumText(m->useAction()) == action) {
            list->removeItemAt(i);
            return;
        }
    }
}

// Takes an item off, by three ways: an effect leaves the effect list, an animation the animation
// list, and a component its slot, where the next lower item has to become visible. The call
// returns early while the component loads and is made again afterwards.
void AvatarCreatorMediator::removeLineItem(int32_t lineItemId, std::shared_ptr<IProduct> product) {
    if (lineItemId == 0 || !renderer_ || !avatarConfig_) return;
    if (std::dynamic_pointer_cast<ClientAppearanceProduct>(product)) {
        if (auto config = std::dynamic_pointer_cast<AvatarConfig>(avatarConfig_);
            config && config->appearanceEffect()) {
            auto effects = config->appearanceEffect();
            // If the id is not found, the position stays 0 and the first effect goes. A try-on
            // leaves a single effect in the list, so that is the one meant.
            std::size_t at = 0;
            for (std::size_t i = 0; i < effects->length(); ++i)
                if (auto li = lineItemOf(effects->getItemAt(i));
                    li && li->itemId() && li->itemId()->id() == lineItemId) {
                    at = i;
                    break;
                }
            if (effects->length() > 0) effects->removeItemAt(at);
        }
        stopPreviewAppearanceOrAnimation();
        return;
    }
    std::shared_ptr<AvatarComponent> component;
    std::shared_ptr<AvatarMesh> mesh;
    try {
        if (product && product->productImpl())
            component = AppearanceRules::referencedObject(*product->productImpl()).as<AvatarComponent>();
        mesh = meshOf(component);
    } catch (ItemPendingError& pending) {
        auto weak = weakSelf<AvatarCreatorMediator>();
        pending.addResponder(makeResponder(
            whileRegistered([lineItemId, weakProduct = std::weak_ptr<IProduct>(product)](AvatarCreatorMediator* self) {
                // The product is held only for the call.
                if (auto again = weakProduct.lock()) self->removeLineItem(lineItemId, again);
            }),
            [](const Value&) { logger()->debug("ERROR PENDING REMOVE LINE ITEM"); }));
        return;
    }
    if (!component) return;
    setPreloader(true);
    const Text type = AppearanceRules::enumText(component->type());
    const std::string sex = text(AppearanceRules::enumText(avatarConfig_->sex()));
    if ((type == AppearanceRules::ANIMATION_TYPE ||
         text(type) == sex + "_" + std::string(AppearanceRules::ANIMATION_TYPE)) &&
        std::dynamic_pointer_cast<IAvatarConfig>(avatarConfig_)) {
        stopAnimation(true);
        // Placed before the list changes, as in putting an animation on, and dropped at its first
        // event. The view is released only then, with the models back in the resting pose.
        animationLoaded_ = renderer_->addEventListener(Text(AvatarRenderer::ANIMATION_HAS_LOADED_CHANGED),
                                                       whileRegistered([](AvatarCreatorMediator* self) {
                                                           self->animationLoaded_ = Subscription();
                                                           self->cancelLoaderDispatchRendering();
                                                           self->stopAnimation(true);
                                                       }));
        if (mesh) removeAnimationFromAvatarConfig(AppearanceRules::enumText(mesh->useAction()));
        return;
    }
    const auto slot = slotOf(component);
    std::shared_ptr<ArrayCollection> owned, defaults;
    bool found = false;
    if (slot) {
        owned = avatarConfig_->getComponentByType(slot);
        defaults = avatarConfig_->getDefaultComponentByType(slot);
        const int32_t productId = product ? product->id() : 0;
        if (owned)
            for (std::size_t i = 0; i < owned->length(); ++i)
                if (auto li = lineItemOf(owned->getItemAt(i));
                    li && li->product() && li->product()->id() == productId) {
                    owned->removeItemAt(i);
                    found = true;
                    break;
                }
        // Not in its own slot under the product's id, so the line item's id is looked for in all
        // slots. `owned` then becomes the list where it was found, because the mesh to show next
        // is chosen from what is left there.
        if (!found) {
            for (const auto& t : componentTypes_) {
                auto list = avatarConfig_->getComponentByType(t);
                if (!list) continue;
                for (std::size_t i = 0; i < list->length() && !found; ++i)
                    if (auto li = lineItemOf(list->getItemAt(i));
                        li && li->itemId() && li->itemId()->id() == lineItemId) {
                        list->removeItemAt(i);
                        found = true;
                        owned = list;
                        if (!defaults || defaults->length() == 0)
                            defaults = avatarConfig_->getDefaultComponentByType(t);
                    }
                if (found) break;
            }
        }
        if (!found) {
            // In no list: nothing changes, and the view is ready again rather than busy for ever.
            cancelLoaderDispatchRendering();
            return;
        }
    }
    const auto& texture = component->texture();
    const auto before = zOrderedTextures_.size();
    std::erase(zOrderedTextures_, texture);
    if (zOrderedTextures_.size() == before)
        logger()->debug("REMOVE OF TEXTURE " + (texture ? texture->toString().str() : std::string("null")) + " FAILED");
    const Text key = mesh ? avatarConfig_->getMeshKey(mesh, 0) : Text();
    if (!key.isNull() && !key.empty()) {
        const Text r = AppearanceRules::meshUri(mesh.get(), key.view());
        // An extra stood beside the base, so its mesh can simply go. A base mesh needs a
        // successor, or the slot would show nothing; missing lists are replaced by empty ones,
        // because the search reads both without a check.
        if (isExtra(component))
            renderer_->daeMap()->deleteLoadedDAE(r);
        else
            loadMeshWithHighestDepth(owned ? owned : std::make_shared<ArrayCollection>(),
                                     defaults ? defaults : std::make_shared<ArrayCollection>(),
                                     texture ? texture->z() : 0, r);
    }
    finalMerge();
    stopPreviewAppearanceOrAnimation();
}

// Chooses what shows in a slot after an item at depth d with the mesh r was taken off; `owned` no
// longer holds that item. It begins with a default, lets worn items override it, and then decides
// separately whether the texture and the mesh have to be loaded.
void AvatarCreatorMediator::loadMeshWithHighestDepth(const std::shared_ptr<ArrayCollection>& owned,
                                                     const std::shared_ptr<ArrayCollection>& defaults, int d, Text r) {
    auto depthOf = [](const std::shared_ptr<AvatarComponent>& c) { return c && c->texture() ? c->texture()->z() : 0; };
    std::shared_ptr<ILineItem> candidate;
    std::shared_ptr<AvatarComponent> cc;
    // The best default is the one at the depth that was vacated; failing that, the last of the
    // list stands in.
    for (const Value& v : defaults->items())
        if (auto c = componentNow(lineItemOf(v)); depthOf(c) == d && c) {
            candidate = lineItemOf(v);
            cc = c;
            break;
        }
    if (!candidate && defaults->length() > 0) {
        candidate = lineItemOf(defaults->getItemAt(defaults->length() - 1));
        cc = componentNow(candidate);
    }
    int c = candidate ? depthOf(cc) : 0;
    bool sameDepth = false, above = false;
    // A worn item at the default's depth hides it and becomes the candidate. Its texture is among
    // the layers already, which is what sameDepth records.
    for (const Value& v : owned->items())
        if (auto oc = componentNow(lineItemOf(v)); oc && depthOf(oc) == c) {
            candidate = lineItemOf(v);
            cc = oc;
            sameDepth = true;
            break;
        }
    // Looks for a worn item between the candidate and the vacated depth. With a default at 1, d at
    // 5 and a worn item at 3, the item at 3 becomes the candidate and c rises to 3. A worn item at
    // d or higher is not taken but noted in `above`, as it covers the candidate.
    for (const Value& v : owned->items()) {
        auto oc = componentNow(lineItemOf(v));
        if (!oc || depthOf(oc) <= c) continue;
        above = true;
        if (depthOf(oc) < d) {
            candidate = lineItemOf(v);
            cc = oc;
            c = depthOf(oc);
            above = false;
        }
    }
    bool replaceTexture = true, loadMesh = true;
    // Covered and already worn: neither texture nor mesh is needed. Only covered: the texture
    // returns, but the mesh above stays. Only worn: the texture is there and just the mesh is
    // missing. With neither flag set, both are loaded.
    if (sameDepth && above) {
        if (cc && cc->mesh() && r == cc->mesh()->uri()) r = Text();
        replaceTexture = loadMesh = false;
    } else if (above) {
        loadMesh = false;
    } else if (sameDepth) {
        replaceTexture = false;
    }
    const auto& map = renderer_->daeMap();
    // Nothing can take the place, so the old mesh is removed without a successor and the preloader
    // is hidden here, since no load will do it.
    if (!candidate || !cc) {
        if (!r.empty()) map->deleteLoadedDAE(r);
        setPreloader(false);
        return;
    }
    auto mesh = meshNow(cc);
    const Text key = mesh ? avatarConfig_->getMeshKey(mesh, 0) : Text();
    const Text v = mesh && !key.isNull() ? AppearanceRules::meshUri(mesh.get(), key.view()) : Text();
    if (replaceTexture && cc->texture()) {
        addTexture(cc->texture());
        loadTexture(candidate);
        // The successor's mesh is in the scene already. The old one is deleted only if it is
        // another mesh; if both items share one, deleting it would take away the very mesh that is
        // to be shown. A merge is left to an outstanding load if there is one.
        if (!v.empty() && map->has(v)) {
            if (r != v && !r.empty()) map->deleteLoadedDAE(r);
            if (!map->hasPendingDae()) finalMerge();
            setPreloader(false);
            return;
        }
    }
    handleUpCut(candidate);
    // The old mesh is passed on as the one to replace instead of being deleted here, so the
    // exchange is left to the load.
    if (loadMesh && !key.isNull() && !key.empty() && !v.empty()) startMeshLoad(cc, key, v, r);
}

// --- preview

void AvatarCreatorMediator::startAnimationByName(const Text& name, bool once, bool stay) {
    if (!renderer_) return;
    // True means that the animations are not ready to play yet. The wish is kept in pendingStart_,
    // where a later call overwrites it, so of several requests made while loading only the last is
    // played.
    if (renderer_->initializeAnimationChangerIfNeeded(true)) {
        pendingStart_ = PendingStart{name, once, stay};
        if (!renderer_->animationHasLoaded()) {
            startWhenLoaded_ = renderer_->addEventListener(
                Text(AvatarRenderer::ANIMATION_HAS_LOADED_CHANGED), whileRegistered([](AvatarCreatorMediator* self) {
                    if (!self->renderer_->animationHasLoaded() || !self->pendingStart_) return;
                    // The subscription and the wish are both cleared before the call, because that
                    // call may have to wait again and would set them anew.
                    self->startWhenLoaded_ = Subscription();
                    const PendingStart start = *std::exchange(self->pendingStart_, std::nullopt);
                    self->startAnimationByName(start.name, start.once, start.stay);
                }));
        }
        return;
    }
    snippetPlaying_ = true;
    snippetOnce_ = once;
    // The row whose first frame the models take when the snippet ends: its own if it is to stay,
    // otherwise idle1. stopAnimation and prepareRenderingAndResetFrame both read it.
    playAnimationSnippetStop_ = stay ? name : Text("idle1");
    snippetStart_ = platform::EventLoop::current().clock().nowMs();
    frames_ = animationFrameList(name.view());
    frameIndex_ = 0;
    setQualitySuggestion(false);
    registerFrameHandler();
}

// Lists the timeline frames in playing order, one entry per displayed frame. For startframe 10,
// totalframes 3, swfFramesPerImage 2 and an appended 0 it gives 10, 10, 11, 11, 12, 12, 10, 10:
// appended numbers count from the start of the row. No table or no such row gives an empty list.
std::vector<int> AvatarCreatorMediator::animationFrameList(std::string_view name) const {
    std::vector<int> out;
    const auto& table = renderer_ ? renderer_->animations() : nullptr;
    if (!table) return out;
    const AnimationRow row = table->row(name);
    if (!row) return out;
    // At least one copy: a 0 would drop all the frames, and a negative number would turn into a
    // huge one in the conversion to size_t.
    const int copies = std::max(1, row.swfFramesPerImage());
    const int start = row.startframe();
    for (int f = start; f < start + row.totalframes(); ++f) out.insert(out.end(), std::size_t(copies), f);
    for (int e : row.appendrenderedframes()) out.insert(out.end(), std::size_t(copies), e + start);
    return out;
}

// Ends the effect in any case and the snippet if one runs, leaving the models in the pose named by
// playAnimationSnippetStop_. Callers pass false when they draw later themselves or are taking the
// view down.
void AvatarCreatorMediator::stopAnimation(bool render) {
    stopAppearanceEffectIfNeeded();
    if (!snippetPlaying_) return;
    unregisterFrameHandler();
    int frame = 0;
    if (renderer_ && renderer_->animations())
        if (const AnimationRow row = renderer_->animations()->row(playAnimationSnippetStop_.view()))
            frame = row.startframe();
    if (renderer_) renderer_->setChannelToFrame(frame);
    if (render) renderScene();
    snippetPlaying_ = false;
    snippetOnce_ = false;
    setQualitySuggestion(true);
}

void AvatarCreatorMediator::stopPreviewAppearanceOrAnimation() {
    stopAnimation(true);
}

// Shows a product without adding it to the look. A product that is neither an effect nor an
// animation is a mistake of the caller and throws; one whose mesh is still loading is tried again
// when it arrives.
void AvatarCreatorMediator::previewAppearanceOrAnimation(std::shared_ptr<IProduct> product) {
    if (std::dynamic_pointer_cast<ClientAppearanceProduct>(product)) {
        startAppearanceEffect(product->sku(), false);
        return;
    }
    if (!product || AppearanceRules::enumText(product->type2()) != "AVATAR_ANIMATION")
        throw Error("No animation or appearance product!");
    std::shared_ptr<AvatarMesh> mesh;
    try {
        if (product->productImpl())
            mesh = meshOf(AppearanceRules::referencedObject(*product->productImpl()).as<AvatarComponent>());
    } catch (ItemPendingError& pending) {
        auto again = whileRegistered([weakProduct = std::weak_ptr<IProduct>(product)](AvatarCreatorMediator* self) {
            // The product is held only for the call.
            if (auto p = weakProduct.lock()) self->previewAppearanceOrAnimation(p);
        });
        pending.addResponder(makeResponder(again, [](const Value&) {}));
        return;
    }
    if (!mesh) return;
    Text action = AppearanceRules::enumText(mesh->useAction());
    // Two idle animations can be worn, the newest first. If the first IDLE1 in the list is another
    // product than the one previewed, this one is played as IDLE2; if it is the same product, or
    // none is worn, it stays IDLE1.
    if (action == "IDLE1")
        if (auto config = std::dynamic_pointer_cast<AvatarConfig>(avatarConfig_); config && config->animation())
            for (const Value& v : config->animation()->items()) {
                auto m = meshNow(componentNow(lineItemOf(v)));
                if (!m || AppearanceRules::enumText(m->useAction()) != "IDLE1") continue;
                // Cannot be null here, since the mesh above was reached through this same item.
                auto li = lineItemOf(v);
                if (li->product() && li->product()->sku() != product->sku()) action = Text("IDLE2");
                break;
            }
    // Neither once nor to stay: the preview repeats until it is stopped, and the models then
    // return to idle1.
    startAnimationByName(Text(lowerName(action)), false, false);
}

void AvatarCreatorMediator::onPlayAnimation(Event& event) {
    auto* play = dynamic_cast<AvatarPlayAnimationEvent*>(&event);
    if (!play) return;
    // Every name but this one is an animation, played once and then held at its own first frame;
    // this one is handed to playAppear.
    if (play->animationName != "appear") {
        stopAppearanceEffectIfNeeded();
        startAnimationByName(play->animationName, true, true);
        return;
    }
    playAppear();
}

void AvatarCreatorMediator::onAutoRotate(double step) {
    // Kept and put back around the end of the effect, so that a snippet started to play once still
    // ends after its pass.
    const bool once = snippetOnce_;
    stopAppearanceEffectIfNeeded();
    snippetOnce_ = once;
    shopRotation_ = true;
    shopAutoRotationValue_ = step;
    auto weak = weakSelf<AvatarCreatorMediator>();
    // A second turn command finds the handler active and only changes the step, which the handler
    // reads anew on each frame. It rests while autoRotate_ is off, which render sees to during a
    // save.
    if (!rotationHandler_.active() && registered())
        rotationHandler_ = facade()->registerEnterFrameHandler(platform::weaklyGuarded(
            weak, [](AvatarCreatorMediator& m) { return m.autoRotate_ && m.renderer_; },
            [](AvatarCreatorMediator* self) {
                for (const auto& model : self->renderer_->daeMap()->values()) {
                    model->rotationY += self->shopAutoRotationValue_;
                    self->initialRotation_ = model->rotationY;
                }
                self->renderScene(1);
            }));
    setQualitySuggestion(false);
}

void AvatarCreatorMediator::onAutoRotateStop() {
    if (!shopRotation_) return;
    shopRotation_ = false;
    shopAutoRotationValue_ = 0;
    rotationHandler_ = Subscription();
    // A running snippet draws by itself and switches the suggestion window on again when it ends,
    // so only a view at rest is settled here.
    if (!snippetPlaying_) {
        setQualitySuggestion(true);
        prepareRendering();
    }
}

void AvatarCreatorMediator::onStartManualRotation() {
    const bool once = snippetOnce_;
    stopAppearanceEffectIfNeeded();
    snippetOnce_ = once;
    shopRotation_ = true;
    setQualitySuggestion(false);
    // The angle of each model at the start is kept, because offsets count from there and not from
    // the last one: from 30, an offset of 5 gives 35 and a following 8 gives 38, not 43.
    manualStart_.clear();
    for (const auto& key : renderer_->daeMap()->keys()) {
        auto model = renderer_->daeMap()->get(key);
        manualStart_[key.str()] = model->rotationY;
        initialRotation_ = model->rotationY;
    }
    manualRotating_ = true;
}

void AvatarCreatorMediator::onApplyManualRotation(Event& event) {
    auto* data = dynamic_cast<KalvoVMDataEvent*>(&event);
    if (!data || !manualRotating_) return;
    // Only a whole number of degrees is an offset.
    const std::string s = data->data.isText() ? data->data.asText().str() : std::string();
    if (s.empty()) return;
    const auto offset = parseInteger<int>(s);
    if (!offset) return;
    // A model that has left the scene since the start is no longer found in the map and is passed
    // over.
    for (const auto& [key, start] : manualStart_)
        if (auto model = renderer_->daeMap()->get(Text(key))) {
            model->rotationY = start + *offset;
            initialRotation_ = model->rotationY;
        }
    renderScene(1);
}

void AvatarCreatorMediator::onStopManualRotation() {
    // The flag is common to turning by button and by hand, so a stop without a rotation does
    // nothing. The angle reached is kept, so that models arriving later line up with the rest.
    if (!shopRotation_) return;
    shopRotation_ = false;
    manualRotating_ = false;
    manualStart_.clear();
    for (const auto& model : renderer_->daeMap()->values()) initialRotation_ = model->rotationY;
    if (!snippetPlaying_) {
        setQualitySuggestion(true);
        prepareRendering();
    }
}

void AvatarCreatorMediator::setBlockMouseRotation(bool value) {
    blockMouseRotation_ = value;
    // The listener is added at the first call with false; later calls find it active and do not
    // add a second one.
    if (value || mouseDown_.active() || !renderView_) return;
    mouseDown_ = renderView_->addEventListener(Text(platform::MouseEvent::MOUSE_DOWN),
                                               weakly(&AvatarCreatorMediator::onMouseDown));
}

void AvatarCreatorMediator::onMouseDown(Event& event) {
    auto* mouse = dynamic_cast<platform::MouseEvent*>(&event);
    platform::Stage* stage = renderView_ ? renderView_->stage() : nullptr;
    if (!mouse || !stage || !dragAllowed_ || !autoRotate_) return;
    dragStartX_ = mouse->stageX;
    dragRotation_ = initialRotation_;
    // Movement and release are listened for on the stage and not on the view, so the drag goes on,
    // and is ended properly, when the pointer leaves the view.
    dragMove_.follow(*stage, Text(platform::MouseEvent::MOUSE_MOVE), weakly(&AvatarCreatorMediator::onDragMove));
    dragUp_.follow(*stage, Text(platform::MouseEvent::MOUSE_UP), weakly(&AvatarCreatorMediator::onDragEnd));
    setQualitySuggestion(false);
    // onDragMove only sets angles; it is the frame handler that draws them, so many movements
    // within one frame cost one rendering.
    registerFrameHandler();
}

void AvatarCreatorMediator::onDragMove(Event& event) {
    auto* mouse = dynamic_cast<platform::MouseEvent*>(&event);
    if (!mouse || !renderer_) return;
    // A pixel to the right turns the model a degree the other way.
    dragRotation_ = initialRotation_ - (mouse->stageX - dragStartX_);
    // The angle counts from the press, as initialRotation_ is left alone until the release:
    // pressed at 90 and now 20 pixels to the right gives 70.
    for (const auto& model : renderer_->daeMap()->values()) model->rotationY = dragRotation_;
}

void AvatarCreatorMediator::onDragEnd() {
    // Takes the reached angle over as the new starting point. After a click without movement this
    // is the old angle, since onMouseDown copied it to dragRotation_.
    initialRotation_ = dragRotation_;
    dragMove_.reset();
    dragUp_.reset();
    setQualitySuggestion(true);
    unregisterFrameHandler();
}

// --- saving

namespace {

// Null while the RPC manager's context is not available; getPermissionTicket then logs the lack
// and asks for nothing.
std::shared_ptr<IRPCManager::Stub> rpcManager() {
    auto context = Contexts::available(contexts::RPCManager);
    return context ? std::make_shared<IRPCManager::Stub>(context->as<IRPCManager>()) : nullptr;
}

// A repository folder as compared: without the "s3:" scheme and trailing slashes.
std::string folderOf(const Text& path) {
    // For example "s3:u/7/Avatars//" becomes "u/7/Avatars". A lone "/" is kept, and null gives an
    // empty string, which `within` does not accept as a folder.
    std::string p = path.isNull() ? std::string() : path.str();
    if (p.rfind("s3:", 0) == 0) p = p.substr(3);
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

// The slash in the comparison keeps names apart that only begin alike: "a/b/c" lies within "a/b",
// but "a/bc" does not. A folder counts as within itself.
bool within(const std::string& path, const std::string& folder) {
    return !folder.empty() && (path == folder || path.rfind(folder + "/", 0) == 0);
}

}  // namespace

// The first is the folder the ticket is asked for, the second the save's own folder below it. The
// wall-clock time in milliseconds names the latter, so saves made at different moments do not
// write over one another.
std::pair<Text, Text> AvatarCreatorMediator::saveFolders() const {
    const std::string user = PathBuilder::buildUserDir(signedOnProfileId()).str();
    const std::string stamp =
        std::to_string(static_cast<long long>(platform::EventLoop::current().clock().wallTimeMs()));
    if (dynamic_cast<const PetConfig*>(avatarConfig_.get()))
        return {Text(user + "/Pets"), Text(user + "/Pets/" + stamp)};
    bool exmobile = false;
    if (auto avatar = std::dynamic_pointer_cast<AvatarConfigImpl>(avatarConfig_)) {
        ProductTag tag;
        tag.setName(Text("exmobile"));
        auto type = std::make_shared<ProductTagType>();
        type->setName(Text("virtual"));
        tag.setType(type);
        exmobile = avatar->containsTag(tag);
        const std::string folder = user + "/Avatars";
        // With a user folder "u" and the stamp 1700, a look tagged exmobile goes to
        // "u/Avatars/1700" and another to "u/Avatars/Mobile/1700". The ticket's folder "u/Avatars"
        // covers both.
        return {Text(folder), Text(folder + (exmobile ? "" : "/Mobile") + "/" + stamp)};
    }
    return {Text(user + "/Avatars"), Text(user + "/Avatars/" + stamp)};
}

// Begins a save. It may have to wait, first for the animations and then for outstanding meshes;
// each time it returns and is called again from the start by a listener that drops itself first.
// The upload begins only after upload has been called as well.
void AvatarCreatorMediator::render(Text path) {
    if (!registered() || !renderer_) return;
    if (renderer_->initializeAnimationChangerIfNeeded(true) && !renderer_->animationHasLoaded()) {
        auto weak = weakSelf<AvatarCreatorMediator>();
        saveWait_ = renderer_->addEventListener(
            Text(AvatarRenderer::ANIMATION_HAS_LOADED_CHANGED),
            platform::weaklyGuarded(
                weak, [](AvatarCreatorMediator& m) { return m.renderer_ && m.renderer_->animationHasLoaded(); },
                [path](AvatarCreatorMediator* self) {
                    self->saveWait_ = Subscription();
                    self->render(path);
                }));
        return;
    }
    // The models must hold still while their files are rendered. autoRotate_ stays off, which also
    // keeps a drag from starting, until cancelRender sets it again.
    if (shopRotation_) onAutoRotateStop();
    autoRotate_ = false;
    uri_ = path;
    // A ticket from an earlier save must go before a new one is asked for, or initThreads could
    // start at once with the old one.
    permissionTicket_ = nullptr;
    // A save that waits for its meshes comes back here: it is tracked once, when it starts.
    if (!getPermissionTicket()) return;
    if (auto tracker = Contexts::available(contexts::FenloTracker))
        tracker->as<IFenloTracker>().track(Text("onAvatarCreated"));
}

// False means that this save has not started: it waits for meshes, or the object is no longer
// registered. True is given once the request stage is reached, even if there is no profile service
// and so no ticket will come.
bool AvatarCreatorMediator::getPermissionTicket() {
    const auto& map = renderer_->daeMap();
    if (map->hasPendingDae()) {
        auto weak = weakSelf<AvatarCreatorMediator>();
        saveWait_ = map->addEventListener(Text(Event::COMPLETE), whileRegistered([](AvatarCreatorMediator* self) {
                                              self->saveWait_ = Subscription();
                                              self->render(self->uri_);
                                          }));
        return false;
    }
    stopAnimation(false);
    dragAllowed_ = false;
    Text folder;
    // Without a path the save gets a folder of its own, and the ticket is asked for its parent
    // folder. A given path serves for both. This comes after the wait for meshes, so a repeated
    // call still sees the path as it was given.
    if (uri_.isNull() || uri_.empty()) {
        auto [ticketFolder, base] = saveFolders();
        folder = ticketFolder;
        uri_ = base;
    } else {
        folder = uri_;
    }
    if (!registered()) return false;
    auto rpc = rpcManager();
    auto profiles =
        rpc ? std::dynamic_pointer_cast<ProfileService>(rpc->getRemoteService(Text(ProfileService::NAME))) : nullptr;
    if (!profiles) {
        logger()->debug("remotePermissionTicketFault");
        return true;
    }
    // An answer counts only for the latest request. cancelRender raises the number too, so a
    // ticket that arrives after a cancelled save is dropped instead of starting it.
    const uint64_t run = ++saveRun_;
    auto weak = weakSelf<AvatarCreatorMediator>();
    profiles->getS3PermissionTicket(
        std::make_shared<Responder>(
            platform::weaklyGuarded(
                weak, [run](AvatarCreatorMediator& m) { return m.registered() && run == m.saveRun_; },
                &AvatarCreatorMediator::onTicket),
            [](const Value&) { logger()->debug("remotePermissionTicketFault"); }),
        folder);
    return true;
}

// The ticket may come bare or wrapped in a ResultEvent, and both are unpacked here. initThreads
// then decides by itself whether upload has been asked for yet.
void AvatarCreatorMediator::onTicket(const Value& answer) {
    Value data = answer;
    if (auto result = answer.as<platform::ResultEvent>()) data = result->result;
    auto ticket = data.as<PermissionTicket>();
    if (!ticket) {
        logger()->debug("remotePermissionTicketFault");
        return;
    }
    permissionTicket_ = ticket;
    initThreads();
}

// Records the wish first, so it does not matter whether the ticket is already here: if so the save
// starts now, otherwise onTicket starts it. While a collector exists a save is in hand, and the
// call does nothing.
void AvatarCreatorMediator::upload() {
    if (collector_) return;
    startUploadWhenTicketAvailable_ = true;
    if (permissionTicket_) initThreads();
}

void AvatarCreatorMediator::initThreads() {
    // The meeting point of upload and onTicket: whichever comes first stops here, and the second
    // goes on. The collector check keeps a later call from starting the save twice.
    if (!startUploadWhenTicketAvailable_ || !permissionTicket_ || collector_ || !renderer_ || !registered()) return;
    const bool avatar = !dynamic_cast<const PetConfig*>(avatarConfig_.get());
    const auto table = renderer_->animations();
    const auto rows = table ? table->rows() : std::vector<AnimationRow>{};
    // The upload thread has to know the number of files in advance, counted from the same rows the
    // render thread is to go through. It is made first because the render thread takes it as the
    // receiver of its pictures.
    auto uploadThread = std::make_shared<creatorAvatar::UploadThread>(
        uri_, creatorAvatar::RenderThread::fileCountOf(rows, avatar), permissionTicket_, facade());
    auto weak = weakSelf<AvatarCreatorMediator>();
    saveListeners_.push_back(
        uploadThread->addEventListener(Text(creatorAvatar::UploadThread::AVATAR_DATA_TRANSFER_PROGRESS),
                                       whileThere(&AvatarCreatorMediator::onSaveProgress)));
    saveListeners_.push_back(uploadThread->addEventListener(
        Text(creatorAvatar::UploadThread::UPLOAD_OPERATION_FAILED), whileThere([](AvatarCreatorMediator* me, Event& e) {
            auto* data = dynamic_cast<KalvoVMDataEvent*>(&e);
            me->onSaveFailed(data ? coerceText(data->data) : Text());
        })));
    auto renderThread =
        std::make_shared<creatorAvatar::RenderThread>(renderer_, table, uploadThread, avatar, renderView_);
    saveListeners_.push_back(
        renderThread->addEventListener(Text(creatorAvatar::RenderThread::AVATAR_CALCULATION_PROGRESS),
                                       whileThere(&AvatarCreatorMediator::onSaveProgress)));
    collector_ = std::make_shared<creatorAvatar::Collector>();
    collector_->addUploadThread(uploadThread);
    collector_->addRenderThread(renderThread);
    // The base uri is read from the collector, which cancelRender takes away; the guard therefore
    // asks for the collector and not just for a living object.
    saveListeners_.push_back(collector_->addEventListener(
        Text(creatorAvatar::Collector::ALL_THREADS_FINISHED),
        platform::weaklyGuarded(
            weak, [](AvatarCreatorMediator& m) { return m.collector_ != nullptr; },
            [](AvatarCreatorMediator* me) {
                me->dragAllowed_ = true;
                me->dispatchEvent(std::make_shared<KalvoVMDataEvent>(
                    Text(UPLOAD_COMPLETE), Value(me->collector_->uploadThread()->baseUri()), true));
            })));
    saveListeners_.push_back(collector_->addEventListener(
        Text(creatorAvatar::Collector::RENDER_THREAD_COMPLETE),
        platform::weaklyGuarded(
            weak, [](AvatarCreatorMediator& m) { return m.collector_ != nullptr; },
            [](AvatarCreatorMediator* me) {
                me->dispatchEvent(std::make_shared<KalvoVMDataEvent>(
                    Text(RENDERING_COMPLETE), Value(me->collector_->uploadThread()->baseUri()), true));
            })));
    // A look whose parts did not all arrive is no look to store.
    const bool meshFailed = wearsFailedMesh();
    // The refusal goes through the upload thread, because its failure listener above leads to
    // onSaveFailed; that is why the threads and listeners are set up before the check. The render
    // thread is not started. If several things are missing, the mesh is named before the
    // animations, and these before a texture.
    if (meshFailed || animationFailed_ || !materialsNotLoaded_.empty()) {
        uploadThread->uploadOperationFailed(Text(meshFailed         ? "a mesh of the look could not be loaded"
                                                 : animationFailed_ ? "the animations could not be loaded"
                                                                    : "a texture of the look could not be loaded"));
        return;
    }
    // Comes last, when all listeners are attached, so that no progress or end of the work is
    // missed.
    renderThread->start();
}

// Adds the two kinds of work into one figure: 10 of 40 files uploaded and 20 of 40 steps rendered
// are reported as 30 of 80. The conversion to uint64_t makes the sum in the wide type.
void AvatarCreatorMediator::onSaveProgress() {
    if (!collector_ || !collector_->uploadThread() || !collector_->renderThread()) return;
    const auto& up = *collector_->uploadThread();
    const auto& rt = *collector_->renderThread();
    dispatchEvent(std::make_shared<ProgressEvent>(Text(RENDER_PROGRESS),
                                                  uint64_t(up.totalUploadedTasks()) + rt.totalAnimationStepsDone(),
                                                  uint64_t(up.totalUploadTasks()) + rt.totalAnimationStepsTodo()));
}

// Stops the rendering and tells both the listeners and the user. The collector is left in place,
// so upload does nothing until cancelRender has cleared the failed save.
void AvatarCreatorMediator::onSaveFailed(const Text& message) {
    if (renderer_) renderer_->stopRendering();
    dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(UPLOAD_OPERATION_FAILED), Value(message)));
    if (auto errors = Contexts::available(contexts::ErrorManager)) {
        errors->as<IErrorManager>().showErrorText(ErrorLevel::WARNING, texts::alert::avatarRenderFailed());
    }
}

// Decides whether cancelRender may delete a folder. It has to lie within the folder of the ticket,
// must not be one that holds all saves, and must not contain the look now in use. Without a ticket
// the answer is no.
bool AvatarCreatorMediator::deletableFolder(const Text& path) const {
    if (!permissionTicket_) return false;
    const std::string folder = folderOf(path);
    const std::string ticketFolder = folderOf(permissionTicket_->path());
    // The comparison goes by text alone, so a path with ".." is refused outright: "a/b/../c" would
    // seem to lie within "a/b" though it leads out of it.
    if (folder.empty() || folder.find("..") != std::string::npos || !within(folder, ticketFolder)) return false;
    // The folders that hold every save of the user are never a save's own.
    const std::string user = PathBuilder::buildUserDir(signedOnProfileId()).str();
    for (const std::string& root : {user, user + "/Avatars", user + "/Avatars/Mobile", user + "/Pets"})
        if (folder == root) return false;
    Text base;
    if (auto a = dynamic_cast<const AvatarConfig*>(avatarConfig_.get())) base = a->avatarBaseUri();
    if (auto p = dynamic_cast<const PetConfig*>(avatarConfig_.get())) base = p->avatarBaseUri();
    // Asked from the live look's side: with the look at "u/Avatars/5", both that folder and
    // "u/Avatars" are refused, while "u/Avatars/6" may go. A configuration without a base uri has
    // no folder in use.
    const std::string baseFolder = folderOf(base);
    // Neither the live look's folder nor one that holds it.
    return baseFolder.empty() || !within(baseFolder, folder);
}

void AvatarCreatorMediator::setSpecialDanceMove(std::shared_ptr<DanceMove> move) {
    if (renderer_) renderer_->setSpecialDanceMove(std::move(move));
}

// Ends a save at any stage, waiting, running, failed or finished, and puts the view back to trying
// on. A ticket still under way is disowned by raising saveRun_, and a wait for meshes or
// animations by dropping saveWait_.
void AvatarCreatorMediator::cancelRender(bool deleteStoredFiles) {
    autoRotate_ = true;
    startUploadWhenTicketAvailable_ = false;
    ++saveRun_;
    saveWait_ = Subscription();
    // Has to come before the ticket and the path are cleared below, since the deletion needs both.
    // Its outcome is only logged, and the rest of the reset does not wait for it.
    if (deleteStoredFiles && permissionTicket_ && !uri_.isNull() && !uri_.empty()) {
        if (!deletableFolder(uri_)) {
            logger()->debug("the folder " + uri_.str() + " is not deleted: it is outside the save or in use");
        } else if (auto storage = remoteService<S3Service>(S3Service::NAME)) {
            auto paths = std::make_shared<ArrayCollection>();
            paths->addItem(Value(uri_));
            storage->delete_(
                std::make_shared<Responder>([](const Value&) {},
                                            [](const Value& fault) {
                                                Text message;
                                                if (auto e = fault.as<platform::FaultEvent>(); e && e->fault)
                                                    message = e->fault->faultString;
                                                logger()->debug("DELETE OF UPLOADED FILES FAILED " + text(message));
                                            }),
                permissionTicket_, paths);
        }
    }
    // The listeners go before the collector is disposed, so that winding up the threads is not
    // reported as progress, an end or a failure. With the collector gone, upload can start a new
    // save.
    saveListeners_.clear();
    if (collector_) collector_->dispose();
    collector_ = nullptr;
    permissionTicket_ = nullptr;
    if (renderer_) renderer_->stopRendering();
    // Puts back the scale set in initialize and the front angle, so that the preview and the
    // models loaded later begin from the usual view again.
    if (camera_) camera_->orthographicScale = kOrthographicScale;
    initialRotation_ = AvatarRenderer::kFrontRotation;
    dragAllowed_ = true;
    uri_ = Text();
    if (renderer_) renderScene(2);
}

}  // namespace kalvo
