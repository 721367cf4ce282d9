/*
 * Builds and draws an avatar from a render configuration. setAvatarConfig waits until the
 * component and mesh of its items can be read, refreshConfig then chooses textures and meshes for
 * each component type, and finalMerge paints the textures onto one main texture. Models and
 * textures arrive in any order, and their load handlers lead to finalMerge, which starts the
 * rendering once nothing is pending. The first rendering also registers a frame handler that draws
 * once more. initialize must run before any of this, and the callbacks hold the mediator weakly.
 */
#include "creatorAvatar/view/AvatarCreatorMediator.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "core/context/Contexts.h"
#include "core/events/KalvoVMEvent.h"
#include "core/loader/LoaderSettings.h"
#include "core/logging/ErrorLevel.h"
#include "core/logging/LogUtil.h"
#include "core/logging/ServerLog.h"
#include "core/mapping/Mapping.h"
#include "core/mvc/IContextFacade.h"
#include "core/or/ResourceRefImpl.h"
#include "core/queue/Queue.h"
#include "core/user/UserHost.h"
#include "creatorAvatar/threeDee/DAELoadedEvent.h"
#include "creatorAvatar/view/AvatarPlayAnimationEvent.h"
#include "domain/catalogue/AppearanceRules.h"
#include "domain/catalogue/AvatarConfigImpl.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/support/WireEventSource.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Error.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Responder.h"
#include "uikit/Preloader.h"

namespace kalvo {

using platform::Event;

const ClassInfo& AvatarPlayAnimationEvent::classInfoStatic() {
    static const ClassInfo info({.qualifiedName = "com.kalvo.module.avatarCreator.view::AvatarPlayAnimationEvent",
                                 .base = &Event::classInfoStatic()});
    return info;
}

const ClassInfo& AvatarCreatorProxy::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "com.kalvo.module.avatarCreator.view::AvatarCreatorProxy",
         .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<AvatarCreatorProxy>()); }});
    return info;
}

const ClassInfo& AvatarCreatorMediator::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "com.kalvo.module.avatarCreator.view::AvatarCreatorMediator",
         .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<AvatarCreatorMediator>()); }});
    return info;
}

namespace {

const std::shared_ptr<IKalvoLogger>& logger() {
    static const auto log = LogUtil::getLogger("com.kalvo.module.avatarCreator.view::AvatarCreatorMediator");
    return log;
}

std::string text(const Text& t) {
    return t.isNull() ? "null" : t.str();
}

std::shared_ptr<ILineItem> lineItemOf(const Value& v) {
    return std::dynamic_pointer_cast<ILineItem>(v.asObject());
}

// The component of an item's product, or null; throws ItemPendingError while it loads.
std::shared_ptr<AvatarComponent> componentOf(const std::shared_ptr<ILineItem>& item) {
    if (!item || !item->product() || !item->product()->productImpl()) return nullptr;
    return AppearanceRules::referencedObject(*item->product()->productImpl()).as<AvatarComponent>();
}

std::shared_ptr<AvatarMesh> meshOf(const std::shared_ptr<AvatarComponent>& component) {
    if (!component || !component->mesh()) return nullptr;
    return AppearanceRules::referencedObject(*component->mesh()).as<AvatarMesh>();
}

// A component read without waiting: null while it loads.
std::shared_ptr<AvatarComponent> componentNow(const std::shared_ptr<ILineItem>& item) {
    try {
        return componentOf(item);
    } catch (ItemPendingError&) {
        return nullptr;
    }
}
std::shared_ptr<AvatarMesh> meshNow(const std::shared_ptr<AvatarComponent>& component) {
    try {
        return meshOf(component);
    } catch (ItemPendingError&) {
        return nullptr;
    }
}

std::string lowerName(const Text& t) {
    std::string s = t.isNull() ? std::string() : t.str();
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// A mesh that names an action changes animations and is not shown itself: loadTexture skips its
// item, and onDaeLoaded passes its model to the animation changer and does not add it to the
// scene.
bool servesAnimation(const std::shared_ptr<AvatarMesh>& mesh) {
    return mesh && mesh->useAction() != nullptr;
}

// The key of loadedTextures_: the file's uri, or its public address when the uri is empty.
// loadTexture and finalMerge must both build it here, or the merge would not find the loaded
// picture.
std::string textureKeyOf(const AvatarTexture& texture) {
    if (!texture.file()) return {};
    return texture.file()->uri().empty() ? texture.file()->publicUrl().str() : texture.file()->uri().str();
}

// Gives an empty string when the version is unknown, so the report simply lacks that line.
std::string runtimeVersionLine() {
    const Text version = Mapping::getInstance().runtimeVersion;
    if (version.isNull() || version.empty() || version == "unset") return {};
    return "\nair version: " + version.str();
}

}  // namespace

AvatarCreatorMediator::AvatarCreatorMediator(bool shopCamera) : shopCamera_(shopCamera) {}

AvatarCreatorMediator::~AvatarCreatorMediator() {
    // Without a renderer, initialize has not run and there is nothing to take down.
    if (!disposed_ && renderer_) dispose();
}

// The set-up is not done in the constructor because weak_from_this, used for the callbacks below,
// gives an empty pointer until a shared pointer owns the mediator. Clearing disposed_ lets a
// mediator be initialized again after dispose.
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
    // 100 and 185 are half of the background's 200 by 370.
    viewport_->containerSprite()->setY(185);
    renderBackground_->addChild(viewport_->containerSprite());
    camera_ = std::make_shared<platform::threed::Camera>();
    camera_->position = {0, shopCamera_ ? kShopCameraHeight : 0, -5000};
    camera_->orthographicScale = kOrthographicScale;

