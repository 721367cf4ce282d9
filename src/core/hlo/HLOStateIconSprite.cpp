/*
 * Shows one state icon as a sprite that ignores the mouse, taking its picture from the image cache
 * or loading it. make builds the sprite and hands the icon to show, which either adds a cached
 * bitmap at once or goes on to startLoad; loaded then runs on the loader's COMPLETE event and
 * stores the bitmap for later sprites. A null icon, or one with neither address nor bytes, leaves
 * the sprite empty.
 */
#include "core/hlo/HLOStateIconSprite.h"

#include "core/hlo/HLOStateIconImpl.h"
#include "domain/content/References.gen.h"
#include "platform/display/Bitmap.h"
#include "platform/net/URLRequest.h"
#include "platform/ui/controls/CachedImage.h"
#include "platform/util/WeakSelf.h"

namespace kalvo {

std::shared_ptr<HLOStateIconSprite> HLOStateIconSprite::make(std::shared_ptr<HLOStateIconImpl> icon) {
    auto display = std::make_shared<HLOStateIconSprite>();
    display->show(std::move(icon));
    return display;
}

void HLOStateIconSprite::show(std::shared_ptr<HLOStateIconImpl> icon) {
    icon_ = std::move(icon);
    setMouseEnabled(false);
    setMouseChildren(false);
    if (!icon_) return;
    if (const auto& offset = icon_->offset()) {
        setX(offset->x());
        setY(offset->y());
    }
    const std::string url = icon_->pictureUrl();
    if (!url.empty()) {
        if (auto cached = platform::ImageContentCache::getInstance().get(Text(PICTURE_GROUP), url)) {
            addChild(std::make_shared<platform::Bitmap>(cached));
            shown_ = true;
            return;
        }
    }
    startLoad();
}

void HLOStateIconSprite::startLoad() {
    const std::string url = icon_->pictureUrl();
    auto bytes = std::dynamic_pointer_cast<ByteRef>(icon_->resource());
    // The address wins when both sources exist. With neither, no loader is made and shown_ stays
    // false.
    if (url.empty() && !(bytes && bytes->data())) return;
    loader_ = std::make_shared<platform::Loader>();
    addChild(loader_);
    onComplete_ = loader_->contentLoaderInfo()->addEventListener(Text(platform::Event::COMPLETE),
                                                                 weakly(this, &HLOStateIconSprite::loaded));
    if (!url.empty())
        loader_->load(platform::URLRequest(url));
    else
        loader_->loadBytes(bytes->data()->bytes());
}

void HLOStateIconSprite::loaded() {
    onComplete_.reset();
    shown_ = true;
    const std::string url = icon_->pictureUrl();
    auto bitmap = std::dynamic_pointer_cast<platform::Bitmap>(loader_ ? loader_->content() : nullptr);
    // A picture loaded from bytes has no address to serve as a key, so it is not cached; neither
    // is content that is not a bitmap.
    if (!url.empty() && bitmap && bitmap->bitmapData())
        platform::ImageContentCache::getInstance().put(Text(PICTURE_GROUP), url, bitmap->bitmapData());
}

}  // namespace kalvo
