#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/value/Responder.h"

namespace kalvo {

class AvatarDescription;
class AvatarStyle;
class ObjectStoreDescription;

// Replaces one style of a user's avatar description and stores the description together with
// the objects that belong to the change (the style's configuration), in one store. The responder
// hears the stored new style as the result, or the fault; after a fault the description held in
// memory is as before.
class AvatarDescriptionUpdate : public std::enable_shared_from_this<AvatarDescriptionUpdate> {
public:
    using Extras = std::vector<std::shared_ptr<ObjectStoreDescription>>;

    explicit AvatarDescriptionUpdate(int32_t profileId);

    // select: the new style becomes the selected one (a new look is worn); false keeps the
    // selection (a rename). The old style is found by identity, else by its configuration
    // reference; a description without it fails with "IllegalState.avatarStyleNotFound".
    void updateAvatarStyle(std::shared_ptr<AvatarStyle> oldStyle, std::shared_ptr<AvatarStyle> newStyle, bool select,
                           std::shared_ptr<IResponder> responder, Extras extras = {});

    static constexpr const char* STYLE_NOT_FOUND = "IllegalState.avatarStyleNotFound";

private:
    void apply(const std::shared_ptr<AvatarDescription>& description);
    void fail(const Value& fault);

    int32_t profileId_;
    std::shared_ptr<AvatarStyle> oldStyle_, newStyle_;
    bool select_ = false;
    std::shared_ptr<IResponder> responder_;
    Extras extras_;
};

}  // namespace kalvo