    renderer_ = std::make_shared<AvatarRenderer>(viewport_, camera_, renderView_);
    std::weak_ptr<Object> weak = weak_from_this();
    // Wraps a member function as an event handler that runs only while the mediator lives. A
    // strong pointer here would form a cycle, since the mediator owns the renderer and the
    // renderer's listeners would own the mediator.
    auto on = [weak](void (AvatarCreatorMediator::*step)(Event&)) {
        return [weak, step](Event& e) {
            if (auto self = std::static_pointer_cast<AvatarCreatorMediator>(weak.lock())) ((*self).*step)(e);
        };
    };
    rendererListeners_.push_back(renderer_->daeMap()->addEventListener(Text(DAELoadedEvent::DAE_LOADED),
                                                                       on(&AvatarCreatorMediator::onDaeLoaded)));
    rendererListeners_.push_back(renderer_->daeMap()->addEventListener(
        Text(DaeMap::REMOVE_FROM_ANIMATION), on(&AvatarCreatorMediator::onRemoveFromAnimation)));
    // This draws directly and not through prepareRendering, so a rendering the renderer asks for
    // neither sends the completion event nor hides the preloader.
    rendererListeners_.push_back(renderer_->addEventListener(Text(AvatarRenderer::RENDER_SCENE), [weak](Event&) {
        if (auto self = std::static_pointer_cast<AvatarCreatorMediator>(weak.lock())) self->renderScene(1);
    }));

    appearanceForeground_ = std::make_shared<platform::UIComponent>();
    appearanceBackground_ = std::make_shared<platform::UIComponent>();
    for (const auto& layer : {appearanceForeground_, appearanceBackground_}) {
        layer->setActualSize(100, 400);
        layer->move(200, 70);
    }
}

