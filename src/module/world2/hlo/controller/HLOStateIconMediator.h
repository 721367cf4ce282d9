#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/geom/Point.h"
#include "platform/ui/UIComponent.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class IHLOStateIconResolver;
class IWorld2RoomContainer;
class World2Object;

// The state icon over one functional item, a member of the item's context: at each
// "updateState" on that context it shows the icon of the item's state in the room view's bubble
// layer, or hides it (REWARD_ACTIVE, HELP and DISABLED with a help delta show none, as does a
// state without an icon). The icon is placed when shown: at the context's anchor ("anchorX",
// "anchorY" in the clip "adoptee"), else at the middle of the top edge of the item's view.
class HLOStateIconMediator : public Mediator {
public:
    static constexpr std::string_view NAME = "HLOStateMediator";
    static constexpr std::string_view UPDATE_STATE = "updateState";

    // Makes the resolver of a context for the product's sku.
    using ResolverFactory =
        std::function<std::shared_ptr<IHLOStateIconResolver>(const std::shared_ptr<IContextFacade>&, const Text&)>;

    HLOStateIconMediator() = default;
    // With a factory of its own (tests count the asks); by default an HLOStateIconResolver.
    explicit HLOStateIconMediator(ResolverFactory factory) : factory_(std::move(factory)) {}
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    void initialize() override;
    void dispose() override;

    // The holder of the shown icon; in the room view's bubble layer only while an icon shows.
    const UIComponentPtr& markContainer() const { return mark_; }
    bool iconShown() const;
    // The state whose icon shows or was found without one; none after a hide.
    const std::optional<std::string>& lastShownState() const { return lastState_; }

private:
    void contextComplete();
    void updateState();
    void showIcon(const platform::DisplayObjectPtr& icon);
    void hideIcon();
    platform::Point iconPosition() const;

    ResolverFactory factory_;
    std::shared_ptr<World2Object> object_;
    platform::DisplayObjectPtr objectView_;
    std::shared_ptr<IWorld2RoomContainer> roomView_;
    std::shared_ptr<IHLOStateIconResolver> resolver_;
    UIComponentPtr mark_;
    std::optional<std::string> lastState_;
    std::string seenState_;  // the state of the last update, icon or none
    Subscription onComplete_;
    Subscription onUpdate_;
};

}  // namespace kalvo
