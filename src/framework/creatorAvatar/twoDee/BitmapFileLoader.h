#pragma once

#include <memory>
#include <vector>

#include "core/queue/IQueue.h"
#include "domain/catalogue/Appearance.gen.h"
#include "framework/creatorAvatar/twoDee/BitmapFileLoadEvent.h"
#include "framework/creatorAvatar/twoDee/BitmapMaterial.h"
#include "platform/events/EventDispatcher.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class ILineItem;
class ResourceRefImpl;
class ResourceRef;

// The texture of one worn component as a material: loaded through the shared loading queue,
// tinted with the line item's colour when the component is colourable, the overlay laid over it,
// and tinted again (always from the untinted picture) whenever the colour changes.
//
// Events: "bfmLoaded" once the texture is ready, "bfmLoadError" (BitmapFileLoadEvent) when it
// cannot be loaded, "mergeTextures" after every change of colour.
//
// Made with std::make_shared.
class BitmapFileLoader : public platform::EventDispatcher {
public:
    static constexpr const char* MERGE_TEXTURES = "mergeTextures";

    BitmapFileLoader();
    ~BitmapFileLoader() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Starts everything: the colour configuration, the overlay, the texture.
    void load(std::shared_ptr<ILineItem> lineItem, std::shared_ptr<IQueue> queue);
    // An overlay read from a movie file: the picture the file exports as "bitmap".
    void loadSWFOverlay(const std::shared_ptr<ResourceRefImpl>& reference);
    void dispose();

    BitmapMaterialPtr bfm;
    BitmapMaterialPtr overlay;
    bool initialized = false;

    const std::shared_ptr<ILineItem>& lineItem() const { return lineItem_; }
    const std::shared_ptr<AvatarComponent>& avatarComponent() const { return component_; }
    const std::shared_ptr<ColorableAvatarComponentConfiguration>& colorConfig() const { return colorConfig_; }
    // The texture file's name, or its public URL when the name is empty.
    Text textureKey() const;

private:
    enum class Target { Texture, Overlay };
    void setUpColorConfig();
    void loadFile(const std::shared_ptr<ResourceRef>& file, Target target);
    void loadPicture(const std::shared_ptr<ResourceRefImpl>& file, Target target);
    void loadSWFTexture(const std::shared_ptr<ResourceRefImpl>& file);
    void pictureArrived(const std::shared_ptr<BitmapMaterial>& material, Target target);
    void completeTexture(const BitmapMaterialPtr& material);
    void colorChanged(uint32_t color);
    void layOverlay();
    void sendError();
    Text fileUri() const;

    std::shared_ptr<ILineItem> lineItem_;
    std::shared_ptr<AvatarComponent> component_;
    std::shared_ptr<ColorableAvatarComponentConfiguration> colorConfig_;
    Subscription colorWatch_;
    BitmapDataPtr untinted_;
    std::shared_ptr<IQueue> queue_;
    std::vector<Subscription> listening_;
    std::vector<std::shared_ptr<void>> loads_;
    bool disposed_ = false;
};

using BitmapFileLoaderPtr = std::shared_ptr<BitmapFileLoader>;

}  // namespace kalvo
