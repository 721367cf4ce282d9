#pragma once

#include <memory>
#include <string_view>

#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class IMoveableCanvas;
namespace platform {
class Event;
}  // namespace platform

// A member of a functional item's context that shows what the item's state icon does not: the
// arrow that points a helper at an item that asks for help. The arrow stands above the item until
// the item leaves HELP or its context goes; an item whose view is not there yet gets it once its
// context completes.
class HLOAdditionalIconMediator : public Mediator {
public:
    static constexpr std::string_view NAME = "HLOAdditionalIconMediator";
    // Above the owner, pointing down at it.
    static constexpr int32_t ARROW_ROTATION = 180;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    Text getMediatorName() const override { return Text(NAME); }
    void initialize() override {}
    void dispose() override;

    void addPointingArrow();
    void removePointingArrow();
    const std::shared_ptr<IMoveableCanvas>& pointingArrow() const { return arrow_; }

private:
    void showArrow();
    void propertyChanged(platform::Event& e);
    void statusChanged(const Value& next);

    std::shared_ptr<IMoveableCanvas> arrow_;
    bool wanted_ = false;
    Subscription onComplete_;
    Subscription onStatus_;
};

}  // namespace kalvo