void AvatarCreatorMediator::dispose() {
    if (disposed_) return;
    // Set before the teardown, so a dispose reached again from one of the steps below returns at
    // once.
    disposed_ = true;
    if (renderView_ && preloader_ && preloader_->parent()) renderView_->removeChild(preloader_);
    // The listeners go before the loaders are disposed, so no loader event can start a merge over
    // half-cleared textures. The renderer's listeners are dropped before its own dispose for the
    // same reason.
    textureListeners_.clear();
    for (auto& [key, loader] : loadedTextures_) loader->dispose();
    loadedTextures_.clear();
    sizeWatch_.clear();
    zOrderedTextures_.clear();
    renderView_ = nullptr;
    unregisterFrameHandler();
    rendererListeners_.clear();
    if (renderer_) renderer_->dispose();
    // finalMerge, renderScene and onEnterFrame test this pointer, so a call that comes late does
    // nothing.
    renderer_ = nullptr;
    if (viewport_) viewport_->clear();
    viewport_ = nullptr;
    camera_ = nullptr;
    setQualitySuggestion(true);
}

// --- events of the view itself

Subscription AvatarCreatorMediator::addEventListener(Text type, platform::EventHandler handler) {
    // The dispatcher is made in initialize, so listeners can be added only after it. A second
    // initialize makes a new dispatcher, and listeners of the old one have to be added again.
    return dispatcher_->addEventListener(std::move(type), std::move(handler));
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

void AvatarCreatorMediator::fire(const char* type, bool bubbles) {
    if (dispatcher_) dispatcher_->dispatchEvent(std::make_shared<Event>(Text(type), bubbles));
}

void AvatarCreatorMediator::setPreloader(bool shown) {
    if (preloader_) preloader_->setVisible(shown);
}

void AvatarCreatorMediator::setLoaderDispatchRendering() {
    fire(IS_RENDERING, true);
    setPreloader(true);
}

void AvatarCreatorMediator::cancelLoaderDispatchRendering() {
    fire(IS_RENDERING_COMPLETE, true);
    setPreloader(false);
}

// The completion event goes out before the scene is drawn, so its listeners run while the view
// port still holds the previous rendering.
void AvatarCreatorMediator::prepareRendering() {
    fire(IS_RENDERING_COMPLETE, true);
    setPreloader(false);
    renderScene();
}

void AvatarCreatorMediator::prepareRenderingAndResetFrame() {
    if (!renderer_) return;
    // The models are set to the start frame of the stop snippet. Without an animation table or a
    // row of that name, frame 0 is used.
    int frame = 0;
    if (const auto& table = renderer_->animations())
        if (const AnimationRow row = table->row(playAnimationSnippetStop_.view())) frame = row.startframe();
    renderer_->setChannelToFrame(frame);
    prepareRendering();
}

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
    // While firstRender_ is set, a rendering makes sure that a frame handler is waiting.
    // onEnterFrame clears the flag and draws again, this time without registering.
    if (firstRender_) registerFrameHandler();
}

void AvatarCreatorMediator::registerFrameHandler() {
    // An active handler is kept, so repeated renderings do not stack up handlers. The facade is
    // used only while the mediator is registered.
    if (frameHandler_.active() || !registered()) return;
    std::weak_ptr<Object> weak = weak_from_this();
    frameHandler_ = facade()->registerEnterFrameHandler([weak] {
        if (auto self = std::static_pointer_cast<AvatarCreatorMediator>(weak.lock())) self->onEnterFrame();
    });
}

void AvatarCreatorMediator::unregisterFrameHandler() {
    frameHandler_ = Subscription();
}

void AvatarCreatorMediator::onEnterFrame() {
    if (!renderer_) return;
    const auto& map = renderer_->daeMap();
    // The frame is held back only when all three are true: a model is pending, a texture is not
    // ready and the refresh has not finished. Once refreshFinished_ is set, frames are drawn even
    // while models still load.
    if (map->hasPendingDae() && hasUninitialzedTextures() && !refreshFinished_) return;
    if (firstRender_) {
        // The flag must be cleared before prepareRendering below, because renderScene would
        // otherwise register the handler again and the first rendering would repeat on each frame.
        unregisterFrameHandler();
        firstRender_ = false;
    }
    if (shopRotation_)
        for (const auto& model : map->values()) {
            model->rotationY += shopAutoRotationValue_;
            // The angle is remembered for models that finish loading later. With a step of 2,
            // models at 30 turn to 32, and onDaeLoaded gives a model that arrives then 32 as well,
            // so the parts of the avatar stay aligned.
            initialRotation_ = model->rotationY;
        }
    prepareRendering();
}

