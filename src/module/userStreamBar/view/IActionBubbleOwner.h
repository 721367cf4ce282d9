#pragma once

#include <memory>

namespace kalvo {

namespace platform {
class DisplayObject;
}
class UserStreamBarItemWrapper;

// The member "ActionBubbleMediator" of the side bar's context as the bar and its sub-views use
// it: one bubble beside the row the pointer rests on.
class IActionBubbleOwner {
public:
    static constexpr const char* NAME = "ActionBubbleMediator";
    virtual ~IActionBubbleOwner() = default;
    virtual void showActionBubble(std::shared_ptr<UserStreamBarItemWrapper> itemWrapper,
                                  std::shared_ptr<platform::DisplayObject> renderer) = 0;
    virtual void hideActionBubble() = 0;
    virtual bool isBubbleShown() const = 0;
};

}  // namespace kalvo
