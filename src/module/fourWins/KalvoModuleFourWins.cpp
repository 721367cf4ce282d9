#include "module/fourWins/KalvoModuleFourWins.h"

#include "module/fourWins/FourWinsProxy.h"

namespace kalvo::fourWins {

std::vector<const ClassInfo*> KalvoModuleFourWins::getClassList() const {
    return {&FourWinsProxy::classInfoStatic()};
}

}  // namespace kalvo::fourWins
