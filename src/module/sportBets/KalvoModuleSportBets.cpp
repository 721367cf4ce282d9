#include "module/sportBets/KalvoModuleSportBets.h"

#include "module/sportBets/SportBetsMediator.h"
#include "module/sportBets/SportBetsProxy.h"

namespace kalvo {

std::vector<const ClassInfo*> KalvoModuleSportBets::getClassList() const {
    return {&SportBetsProxy::classInfoStatic(), &SportBetsMediator::classInfoStatic()};
}

}  // namespace kalvo
