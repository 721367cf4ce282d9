/*
 * Maps part kinds to the makers registered for them and runs the matching maker when a display is
 * wanted. Makers must be set before make asks for their kind, and in each runtime anew, since the
 * registry is held per runtime.
 */
#include "module/world2/objects/PartDisplays.h"

#include <string>

#include "platform/value/Error.h"
#include "platform/value/PerRuntime.h"

namespace kalvo {
namespace {

// The name serves make's error text: Quiz without a maker gives "no part display for
// World2QuizPartSprite".
const char* kindName(PartDisplayKind kind) {
    switch (kind) {
        case PartDisplayKind::Generic:
            return "World2PartSprite";
        case PartDisplayKind::Interactive:
            return "World2InteractivePartSprite";
        case PartDisplayKind::Quiz:
            return "World2QuizPartSprite";
        case PartDisplayKind::AvatarContainer:
            return "World2AvatarContainerPartSprite";
        case PartDisplayKind::AvatarSleepContainer:
            return "World2AvatarSleepContainerPartSprite";
        case PartDisplayKind::Constraint:
            return "World2ConstraintPartSprite";
        case PartDisplayKind::Ad:
            return "World2AdPartSprite";
        case PartDisplayKind::Toolbox:
            return "World2ToolboxPartSprite";
        case PartDisplayKind::VideoScreen:
            return "World2SharedVideoPartSprite";
    }
    return "?";
}

}  // namespace

PartDisplays& PartDisplays::getInstance() {
    return platform::perRuntime<PartDisplays>();
}

void PartDisplays::setMaker(PartDisplayKind kind, Maker maker) {
    // A later maker for the same kind replaces the earlier one; an empty maker counts as none.
    makers_[kind] = std::move(maker);
}

bool PartDisplays::hasMaker(PartDisplayKind kind) const {
    auto it = makers_.find(kind);
    return it != makers_.end() && it->second;
}

std::shared_ptr<DisplayObject> PartDisplays::make(PartDisplayKind kind,
                                                  const std::shared_ptr<IHaveViewComponent>& part) const {
    auto it = makers_.find(kind);
    if (it == makers_.end() || !it->second) throw Error(std::string("no part display for ") + kindName(kind));
    auto display = it->second(part);
    // A maker that returns null ends in the same error as a missing one, so callers never receive
    // a null display.
    if (!display) throw Error(std::string("no part display for ") + kindName(kind));
    return display;
}

}  // namespace kalvo
