#include "module/petProfile/KalvoFlexModulePetProfile.h"

#include "module/petProfile/PetProfileController.h"

namespace kalvo {

std::vector<const ClassInfo*> KalvoFlexModulePetProfile::getClassList() const {
    return {&PetProfileController::classInfoStatic()};
}

}  // namespace kalvo