void AvatarCreatorMediator::setQualitySuggestion(bool shown) {
    // A missing manager is passed over and a failure is only logged. dispose ends with this call
    // and the destructor can run dispose, where an escaping exception would end the program.
    if (auto gui = Contexts::available("com.kalvo::GuiManager")) {
        try {
            gui->as<IQualityController>().setShowSuggestionWindow(shown);
        } catch (const std::exception& e) {
            logger()->debug(std::string("quality controller not reached: ") + e.what());
        }
    }
}

// --- the configuration

void AvatarCreatorMediator::setAvatarConfig(std::shared_ptr<IRenderConfig> config) {
    if (!config || !registered()) return;
    // Each call takes a new number, so only the latest configuration gets built. If call 4 waits
    // for items and call 5 follows, the answers for 4 find configRun_ at 5 and stop.
    const uint64_t run = ++configRun_;
    const Text type = AppearanceRules::enumText(config->type());
    // A TYPE1 configuration loads nothing on this path: loaded models and textures are dropped and
    // completion is announced. When texture failures are on record, it takes the full path below.
    if (type == "TYPE1" && materialsNotLoaded_.empty()) {
        avatarConfig_ = config;
        if (renderer_) renderer_->setRenderConfig(config);
        reportToShop();
        resetForType1();
        fire(CONFIG_DONE);
        return;
    }
    materialsNotLoaded_.clear();
    firstRender_ = true;
    // Keeps finalMerge from drawing until refreshConfig has gone through all component types, even
    // if some loads finish early.
    refreshFinished_ = false;
    setPreloader(true);
    fire(IS_RENDERING, true);

    // Every item's component and mesh must be at hand before anything is built.
    auto pendingCount = std::make_shared<int>(0);
    std::weak_ptr<Object> weak = weak_from_this();
    auto probe = [&](const std::shared_ptr<ArrayCollection>& list) {
        if (!list) return;
        for (const Value& v : list->items()) {
            try {
                // The result is not used; the call is made for the ItemPendingError it throws. An
                // item can be pending twice, first for its component and, after the restart, for
                // the mesh that the component names.
                meshOf(componentOf(lineItemOf(v)));
            } catch (ItemPendingError& pending) {
                // One count per pending item, shared because the responders run after this
                // function has returned. With three pending items, the third answer brings it to 0
                // and starts setAvatarConfig again.
                ++*pendingCount;
                pending.addResponder(makeResponder(
                    [weak, config, run, pendingCount](const Value&) {
                        auto self = std::static_pointer_cast<AvatarCreatorMediator>(weak.lock());
                        // The decrement stands first so that each answer is counted, whatever the
                        // other conditions say.
                        if (--*pendingCount > 0 || !self || !self->registered() || self->configRun_ != run) return;
                        self->setAvatarConfig(config);
                    },
                    [](const Value&) { logger()->debug("\n\tpendingConfigFault"); }));
            } catch (const std::exception&) {
                // Other faults are left to the build, which skips what it cannot read.
            }
        }
    };
    std::vector<std::shared_ptr<AvatarComponentType>> types;
    if (auto list = config->getComponentTypes())
        for (const Value& v : list->items())
            if (auto t = v.as<AvatarComponentType>()) types.push_back(t);
    for (const auto& t : types) probe(config->getDefaultComponentByType(t));
    for (const auto& t : types) probe(config->getComponentByType(t));
    // Until the last answer arrives, avatarConfig_, the loaded models and the texture order still
    // belong to the previous configuration.
    if (*pendingCount > 0) return;

    const auto& map = renderer_->daeMap();
    if (map->hasPendingDae()) map->disposeLoadingDAE();
    renderer_->setRenderConfig(config);
    avatarConfig_ = config;
    componentTypes_ = types;
    reportToShop();
    fire(CONFIG_DONE);
    // The texture order is emptied here and the old models go two steps later, both before
    // refreshConfig, which skips a depth that already has a texture and a mesh that is already in
    // the map. Pictures in loadedTextures_ stay and are used again when the new configuration
    // names the same file.
    zOrderedTextures_.clear();
    config->setUpCut();
    removeAllLineItems();
    watchSizes();
    refreshConfig();
}

