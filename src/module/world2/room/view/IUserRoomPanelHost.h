#pragma once

#include <cstdint>
#include <memory>

namespace kalvo {

class CallProxy;
namespace platform {
class DisplayObjectContainer;
class UIComponent;
}  // namespace platform

// What the owner's panel and its strip of functional items ask of the world around them. The
// panel's mediator answers, so the views look nothing up themselves.
class IUserRoomPanelHost {
public:
    virtual ~IUserRoomPanelHost() = default;
    // The bubble manager's yellow arrow at a part of the panel.
    virtual void pointYellowArrowAt(const std::shared_ptr<platform::DisplayObjectContainer>& target,
                                    double rotation) = 0;
    // The strip of functional items is a window of its own, hung from the panel.
    virtual void showChromelessWindow(const std::shared_ptr<platform::UIComponent>& window,
                                      const std::shared_ptr<platform::UIComponent>& owner) = 0;
    virtual void hideChromelessWindow(const std::shared_ptr<platform::UIComponent>& window) = 0;
    // The profiles of room owners, and the functional items' products; null where the world has none.
    virtual std::shared_ptr<CallProxy> profiles() const = 0;
    virtual std::shared_ptr<CallProxy> functionalItemProducts() const = 0;
    virtual void showProfile(int32_t profileId) = 0;
    virtual void openStageView(int32_t profileId) = 0;
    virtual void openFurnitureShop() = 0;
};

}  // namespace kalvo
