/*
 * Answers the module's class list from the generated table of its member classes.
 */
#include "module/share/KalvoFlexModuleShare.h"

#include "module/share/ShareClientClasses.gen.h"

namespace kalvo {

std::vector<const ClassInfo*> KalvoFlexModuleShare::getClassList() const {
    return memberClassList(ShareClientClasses::memberClasses());
}

}  // namespace kalvo