void AvatarCreatorMediator::reportToShop() {
    if (!isShopPreview_ || !std::dynamic_pointer_cast<AvatarConfig>(avatarConfig_)) return;
    if (auto shop = Contexts::available("com.kalvo::AvatarShop"))
        shop->as<IAvatarConfigUpdater>().updateAvatarConfigIfChanged(avatarConfig_);
}

void AvatarCreatorMediator::resetForType1() {
    renderer_->daeMap()->disposeLoadingDAE();
    textureListeners_.clear();
    for (auto& [key, loader] : loadedTextures_) loader->dispose();
    loadedTextures_.clear();
    zOrderedTextures_.clear();
    removeAllLineItems();
    fire(IS_RENDERING_COMPLETE, true);
}

void AvatarCreatorMediator::removeAllLineItems() {
    // Only models that have finished loading are meant here; setAvatarConfig and resetForType1
    // drop the pending ones beforehand.
    if (renderer_) renderer_->daeMap()->disposeLoadedDAE();
}

void AvatarCreatorMediator::watchSizes() {
    // The watch on the previous configuration ends first, so its later size changes cannot refresh
    // the new one. A configuration that is no WireEventSource is not watched.
    sizeWatch_.clear();
    auto* source = dynamic_cast<WireEventSource*>(avatarConfig_.get());
    if (!source) return;
    std::weak_ptr<Object> weak = weak_from_this();
    sizeWatch_.push_back(
        source->addEventListener(Text(platform::PropertyChangeEvent::PROPERTY_CHANGE), [weak](Event& e) {
            auto* change = dynamic_cast<platform::PropertyChangeEvent*>(&e);
            // Only these two properties lead to a refresh. The old value goes along because
            // refreshAfterConfigSet needs it to work out which mesh was in use before the change.
            if (!change || (change->property() != "size" && change->property() != "chestSize")) return;
            auto self = std::static_pointer_cast<AvatarCreatorMediator>(weak.lock());
            if (self && self->registered()) self->refreshConfig(change->oldValue(), change->property());
        }));
}

// An empty property means a fresh build, in which each chosen mesh not yet in the map is loaded.
// With a property, only meshes that the change affects are loaded again.
void AvatarCreatorMediator::refreshConfig(const Value& oldValue, const Text& property) {
    if (!avatarConfig_) return;
    for (const auto& t : componentTypes_) {
        auto owned = avatarConfig_->getComponentByType(t);
        auto defaults = avatarConfig_->getDefaultComponentByType(t);
        if (owned && defaults) refreshAfterConfigSet(owned, defaults, oldValue, property);
    }
    // Must be set before finalMerge, which does not render without it.
    refreshFinished_ = true;
    // A configuration whose slots started no load is complete now.
    finalMerge();
}

bool AvatarCreatorMediator::texturePresent(int z) const {
    return std::any_of(zOrderedTextures_.begin(), zOrderedTextures_.end(), [z](const auto& t) { return t->z() == z; });
}

// Keeps one texture per depth, in ascending order, which is the order finalMerge paints in, so a
// higher depth covers a lower one. Adding depth 20 to 10 and 30 gives 10, 20, 30; adding another
// 20 replaces the first.
void AvatarCreatorMediator::addTexture(const std::shared_ptr<AvatarTexture>& texture) {
    removeTexturesAt(texture->z());
    auto at = std::upper_bound(zOrderedTextures_.begin(), zOrderedTextures_.end(), texture->z(),
                               [](int z, const auto& t) { return z < t->z(); });
    zOrderedTextures_.insert(at, texture);
}

