#pragma once

#include <memory>
#include <string_view>

#include "platform/ui/containers/Box.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class IProduct;
class World2PersistableObject;
namespace platform {
class Button;
class Label;
}  // namespace platform

// What the bubble at a clicked click-counter object shows: in the base state that its lock is
// being asked for; then the actions it offers (an action, an acceleration, an invitation), that
// the last action is too recent and when the next is possible, or that the goal is reached and
// by whose room (with a buy button when the object is sold here). The texts come from the
// object's properties. Its buttons raise the events the manager listens to.
class MAVBubbleContent : public platform::VBox {
public:
    static constexpr const char* DO_STANDARD_ACTION = "doMAVStandardAction";
    static constexpr const char* ACCELERATE = "accelerate";
    static constexpr const char* VIRALITY = "virality";
    static constexpr const char* REBUY_OBJECT = "rebuyObject";

    MAVBubbleContent();
    ~MAVBubbleContent() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<World2PersistableObject>& model() const { return model_; }
    void setModel(std::shared_ptr<World2PersistableObject> model);
    bool allowAccelerationDisplay() const { return allowAccelerationDisplay_; }
    void setAllowAccelerationDisplay(bool v);
    bool isOwnRoom() const { return isOwnRoom_; }
    void setIsOwnRoom(bool v) { isOwnRoom_ = v; }
    bool isObjectBuyable() const { return isObjectBuyable_; }
    void setIsObjectBuyable(bool v);
    const std::shared_ptr<IProduct>& product() const { return product_; }
    void setProduct(std::shared_ptr<IProduct> product) { product_ = std::move(product); }
    const Text& mavObjectOwner() const { return mavObjectOwner_; }
    void setMavObjectOwner(Text name);
    // Hours and minutes until the next action, as texts.
    const Text& nextTimeHours() const { return nextHours_; }
    const Text& nextTimeMinutes() const { return nextMinutes_; }
    void setNextTimeToDevelop(Text hours, Text minutes);

    // The shown text and which buttons show, for the current state.
    const std::shared_ptr<platform::Label>& textField() const { return text_; }
    const std::shared_ptr<platform::Button>& actionButton() const { return action_; }
    const std::shared_ptr<platform::Button>& accelerateButton() const { return accelerate_; }
    const std::shared_ptr<platform::Button>& viralityButton() const { return virality_; }
    const std::shared_ptr<platform::Button>& rebuyButton() const { return rebuy_; }

    // The object's property of that name as text, empty when absent.
    Text property(std::string_view name) const;

protected:
    void createChildren() override;

private:
    std::shared_ptr<platform::Button> makeButton(const char* name, const char* event);
    void refresh();
    // A click on one of the buttons goes on as the button's own event, and no further.
    void relayClick(const std::string& type, Event& click);

    std::shared_ptr<World2PersistableObject> model_;
    bool allowAccelerationDisplay_ = false;
    bool isOwnRoom_ = false;
    bool isObjectBuyable_ = false;
    std::shared_ptr<IProduct> product_;
    Text mavObjectOwner_;
    Text nextHours_;
    Text nextMinutes_;
    std::shared_ptr<platform::Label> text_;
    std::shared_ptr<platform::Button> action_;
    std::shared_ptr<platform::Button> accelerate_;
    std::shared_ptr<platform::Button> virality_;
    std::shared_ptr<platform::Button> rebuy_;
    std::vector<Subscription> clicks_;
    Subscription stateChange_;
};

}  // namespace kalvo
