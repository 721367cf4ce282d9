/*
 * Checks that a user host takes the signed-on user from the globals when its context is created,
 * and that a user set later replaces it for callers who ask through the context.
 */
#include <gtest/gtest.h>

#include <memory>

#include "callproxy/Contexts.gen.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "core/user/UserHost.h"
#include "core/vm/KalvoVMGlobals.h"
#include "runtime/context/Contexts.h"
#include "support/client/CoreTest.h"

namespace kalvo {
namespace {

class UserHostTest : public testing::CoreTest {};

TEST_F(UserHostTest, PublishesTheUserOfTheGlobalsThroughTheContext) {
    auto host = std::make_shared<UserHost>();
    EXPECT_EQ(host->authUser(), nullptr);  // no globals yet

    auto user = std::make_shared<UserData>(std::make_shared<ProtectedUserData>());
    // The globals must hold the user before the context is created, because the host is expected
    // to have it right after createContext.
    KalvoVMGlobals::create(nullptr, nullptr, user);
    auto context = facade->createContext(contexts::User, Text(), {}, {host});

    EXPECT_EQ(Contexts::get(contexts::User)->as<IUserHost>().authUser(), user);
    EXPECT_EQ(context->getValue("authUser").asObject(), user);
    EXPECT_EQ(host->getMediatorName().str(), "UserHost");

    auto other = std::make_shared<UserData>(std::make_shared<ProtectedUserData>());
    host->setAuthUser(other);
    EXPECT_EQ(Contexts::get(contexts::User)->as<IUserHost>().authUser(), other);
}

}  // namespace
}  // namespace kalvo