void AvatarCreatorMediator::removeTexturesAt(int z) {
    std::erase_if(zOrderedTextures_, [z](const auto& t) { return t->z() == z; });
}

// Handles one component type in two passes: first a texture for each depth, then the meshes. Both
// work on byDepth, which holds one item per depth and runs from the lowest to the highest.
void AvatarCreatorMediator::refreshAfterConfigSet(const std::shared_ptr<ArrayCollection>& owned,
                                                  const std::shared_ptr<ArrayCollection>& defaults,
                                                  const Value& oldValue, const Text& property) {
    // Items by depth: owned items win over defaults of the same depth.
    std::map<int, Entered> byDepth;
    auto enter = [&](const Value& v) {
        auto item = lineItemOf(v);
        auto component = componentNow(item);
        // An item that is still loading or has no texture has no depth to be sorted by and is left
        // out.
        if (!component || !component->texture()) return false;
        const int z = component->texture()->z();
        byDepth[z] = Entered{z, item, component};
        return true;
    };
    if (defaults->length() > 0) {
        for (const Value& d : defaults->items()) {
            if (!enter(d)) continue;
            // The owned items are entered again after each default, because a default of the same
            // depth has just overwritten them. With defaults at 10 and 20 and an owned item at 20,
            // the map ends with the default at 10 and the owned item at 20.
            for (const Value& o : owned->items()) enter(o);
        }
    } else {
        for (const Value& o : owned->items()) enter(o);
    }
    for (const auto& [z, e] : byDepth) {
        // A depth taken by an earlier component type, or filled before a size change, keeps its
        // texture and starts no load.
        if (texturePresent(z)) continue;
        addTexture(e.component->texture());
        loadTexture(e.item);
    }

    // The slot's mesh: its top item that loads no mesh of its own, and own-mesh items above it.
    std::vector<const Entered*> chosen;
    // This pointer and those in chosen point into byDepth, which must not change from here on.
    const Entered* base = nullptr;
    // The map ascends, so the last match is the highest. Take depths 10 and 20 without a mesh of
    // their own and 30 with one: base is 20, and the meshes of 20 and 30 are chosen while 10 gives
    // only its texture.
    for (const auto& [z, e] : byDepth)
        if (!avatarConfig_->checkLoadMeshAllowed(e.component)) base = &e;
    for (const auto& [z, e] : byDepth) {
        // Items of negative depth get no mesh, and finalMerge leaves out their textures as well.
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
            // A missing address costs only this item its mesh; the report goes out and the loop
            // moves on to the next one.
            reportMissingMesh(key, e->component);
            continue;
        }
        if (map->has(uri)) return;  // the slot's other chosen items stay as they are
        // On a fresh build there is no earlier model to replace, so the last argument is a null
        // text.
        if (property.empty()) {
            startMeshLoad(e->component, key, uri, Text());
            continue;
        }
        const Text before = avatarConfig_->getMeshKeyAfterUpdate(mesh, oldValue, property);
        if (before.isNull() || before.empty()) {
            const std::string message =
                "null\n cannot be dereferenced against mesresources from \n" +
                (e->component->mesh() ? text(e->component->mesh()->uri()) : std::string("null"));
            if (auto errors = Contexts::available("com.kalvo::ErrorManager"))
                errors->as<IErrorManager>().showErrorText(ErrorLevel::DEBUG, Text(message));
            continue;
        }
        // When the old value leads to the same mesh, the change does not concern this item and
        // nothing is loaded. Otherwise the earlier one is passed on as the mesh that the new load
        // replaces.
        if (before == uri) continue;
        startMeshLoad(e->component, key, uri, before);
    }
}

