#pragma once

#include <memory>
#include <optional>

#include "platform/value/Value.h"

namespace kalvo {
class VipStatus;
namespace platform {
class ArrayCollection;
class BitmapData;
}  // namespace platform
}  // namespace kalvo

namespace kalvo::snapshot {

// What the booth's picture bar and curtain lists ask of the client around them, answered by the
// panels that make them, so that the views look nothing up themselves. Each is asked when it is
// needed; what is not there answers as the absent context did.
class ISnapshotBoothHost {
public:
    virtual ~ISnapshotBoothHost() = default;
    // Whether the share context is there and shares pictures (it may throw to say it cannot tell).
    virtual bool canShareImage() = 0;
    virtual void shareImage(const std::shared_ptr<platform::BitmapData>& picture) = 0;
    // Opens the own profile's photos to add the picture (data: "image" and "thumb").
    virtual void addToAlbum(Value data) = 0;
    // The signed-on user's VIP status: null without one, nullopt while the profile loads.
    virtual std::optional<std::shared_ptr<VipStatus>> ownVipStatus() = 0;
    // Tells the user something, at the info level of the error manager.
    virtual void tell(const Text& text) = 0;
    // Fills the curtain chooser's given lists: the catalogue's pictures and the own VIP background.
    virtual void loadGivenCurtains(std::shared_ptr<platform::ArrayCollection> backgrounds,
                                   std::shared_ptr<platform::ArrayCollection> foregrounds) = 0;
};

}  // namespace kalvo::snapshot
