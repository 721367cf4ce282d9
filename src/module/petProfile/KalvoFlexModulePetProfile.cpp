/*
 * Lists the mediator and the controller as the classes this module contributes, by their class
 * infos.
 */
#include "module/petProfile/KalvoFlexModulePetProfile.h"

#include "module/petProfile/PetProfileController.h"
#include "module/petProfile/PetProfileMediator.h"

namespace kalvo {

std::vector<const ClassInfo*> KalvoFlexModulePetProfile::getClassList() const {
    return {&PetProfileMediator::classInfoStatic(), &PetProfileController::classInfoStatic()};
}

}  // namespace kalvo