void AvatarCreatorMediator::startMeshLoad(const std::shared_ptr<AvatarComponent>& component, const Text& key,
                                          const Text& uri, const Text& replaces) {
    setPreloader(true);
    fire(IS_RENDERING, true);
    // The loader enters the map as soon as it is made, so the check for the uri in
    // refreshAfterConfigSet also stops a second load while the first is still running.
    renderer_->daeMap()->set(uri, DaeLoader::make(component, key, replaces, renderer_->useBuiltinAnimations()));
}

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
    // No textures at all counts as not ready, so finalMerge does not start a rendering before a
    // first texture has been requested and initialized.
    if (loadedTextures_.empty()) return true;
    return std::any_of(loadedTextures_.begin(), loadedTextures_.end(),
                       [](const auto& entry) { return !entry.second->initialized; });
}

void AvatarCreatorMediator::loadTexture(const std::shared_ptr<ILineItem>& item) {
    auto component = componentNow(item);
    if (!component || !component->texture() || servesAnimation(meshNow(component))) return;
    const std::string key = textureKeyOf(*component->texture());
    if (loadedTextures_.count(key)) {
        // The file is already loaded or on its way, so only a merge is needed. While a model is
        // pending even that can wait, since onDaeLoaded merges when the model arrives.
        if (!renderer_->daeMap()->hasPendingDae()) finalMerge();
        return;
    }
    auto loader = std::make_shared<BitmapFileLoader>();
    // Entered before the load starts, so hasUninitialzedTextures counts it from now on and another
    // item with the same file does not load it twice.
    loadedTextures_[key] = loader;
    std::weak_ptr<Object> weak = weak_from_this();
    auto& listeners = textureListeners_[key];
    // This listener must stay the first of the three, because onTextureLoaded shortens the list to
    // its first entry.
    listeners.push_back(loader->addEventListener(Text(BitmapFileLoader::MERGE_TEXTURES), [weak](Event&) {
        auto self = std::static_pointer_cast<AvatarCreatorMediator>(weak.lock());
        if (self && self->registered()) self->finalMerge();
    }));
    listeners.push_back(loader->addEventListener(Text(BitmapFileLoadEvent::BFM_LOADED), [weak, key](Event& e) {
        if (auto self = std::static_pointer_cast<AvatarCreatorMediator>(weak.lock())) self->onTextureLoaded(key, e);
    }));
    listeners.push_back(loader->addEventListener(Text(BitmapFileLoadEvent::BFM_LOAD_ERROR), [weak, key](Event& e) {
        if (auto self = std::static_pointer_cast<AvatarCreatorMediator>(weak.lock())) self->onTextureError(key, e);
    }));
    std::shared_ptr<IQueue> queue = facade() ? std::static_pointer_cast<IQueue>(facade()->loadingQueue()) : nullptr;
    // Without a facade, or when the facade has no loading queue, the shared queue of the loader
    // settings is used.
    if (!queue) queue = LoaderSettings::get().sharedQueue();
    loader->load(item, queue);
}

void AvatarCreatorMediator::onTextureLoaded(const std::string& key, Event& event) {
    // Only the colour listener stays.
    auto it = textureListeners_.find(key);
    // The load and error listeners have done their work. The test for exactly three entries makes
    // the cut happen only once per load.
    if (it != textureListeners_.end() && it->second.size() == 3) it->second.resize(1);
    if (!registered() || !avatarConfig_ || AppearanceRules::enumText(avatarConfig_->type()) == "TYPE1") return;
    auto& loaded = static_cast<BitmapFileLoadEvent&>(event);
    // A texture marked as separate goes to the renderer under its file's uri and is not painted
    // into the main texture; finalMerge skips it by the same mark.
    if (loaded.avatarComponent && loaded.avatarComponent->texture() &&
        loaded.avatarComponent->texture()->useSeperate() && loaded.bfm)
        renderer_->separateTextures()[text(loaded.avatarComponent->texture()->file()->uri())] = loaded.bfm->bitmap;
    finalMerge();
}

void AvatarCreatorMediator::onTextureError(const std::string&, Event& event) {
    if (!registered()) return;
    auto& failed = static_cast<BitmapFileLoadEvent&>(event);
    // The list is read by the next setAvatarConfig, where an entry sends a TYPE1 configuration
    // down the full path, and is emptied there.
    materialsNotLoaded_.push_back(text(failed.uri));
}

