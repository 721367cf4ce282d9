#pragma once

#include <memory>
#include <vector>

#include "platform/util/Subscription.h"
#include "platform/value/Object.h"

namespace kalvo {

class HLOBubbleManager;
class IContextFacade;
namespace platform {
class EventDispatcher;
class UIComponent;
}  // namespace platform

// The interactive-object bubble of the tiles of a furniture shop view: a tile's roll-over,
// stopped at the view, shows it after 300 ms; the roll-out removes it. It lives from the view's
// initialize to its dispose; outside that time the tiles' events do nothing.
class TileBubbles : public Object {
public:
    static constexpr uint32_t DELAY = 300;

    // pointerless: "bubbleNoPointer" while the feature "lessIsMoreUI" is on; otherwise "auto".
    explicit TileBubbles(bool pointerless = false) : pointerless_(pointerless) {}
    ~TileBubbles() override;

    // Follows the roll-overs of the panel's tiles (none: stops).
    void attach(const std::shared_ptr<platform::UIComponent>& panel);
    // The same for the tiles of another view (a dialog's rows), as long as the subscriptions live.
    std::vector<Subscription> follow(const std::shared_ptr<platform::EventDispatcher>& source);
    void create(std::shared_ptr<IContextFacade> facade);
    void dispose();
    void removeBubble();
    const std::shared_ptr<HLOBubbleManager>& manager() const { return manager_; }
    Text style() const;

private:
    bool pointerless_;
    std::shared_ptr<HLOBubbleManager> manager_;
    std::vector<Subscription> panelEvents_;
};

}  // namespace kalvo
