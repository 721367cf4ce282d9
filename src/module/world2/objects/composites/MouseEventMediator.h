#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

// The mouse relay: passes the ten mouse events of the object's view on to the object context,
// for its scripts and adopted clips. Every relayed event but a mouse down stops at the view, so
// the room (its floor click) never sees it; a mouse down goes on to the displays above.
class MouseEventMediator : public Mediator {
public:
    static constexpr std::string_view NAME = "MouseEventComposite";
    static const std::array<const char*, 10>& relayedTypes();

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    void initialize() override;
    void dispose() override;

    // The phase the relay listens in: capture when true, else target and bubbling.
    bool mouseInteractivityIsCapture() const { return capture_; }
    void setMouseInteractivityIsCapture(bool capture);

private:
    void listen();
    void relay(Event& event);

    std::shared_ptr<DisplayObject> view_;
    bool capture_ = false;
    std::vector<Subscription> listeners_;
};

// The billing opener: a mouse relay whose click opens the coin purchase screen (with the feature
// "billing" on) and whose hover plays "alternative_money_sound".
class ShowBillingScreenMediator : public MouseEventMediator {
public:
    static constexpr std::string_view SOUND = "alternative_money_sound";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void initialize() override;
    void dispose() override;

private:
    std::vector<Subscription> own_;
};

}  // namespace kalvo
