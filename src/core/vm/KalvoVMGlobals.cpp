/*
 * Makes the record once per runtime and finds it again through the runtime, which keeps it both
 * claimed by type and owned.
 */
#include "core/vm/KalvoVMGlobals.h"

#include "platform/value/Runtime.h"

namespace kalvo {

std::shared_ptr<KalvoVMGlobals> KalvoVMGlobals::create(std::shared_ptr<Application> application,
                                                       std::shared_ptr<Sprite> systemManager,
                                                       std::shared_ptr<UserData> userData) {
    Runtime& runtime = Runtime::current();
    auto made = std::make_shared<KalvoVMGlobals>(std::move(application), std::move(systemManager), std::move(userData));
    // The claim comes before own, so a second create throws here and its new record is dropped
    // unregistered.
    runtime.claim<KalvoVMGlobals>(made.get(), "trying to reinstantiate KalvoVMGlobals");
    runtime.own(made);
    return made;
}

std::shared_ptr<KalvoVMGlobals> KalvoVMGlobals::getInstance() {
    KalvoVMGlobals* p = Runtime::current().instance<KalvoVMGlobals>();
    return p ? p->shared_from_this() : nullptr;
}

}  // namespace kalvo
