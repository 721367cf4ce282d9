/*
 * Supplies the module's class list by passing the generated member classes through
 * memberClassList().
 */
#include "module/sportBets/KalvoModuleSportBets.h"

#include "module/sportBets/SportBetsClientClasses.gen.h"

namespace kalvo {

std::vector<const ClassInfo*> KalvoModuleSportBets::getClassList() const {
    return memberClassList(SportBetsClientClasses::memberClasses());
}

}  // namespace kalvo
