/*
 * Fetches the texture of a line item's avatar component, tints it, lays an overlay on it and hands
 * the result on as one material. load() finds the component, sets up the colour and starts the
 * overlay and then the texture; the file's kind picks the picture path or the movie path, and both
 * end in completeTexture(). A later colour change goes through colorChanged(), which tints afresh
 * from the untinted copy instead of loading again. Callbacks can arrive late and out of order, so
 * they hold this object weakly and check whether it is disposed.
 */
#include "framework/creatorAvatar/twoDee/BitmapFileLoader.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "core/loader/QueuedLoader.h"
#include "core/loader/QueuedURLLoader.h"
#include "core/or/ObjectRefImpl.h"
#include "core/or/ResourceRefImpl.h"
#include "domain/catalogue/AppearanceRules.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/support/BaseInterfaces.h"
#include "framework/creatorAvatar/threeDee/AvatarRenderer.h"
#include "framework/creatorAvatar/twoDee/AsyncBitmapFileMaterial.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/swf/SwfMovie.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Coerce.h"
#include "platform/value/ItemPendingError.h"
#include "platform/value/Pending.h"
#include "platform/value/Responder.h"
#include "runtime/logging/LogUtil.h"

namespace kalvo {

namespace {

const std::shared_ptr<IKalvoLogger>& logger() {
    static const auto log = LogUtil::getLogger("com.kalvo.module.avatarCreator.twoDee::BitmapFileLoader");
    return log;
}

std::string lower(std::string_view s) {
    std::string out(s);
    // The character goes through unsigned char because std::tolower is undefined for negative
    // values, which a plain char can hold for bytes above 127.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

bool contains(std::string_view s, std::string_view part) {
    return s.find(part) != std::string_view::npos;
}

}  // namespace

BitmapFileLoader::BitmapFileLoader() = default;

BitmapFileLoader::~BitmapFileLoader() {
    dispose();
}

void BitmapFileLoader::load(std::shared_ptr<ILineItem> lineItem, std::shared_ptr<IQueue> queue) {
    // A missing line item, component or texture ends load() without any event. Errors are sent
    // only once there is a texture whose file fails.
    if (disposed_ || !lineItem) return;
    lineItem_ = std::move(lineItem);
    queue_ = std::move(queue);
    const auto& product = lineItem_->product();
    // The creator view reads the component before it makes a loader; while loading it is simply absent.
    readIfLoaded([&] {
        if (product && product->productImpl())
            component_ = AppearanceRules::referencedObject(*product->productImpl()).as<AvatarComponent>();
    });
    if (!component_) return;
    // The colour must be set up before the files: a picture that is already loaded runs
    // completeTexture() inside loadFile(), and that tints only when the colour configuration is
    // there.
    if (dynamic_cast<IConfigFactory*>(component_.get())) setUpColorConfig();
    const auto& texture = component_->texture();
    if (!texture) return;
    // The overlay is started first for the same reason. If both pictures are already loaded, the
    // overlay must be in place when the texture is completed.
    if (const auto& over = texture->overlay(); over && !over->uri().empty()) loadFile(over, Target::Overlay);
    loadFile(texture->file(), Target::Texture);
}

// May run more than once, because it is also its own responder when the configuration is not there
// yet. The checks at its head cover a dispose() in between, and a configuration set by the first
// run is found and kept by the next.
void BitmapFileLoader::setUpColorConfig() {
    if (disposed_ || !lineItem_ || !component_) return;
    if (!lineItem_->config()) {
        auto reference = std::make_shared<ObjectRefImpl>(Text{}, true);
        // A line item without a configuration gets a reference filled with the component's own
        // default, so that there is a colour to read and to watch.
        if (auto* factory = dynamic_cast<IConfigFactory*>(component_.get()))
            reference->writeData(factory->createDefaultConfig());
        lineItem_->setConfig(reference);
    }
    try {
        colorConfig_ =
            AppearanceRules::referencedObject(*lineItem_->config()).as<ColorableAvatarComponentConfiguration>();
    } catch (ItemPendingError& pending) {
        auto weak = weakOf(this);
        // The read throws while the object is still on its way. Its arrival calls this method
        // again from the top, and a fault is only logged, which leaves the texture without a tint.
        pending.addResponder(makeResponder(weakly(this, &BitmapFileLoader::setUpColorConfig),
                                           [](const Value&) { logger()->debug("\n\t pending colorConfig fault"); }));
        return;
    }
    if (!colorConfig_) return;
    auto weak = weakOf(this);
    // Assigning the subscription replaces an earlier watch, so a repeated run does not leave two
    // listeners.
    colorWatch_ = colorConfig_->addEventListener(Text(platform::PropertyChangeEvent::PROPERTY_CHANGE),
                                                 weakly(weak, [](BitmapFileLoader* self, platform::Event& e) {
                                                     // Only a change of that one property goes on.
                                                     auto* change = dynamic_cast<platform::PropertyChangeEvent*>(&e);
                                                     if (!change || change->property() != "color") return;
                                                     self->colorChanged(toUint32(change->newValue()));
                                                 }));
    // A colour that arrives after the texture still tints it: the untinted copy is taken now.
    if (initialized && bfm && bfm->bitmap && !untinted_) {
        untinted_ = bfm->bitmap->clone();
        colorChanged(uint32_t(colorConfig_->color()));
    }
}

Text BitmapFileLoader::fileUri() const {
    // A gap anywhere in the chain from component to file gives the empty text, so this can be
    // called at any time, also after dispose().
    if (!component_ || !component_->texture() || !component_->texture()->file()) return {};
    return component_->texture()->file()->uri();
}

Text BitmapFileLoader::textureKey() const {
    if (!component_ || !component_->texture() || !component_->texture()->file()) return {};
    const auto& file = component_->texture()->file();
    // Falls back to the public address when the file has no uri, whereas fileUri() stays empty in
    // that case.
    return file->uri().empty() ? file->publicUrl() : file->uri();
}

void BitmapFileLoader::loadFile(const std::shared_ptr<ResourceRef>& file, Target target) {
    // The cast also fails for a null reference. For the texture that is an error, while a missing
    // overlay is passed over and the texture goes on alone.
    auto impl = std::dynamic_pointer_cast<ResourceRefImpl>(file);
    if (!impl) {
        if (target == Target::Texture) sendError();
        return;
    }
    const std::string name = lower(impl->uri().view());
    // An overlay's kind is judged by its uri alone. Any other ending leaves the texture without an
    // overlay and sends nothing.
    if (target == Target::Overlay) {
        if (contains(name, ".png"))
            loadPicture(impl, target);
        else if (contains(name, ".swf"))
            loadSWFOverlay(impl);
        return;
    }
    const std::string url(impl->publicUrl().view());
    // The order decides mixed cases. A uri "hat.PNG", lowered to "hat.png", takes the picture path
    // whatever the public address says; a uri without either ending and an address "a/hat.png"
    // reach the last test. The address is compared as it stands, not in lower case.
    if (contains(name, ".png")) {
        loadPicture(impl, target);
    } else if (contains(name, ".swf") || contains(url, ".swf")) {
        loadSWFTexture(impl);
    } else if (contains(url, ".png")) {
        loadPicture(impl, target);
    } else {
        logger()->debug("loadMaterial fails in BitmapFileLoader");
        // The creator view waits for every texture to end one way or the other.
        sendError();
    }
}

void BitmapFileLoader::loadPicture(const std::shared_ptr<ResourceRefImpl>& file, Target target) {
    // The factory below captures this copy of the queue pointer and so does not depend on this
    // object.
    auto queue = queue_;
    auto material = file->getLoader<AsyncBitmapFileMaterial>(
        shared_from_this(), 0, nullptr, [queue] { return std::make_shared<AsyncBitmapFileMaterial>(queue); });
    if (!material) {
        if (target == Target::Texture) sendError();
        return;
    }
    material->doubleSided = true;
    // A loaded material has already sent its event and will not send another, so its picture is
    // taken at once instead of waiting for a listener.
    if (material->loaded()) {
        pictureArrived(material, target);
        return;
    }
    // This list keeps the material alive while it loads. The listener below refers to it weakly,
    // since a material holding a listener that holds the material would never be freed.
    loads_.push_back(material);
    auto weak = weakOf(this);
    std::weak_ptr<BitmapMaterial> weakMaterial = material;
    listening_.push_back(material->addEventListener(Text(AsyncBitmapFileMaterial::LOAD_COMPLETE),
                                                    weakly(weak, [weakMaterial, target](BitmapFileLoader* self) {
                                                        // The material is held only while it hands its picture on.
                                                        if (auto m = weakMaterial.lock())
                                                            self->pictureArrived(m, target);
                                                    })));
    listening_.push_back(material->addEventListener(Text(AsyncBitmapFileMaterial::LOAD_ERROR),
                                                    weakly(weak, [target](BitmapFileLoader* self) {
                                                        // A failed overlay picture stays silent, and the
                                                        // texture is still delivered without it.
                                                        if (target == Target::Texture) self->sendError();
                                                    })));
}

void BitmapFileLoader::pictureArrived(const std::shared_ptr<BitmapMaterial>& material, Target target) {
    if (disposed_) return;
    // An overlay is only stored here. It is drawn when the texture is completed or tinted again.
    if (target == Target::Overlay) {
        overlay = material;
        return;
    }
    // Set before completeTexture() sends its event, so that a listener already sees the loader as
    // initialized.
    initialized = true;
    completeTexture(material);
}

void BitmapFileLoader::loadSWFTexture(const std::shared_ptr<ResourceRefImpl>& file) {
    auto queue = queue_;
    // A texture in a movie file comes through a display loader, because its content has to be
    // rendered into a bitmap first.
    auto loader = file->getLoader<QueuedLoader>(shared_from_this(), 0, nullptr,
                                                [queue] { return std::make_shared<QueuedLoader>(queue); });
    if (!loader) {
        sendError();
        return;
    }
    loads_.push_back(loader);
    auto weak = weakOf(this);
    std::weak_ptr<QueuedLoader> weakLoader = loader;
    const auto& info = loader->contentLoaderInfo();
    listening_.push_back(info->addEventListener(
        Text(platform::Event::COMPLETE), platform::weaklyGuarded(
                                             weak, [](BitmapFileLoader& s) { return !s.disposed_; },
                                             [weakLoader](BitmapFileLoader* self) {
                                                 // The loader is held only while its content is read.
                                                 auto l = weakLoader.lock();
                                                 if (!l) return;
                                                 const auto content = l->content();
                                                 // A movie that completes without content counts as a
                                                 // failed texture.
                                                 if (!content) return self->sendError();
                                                 // The file's content drawn from its origin into a transparent picture
                                                 // of its size.
                                                 const auto bounds = content->getBounds(content.get());
                                                 // The size reaches from the origin to the right and
                                                 // bottom edges: x 2.5 and width 100 give 102.5,
                                                 // rounded up to 103. Content left of or above the
                                                 // origin falls outside, and empty content still gets
                                                 // a picture of at least 1 by 1.
                                                 const int w = std::max(1, int(std::ceil(bounds.x + bounds.width)));
                                                 const int h = std::max(1, int(std::ceil(bounds.y + bounds.height)));
                                                 auto picture = std::make_shared<BitmapData>(w, h, true, 0x00000000);
                                                 picture->draw(*content);
                                                 self->initialized = true;
                                                 self->completeTexture(std::make_shared<BitmapMaterial>(picture, true));
                                             })));
    listening_.push_back(info->addEventListener(Text("ioError"), weakly(this, &BitmapFileLoader::sendError)));
}

void BitmapFileLoader::loadSWFOverlay(const std::shared_ptr<ResourceRefImpl>& reference) {
    if (disposed_ || !reference) return;
    auto queue = queue_;
    auto loader = reference->getLoader<QueuedURLLoader>(shared_from_this(), 0, nullptr,
                                                        [queue] { return std::make_shared<QueuedURLLoader>(queue); });
    // Without a loader the overlay is given up quietly and the texture does not wait for it.
    if (!loader) return;
    loads_.push_back(loader);
    auto weak = weakOf(this);
    std::weak_ptr<QueuedURLLoader> weakLoader = loader;
    listening_.push_back(loader->addEventListener(
        Text(platform::Event::COMPLETE),
        platform::weaklyGuarded(
            weak, [](BitmapFileLoader& s) { return !s.disposed_; },
            [weakLoader](BitmapFileLoader* self) {
                // The loader is held only while its bytes are read.
                auto l = weakLoader.lock();
                if (!l) return;
                // The file is read as data: the picture whose class the file names "bitmap".
                BitmapDataPtr picture;
                // Reading a broken file may throw. That is caught and logged here, and the picture
                // then stays null just as it does for a file with no class named "bitmap". If
                // several ids carry the name, the last one with a bitmap is taken.
                try {
                    const auto& bytes = l->bytes();
                    auto movie = platform::SwfMovie::read(
                        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
                    if (movie)
                        for (const auto& [id, name] : movie->symbolClasses)
                            if (name == "bitmap")
                                if (auto it = movie->bitmaps.find(id); it != movie->bitmaps.end()) picture = it->second;
                } catch (const std::exception& e) {
                    logger()->debug(std::string("overlay file cannot be read: ") + e.what());
                }
                if (!picture) return self->sendError();
                self->overlay = std::make_shared<BitmapMaterial>(picture, true);
            })));
    listening_.push_back(
        loader->addEventListener(Text(platform::IOErrorEvent::IO_ERROR), weakly(this, &BitmapFileLoader::sendError)));
}

void BitmapFileLoader::completeTexture(const BitmapMaterialPtr& material) {
    bfm = material;
    if (colorConfig_ && bfm->bitmap) {
        // The clone keeps the colours as loaded. Tinting the shown bitmap again would add one
        // colour on top of another, so each tint starts from this copy. Without a colour
        // configuration no copy is made and the picture stays as it came.
        untinted_ = bfm->bitmap->clone();
        bfm->bitmap = AvatarRenderer::colorMerge(*untinted_, uint32_t(colorConfig_->color()));
    }
    // The overlay comes after the tint, so it keeps its own colours, and before the event, so
    // listeners get the finished picture.
    layOverlay();
    dispatchEvent(
        std::make_shared<BitmapFileLoadEvent>(Text(BitmapFileLoadEvent::BFM_LOADED), bfm, component_, fileUri()));
}

void BitmapFileLoader::layOverlay() {
    // Does nothing until both bitmaps are there, so it can be called whether or not the component
    // has an overlay.
    if (!overlay || !overlay->bitmap || !bfm || !bfm->bitmap) return;
    // Draws into the material's own bitmap with the top left corners aligned. The clone taken in
    // completeTexture() is a separate bitmap and stays free of it.
    bfm->bitmap->copyPixels(*overlay->bitmap, overlay->bitmap->rect(), {0, 0}, true);
}

void BitmapFileLoader::colorChanged(uint32_t color) {
    if (disposed_) return;
    // The line item is marked as changed even if the texture has not arrived. In that case the
    // next line returns, and completeTexture() later reads the new colour from the configuration
    // itself.
    if (lineItem_) lineItem_->setConfigChanged(true);
    if (!bfm || !untinted_) return;
    bfm->bitmap = AvatarRenderer::colorMerge(*untinted_, color);
    // The tint replaced the bitmap that carried the overlay, so the overlay has to be laid on
    // again.
    layOverlay();
    // The material is the same one that "bfmLoaded" delivered and only its bitmap is new, so
    // listeners are asked to merge again and not told of another load.
    dispatchEvent(std::make_shared<platform::Event>(Text(MERGE_TEXTURES)));
}

void BitmapFileLoader::sendError() {
    if (disposed_) return;
    // The event carries no material, but the component and the uri let a listener tell which
    // texture failed.
    dispatchEvent(std::make_shared<BitmapFileLoadEvent>(Text(BitmapFileLoadEvent::BFM_LOAD_ERROR), nullptr, component_,
                                                        fileUri()));
}

void BitmapFileLoader::dispose() {
    if (disposed_) return;
    // Set before anything is released, so that a callback set off by the teardown finds the loader
    // disposed and turns back. It also makes a second call, such as the destructor's, do nothing.
    disposed_ = true;
    colorWatch_ = Subscription();
    // The listeners go before the loads they listen to, so letting go of a load cannot report back
    // here.
    listening_.clear();
    loads_.clear();
    if (untinted_) untinted_->dispose();
    untinted_ = nullptr;
    // The materials are destroyed and not just released, so a material handed out with "bfmLoaded"
    // must not be used after this loader is disposed.
    if (bfm) bfm->destroy();
    if (overlay) overlay->destroy();
    bfm = nullptr;
    overlay = nullptr;
    lineItem_ = nullptr;
    component_ = nullptr;
    colorConfig_ = nullptr;
    queue_ = nullptr;
}

}  // namespace kalvo
