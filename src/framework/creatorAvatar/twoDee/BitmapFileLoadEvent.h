#pragma once

#include <memory>

#include "domain/catalogue/Appearance.gen.h"
#include "framework/creatorAvatar/twoDee/BitmapMaterial.h"
#include "platform/events/Event.h"

namespace kalvo {

// A component's texture is ready ("bfmLoaded", with its material) or could not be loaded
// ("bfmLoadError", without one); uri names the texture file when the component has one.
class BitmapFileLoadEvent : public platform::Event {
public:
    static constexpr const char* BFM_LOADED = "bfmLoaded";
    static constexpr const char* BFM_LOAD_ERROR = "bfmLoadError";

    BitmapFileLoadEvent(Text type, BitmapMaterialPtr bfm, std::shared_ptr<AvatarComponent> avatarComponent, Text uri)
        : Event(std::move(type)),
          bfm(std::move(bfm)),
          avatarComponent(std::move(avatarComponent)),
          uri(std::move(uri)) {}

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    std::shared_ptr<Event> clone() const override {
        return std::make_shared<BitmapFileLoadEvent>(type(), bfm, avatarComponent, uri);
    }

    BitmapMaterialPtr bfm;
    std::shared_ptr<AvatarComponent> avatarComponent;
    Text uri;
};

}  // namespace kalvo
