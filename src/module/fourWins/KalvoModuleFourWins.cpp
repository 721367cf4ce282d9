#include "module/fourWins/KalvoModuleFourWins.h"

#include "module/fourWins/FourWinsMediator.h"
#include "module/fourWins/FourWinsProxy.h"

namespace kalvo::fourWins {

std::vector<const ClassInfo*> KalvoModuleFourWins::getClassList() const {
    return {&FourWinsProxy::classInfoStatic(), &FourWinsMediator::classInfoStatic()};
}

}  // namespace kalvo::fourWins
