/*
 * Names the three classes of the module as a fixed list. The pointers refer to what each
 * classInfoStatic() returns by reference, so the caller gets no ownership of them.
 */
#include "module/dualPlayerNextGen/KalvoModuleDualPlayerNextGen.h"

#include "module/dualPlayerNextGen/controller/DualPlayerNextGenController.h"
#include "module/dualPlayerNextGen/controller/DualPlayerNextGenMediator.h"
#include "module/dualPlayerNextGen/model/DualPlayerNextGenProxy.h"

namespace kalvo::dualPlayerNextGen {

std::vector<const ClassInfo*> KalvoModuleDualPlayerNextGen::getClassList() const {
    return {&DualPlayerNextGenMediator::classInfoStatic(), &DualPlayerNextGenController::classInfoStatic(),
            &DualPlayerNextGenProxy::classInfoStatic()};
}

}  // namespace kalvo::dualPlayerNextGen
