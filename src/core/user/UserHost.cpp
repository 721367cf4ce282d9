#include "core/user/UserHost.h"

#include "core/mvc/IContextFacade.h"
#include "core/user/UserData.h"
#include "core/vm/KalvoVMGlobals.h"

namespace kalvo {

const ClassInfo& UserHost::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "com.kalvo.core.user::UserHost", .base = &Object::classInfoStatic(), .factory = [] {
             return std::static_pointer_cast<Object>(std::make_shared<UserHost>());
         }});
    return info;
}

std::shared_ptr<IUserData> UserHost::authUser() {
    if (userData_) return userData_;
    auto globals = KalvoVMGlobals::getInstance();
    return globals ? globals->userData() : nullptr;
}

void UserHost::initialize() {
    auto user = authUser();
    if (!user) return;
    if (auto contextFacade = facade()) contextFacade->setValue(Text("authUser"), Value(std::shared_ptr<Object>(user)));
}

}  // namespace kalvo
