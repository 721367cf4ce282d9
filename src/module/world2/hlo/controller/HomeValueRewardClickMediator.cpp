#include "module/world2/hlo/controller/HomeValueRewardClickMediator.h"

#include "callproxy/CallProxy.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "domain/room/RoomObjects.gen.h"
#include "module/world2/room/view/World2RoomContainer.h"
#include "platform/remoting/AbstractMessage.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/IContextFacade.h"
#include "runtime/mvc/INotifier.h"
#include "uikit/view/images/HomeValueArt.h"
#include "uikit/view/toolbar/IToolBar.h"

namespace kalvo {

HomeValueRewardClickMediator::HomeValueRewardClickMediator(std::shared_ptr<World2Object> object)
    : BaseRewardClickMediator(std::move(object)), uid_(platform::createUID(loop().random())) {}

// Class info written by hand: it is made from constructor arguments, which a declaration line does not state.
const ClassInfo& HomeValueRewardClickMediator::classInfoStatic() {
    // Made by name by the room, with the object that throws.
    static const ClassInfo info({.qualifiedName = "com.kalvo.hlo::HomeValueRewardClickMediator",
                                 .base = &BaseRewardClickMediator::classInfoStatic(),
                                 .construct = [](Args arguments) -> std::shared_ptr<Object> {
                                     auto object = arguments.size() == 1 ? arguments[0].as<World2Object>() : nullptr;
                                     if (!object)
                                         throw Error(Text("HomeValueRewardClickMediator takes the object that throws"));
                                     return std::make_shared<HomeValueRewardClickMediator>(std::move(object));
                                 }});
    return info;
}

Text HomeValueRewardClickMediator::getMediatorName() const {
    return Text(std::string(NAME_PREFIX) + uid_.str());
}

void HomeValueRewardClickMediator::initialize() {
    BaseRewardClickMediator::initialize();
    auto* member = dynamic_cast<const INotifier*>(object().get());
    auto objectContext = member ? member->facade() : nullptr;
    if (objectContext && !objectContext->initialized()) {
        objectComplete_ = objectContext->addEventListener(Text(KalvoVMEvent::CONTEXT_COMPLETE),
                                                          weakly(&HomeValueRewardClickMediator::objectCompleted));
        return;
    }
    throwHomeValue();
}

void HomeValueRewardClickMediator::throwHomeValue() {
    objectComplete_.reset();
    auto gui = roomView() ? available(GUI_MANAGER) : nullptr;
    auto toolbar = gui ? gui->as<IGuiManager>().getToolbar() : nullptr;
    std::optional<platform::Rectangle> target;
    if (toolbar) {
        // The space of the screen around the room: three levels above its view.
        const DisplayObject* space = roomView().get();
        for (int level = 0; level < 3 && space->parentRaw(); ++level) space = space->parentRaw();
        target = toolbar->getStageViewBounds(*space);
    }
    displayReward(HOME_VALUE_CHANGED, std::make_shared<RewardIconHomeValue>(), target, RandomRewardInfo(false));
    // Nothing to throw where the item has no view: the mediator does not stay for nothing (it goes
    // in a later turn, as it may still be in the middle of its registration).
    if (!rewardCollection().empty()) return;
    loop().later(weakly(&HomeValueRewardClickMediator::removeSelf));
}

void HomeValueRewardClickMediator::objectCompleted() {
    if (registered()) throwHomeValue();
}

void HomeValueRewardClickMediator::dispose() {
    objectComplete_.reset();
    BaseRewardClickMediator::dispose();
}

void HomeValueRewardClickMediator::addRewardContainer(const RewardContainerPtr& container) {
    if (roomView()) roomView()->addChild(container);
}

}  // namespace kalvo
