#include "core/user/UserData.h"

#include "core/mvc/IFacade.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/profile/PrivilegeTest.h"
#include "platform/value/Error.h"

namespace kalvo {

UserData::UserData(std::shared_ptr<ProtectedUserData> record) : record_(std::move(record)) {
    if (!record_) throw Error(Text("UserData needs its record"));
    record_->setEventDispatcher(this);
}

UserData::~UserData() {
    // The record may outlive us in a key holder's hands; it must not raise into a dead object.
    if (record_->eventDispatcher() == this) record_->setEventDispatcher(nullptr);
}

const ClassInfo& UserData::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "com.kalvo.core.user::UserData", .base = &EventDispatcher::classInfoStatic()});
    return info;
}

Text UserData::name() {
    const auto& profile = record_->profile();
    return profile ? profile->name() : Text();
}

Text UserData::affiliate() {
    const auto& profile = record_->profile();
    return profile ? profile->affiliate() : Text();
}

Text UserData::environment() {
    auto facade = facade_.lock();
    return facade ? facade->getParameter(Text("environment")) : Text();
}

bool UserData::hasPrivilege(Text privilege) {
    const auto& profile = record_->profile();
    return PrivilegeTest::hasPrivilege(privilege.view(), record_->privileges().get(),
                                       profile ? profile->intrinsicPrivileges().get() : nullptr);
}

bool UserData::hasIntristicPrivilege(Text privilege) {
    const auto& profile = record_->profile();
    return PrivilegeTest::hasIntristicPrivilege(privilege.view(),
                                                profile ? profile->intrinsicPrivileges().get() : nullptr);
}

}  // namespace kalvo
