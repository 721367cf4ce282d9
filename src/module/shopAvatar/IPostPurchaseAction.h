#pragma once

#include <memory>

#include "platform/value/Text.h"

namespace kalvo {

class RenderScreen;

// What happens to a bought look: rendered, uploaded and stored so that every client shows it.
// The action answers the shop's responder with "hide&block" once every image is rendered, then
// with the final result (or a fault).
class IPostPurchaseAction {
public:
    virtual ~IPostPurchaseAction() = default;
    virtual void startRendering() = 0;
    // The progress view the shop lays over its window while the look is rendered.
    virtual std::shared_ptr<RenderScreen> getRenderScreen() const = 0;
    // baseUri: "s3:" and the look's directory.
    virtual void storeNewAvatar(Text baseUri) = 0;
    // Ends the action early or after the fact; a render still running is cancelled.
    virtual void dispose() = 0;
};

// The part of a shop controller an action reports back to.
class IShopChangesHolder {
public:
    virtual ~IShopChangesHolder() = default;
    virtual void setHasChanges(bool value) = 0;
};

}  // namespace kalvo
