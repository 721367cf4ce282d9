/*
 * The base versions of the pet calls: those that need a real pet controller throw an Error naming
 * the method, so a derived controller must supply the ones it is asked for.
 */
#include "module/world2/controller/PetController.h"

#include "platform/value/Error.h"

namespace kalvo {

void PetController::feed(Text, std::shared_ptr<IProduct>, std::shared_ptr<IResponder>) {
    throw Error("accessing abstract method feed");
}
bool PetController::stroke(Text, std::shared_ptr<IResponder>) {
    throw Error("accessing abstract method stroke");
}
void PetController::playTrick(Text, int32_t) {
    throw Error("accessing abstract method playTrick");
}
bool PetController::isTrickAllowed(int32_t, Text) {
    throw Error("accessing abstract method isTrickAllowed");
}
int32_t PetController::getRequiredLevelForTrick(int32_t) {
    throw Error("accessing abstract method getRequiredLevelForTrick");
}
// Unlike its neighbours this one answers, with an empty optional for every trick.
std::optional<std::string_view> PetController::trickEvent(int32_t) {
    return std::nullopt;
}

}  // namespace kalvo
