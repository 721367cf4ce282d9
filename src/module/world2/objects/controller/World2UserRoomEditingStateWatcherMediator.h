#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/events/Event.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class World2Object;

// A member of the object contexts of user rooms: it tells its object's context when the room
// enters edit mode ("roomEnterEditingState") and when it leaves it ("roomExitEditingState"), so
// the declarations' scripts of the object can react. It answers no calls.
class World2UserRoomEditingStateWatcherMediator : public Mediator {
public:
    static constexpr std::string_view NAME = "World2UserRoomEditingStateWatcherMediator";
    static constexpr std::string_view EDITING = "editing";
    static constexpr std::string_view ENTER_EDITING = "roomEnterEditingState";
    static constexpr std::string_view EXIT_EDITING = "roomExitEditingState";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    void initialize() override;
    void dispose() override;

private:
    void stateEvent(bool entered, Event& e);
    void roomState(const Text& state, bool entered);

    std::shared_ptr<World2Object> object_;
    std::vector<Subscription> roomEvents_;
};

}  // namespace kalvo
