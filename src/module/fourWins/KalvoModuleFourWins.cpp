/*
 * Passes the generated member classes of the game through memberClassList to whoever loads the
 * module.
 */
#include "module/fourWins/KalvoModuleFourWins.h"

#include "module/fourWins/FourWinsClientClasses.gen.h"

namespace kalvo::fourWins {

std::vector<const ClassInfo*> KalvoModuleFourWins::getClassList() const {
    return memberClassList(FourWinsClientClasses::memberClasses());
}

}  // namespace kalvo::fourWins
