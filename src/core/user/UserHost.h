#pragma once

#include <cstdint>
#include <memory>

#include "callproxy/interfaces/core/Core.gen.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

// The member "UserHost" of "com.kalvo::User": it publishes the signed-on user's data, as
// authUser to callers of the context and as the facade value "authUser" to its neighbours.
class UserHost : public Mediator, public IUserHost {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text("UserHost"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IUserHost::desc}; }
    void initialize() override;
    void dispose() override {}

    // The user data set here, else the one of KalvoVMGlobals; none before either exists.
    std::shared_ptr<IUserData> authUser() override;
    void setAuthUser(std::shared_ptr<IUserData> userData) { userData_ = std::move(userData); }

private:
    std::shared_ptr<IUserData> userData_;
};

// The signed-on user's profile id as "com.kalvo::User" gives it, for reports and messages; 0 while
// nobody is signed on, and in a runtime without contexts.
int32_t signedOnProfileId();

// The signed-on user's count of sessions, 1 in the first; 0 before the profile is known.
int32_t signedOnSessionCount();

}  // namespace kalvo