void AvatarCreatorMediator::finalMerge() {
    if (!renderer_) return;
    const auto& main = renderer_->mainTexture();
    // Cleared to fully transparent first, so nothing remains of a texture that has left the list
    // since the last merge.
    main->fillRect(main->rect(), 0x00FFFFFF);
    for (const auto& texture : zOrderedTextures_) {
        if (texture->z() < 0 || texture->useSeperate()) continue;
        auto it = loadedTextures_.find(textureKeyOf(*texture));
        if (it == loadedTextures_.end() || !it->second->initialized || !it->second->bfm || !it->second->bfm->bitmap)
            continue;
        const auto& picture = it->second->bfm->bitmap;
        // Copied with alpha blending in ascending depth: the picture at 20 covers the one at 10
        // only where it is not transparent.
        main->copyPixels(*picture, picture->rect(), {0, 0}, true);
    }
    main->touch();
    // Applied on each merge, also while loads are still running, so models that are already there
    // carry the textures merged so far.
    renderer_->applyTextureToDAE();
    // With two models and three textures to come, each arrival merges, but only the last one finds
    // nothing pending and renders. refreshFinished_ covers loads that end while refreshConfig is
    // still going through the component types.
    if (!renderer_->daeMap()->hasPendingDae() && !hasUninitialzedTextures() && refreshFinished_)
        prepareRenderingAndResetFrame();
}

// --- models

void AvatarCreatorMediator::onDaeLoaded(Event& event) {
    if (!registered()) return;
    auto& loaded = static_cast<DAELoadedEvent&>(event);
    const auto& model = loaded.dae;
    if (!model) return;
    auto mesh = meshNow(model->avatarComponent);
    if (servesAnimation(mesh)) {
        // The changer has to exist before its pointer is read on the next step.
        renderer_->initializeAnimationChangerIfNeeded(false);
        if (const auto& changer = renderer_->animationChanger())
            changer->mergeExtraAnimation(*model, lowerName(AppearanceRules::enumText(mesh->useAction())));
        // The merged animation concerns the whole avatar, so it is applied to each model in the
        // map and not just to the one that arrived.
        for (const auto& m : renderer_->daeMap()->values()) renderer_->applyAnimationIfNeeded(m, avatarConfig_);
    } else {
        // Takes the angle the other models have reached, so a part that loads late does not face
        // another way.
        model->rotationY = initialRotation_;
        renderer_->applyAnimationIfNeeded(model, avatarConfig_);
        renderer_->daeHolder()->addChild(model);
    }
    finalMerge();
}

void AvatarCreatorMediator::onRemoveFromAnimation(Event& event) {
    if (!registered()) return;
    auto* data = dynamic_cast<KalvoVMDataEvent*>(&event);
    auto component = data ? data->data.as<AvatarComponent>() : nullptr;
    auto mesh = meshNow(component);
    // Also ends here when the component is missing or its mesh is still loading, since meshNow
    // then gives null.
    if (!servesAnimation(mesh)) return;
    // The name is put in lower case just as for the merge in onDaeLoaded; the two must match for
    // the right animation to be reverted.
    if (const auto& changer = renderer_->animationChanger())
        changer->revertAnimationByName(lowerName(AppearanceRules::enumText(mesh->useAction())));
    // The remaining models still play the animation that has just been reverted, so it is applied
    // afresh to each of them.
    for (const auto& m : renderer_->daeMap()->values()) renderer_->applyAnimationIfNeeded(m, avatarConfig_);
}

// --- try-on and preview

void AvatarCreatorMediator::addLineItem(std::shared_ptr<ILineItem>) {}
void AvatarCreatorMediator::removeLineItem(int32_t, std::shared_ptr<IProduct>) {}
void AvatarCreatorMediator::previewAppearanceOrAnimation(std::shared_ptr<IProduct>) {
    throw Error("No animation or appearance product!");
}
void AvatarCreatorMediator::stopPreviewAppearanceOrAnimation() {}

}  // namespace kalvo
