/*
 * Turns a mouse click that reaches an object's context into a script event named "click" on the
 * same context, from initialize() until dispose() drops the subscription.
 */
#include "module/skillBasedGames/controller/SkillBasedGameObjectMediator.h"

#include "platform/display/MouseEvent.h"
#include "runtime/events/KalvoVMEvent.h"
#include "runtime/mvc/IContextFacade.h"

namespace kalvo {

void SkillBasedGameObjectMediator::initialize() {
    auto context = facade();
    if (!context) return;
    // The listener holds the mediator only weakly, so a click arriving after its end does not
    // touch a dead object.
    click_ = context->addEventListener(
        Text(platform::MouseEvent::CLICK),
        platform::weakly(
            weakSelf<SkillBasedGameObjectMediator>(), [](SkillBasedGameObjectMediator* self, platform::Event& e) {
                auto context = self->facade();
                // Only the relayed mouse click, not the script event it leads to.
                if (!context || !dynamic_cast<platform::MouseEvent*>(&e)) return;
                context->dispatchEvent(std::make_shared<KalvoVMEvent>(Text(KalvoVMEvent::RELAY), Text(CLICK_SCRIPT)));
            }));
}

}  // namespace kalvo
