/*
 * Closes a share dialog inside a client wired to a simulated server and checks the one request
 * that results. The fixture's constructor builds all that the dialog reads from its surroundings:
 * type bridges, a service class, resource strings, a user context and a resource manager context.
 * The test then only creates, targets and closes the dialog, and waits on the event loop for the
 * call and its answer.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "callproxy/TypeBridge.h"
#include "core/user/UserHost.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/services/ProfileService.gen.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "runtime/mvc/ControllerMediator.h"
#include "support/client/RPCTestFixture.h"
#include "support/world/services/ProfileService.h"
#include "uikit/ClientTypeBridges.h"
#include "uikit/view/windows/LinkToChangedUserContentDialog.h"

namespace kalvo::rpctest {
namespace {

// Hands out the same profile object on each call, since it is created with the user and kept for
// the user's lifetime.
class SignedOnUser : public IUserData::Unbuilt {
public:
    std::shared_ptr<IMyProfileInfo> profile() override { return profile_; }
    Text currentRoom() override { return Text(); }

private:
    std::shared_ptr<MyProfileInfoImpl> profile_ = std::make_shared<MyProfileInfoImpl>();
};

class Locales : public ControllerMediator, public IKalvoResourceManager::Unbuilt {
public:
    Text getMediatorName() const override { return Text("KalvoResourceManager"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IKalvoResourceManager::desc};
    }
    void initialize() override {}
    void dispose() override {}
    Text affiliate() override { return Text("dorvas_de"); }
};

// The partner activity reaches the test world's profile service, once per close.
class ShareDialogEndToEndTest : public RPCManagerTest {
protected:
    ShareDialogEndToEndTest() : profiles(world) {
        // Bridges and service class are registered before start(), so the client is already
        // complete when it starts.
        registerClientTypeBridges(TypeBridges::of(runtime));
        // The client's own profile service stub, in place of the fixture's recording one.
        runtime.classes().registerClass(ProfileService::classInfoStatic());
        start();
        // These two strings are the exact arguments the test later expects in the request, title
        // first.
        auto toolbar = std::make_shared<ResourceBundle>(Text("en_US"), Text("toolbar"));
        toolbar->set(Text("dorvasActivityAvatarTitle"), Value("New look"));
        toolbar->set(Text("dorvasActivityAvatar"), Value("See my new avatar"));
        ResourceManager::getInstance().addResourceBundle(toolbar);
        auto host = std::make_shared<UserHost>();
        host->setAuthUser(std::make_shared<SignedOnUser>());
        facade->createContext(Text("com.kalvo::User"), Text(), {}, {host});
        facade->createContext(Text("com.kalvo::ResourceManager"), Text(), {}, {std::make_shared<Locales>()});
    }

    testing::ProfileService profiles;
};

TEST_F(ShareDialogEndToEndTest, ClosingPostsTheAvatarActivityToTheProfileService) {
    auto dialog = std::make_shared<LinkToChangedUserContentDialog>();
    dialog->setPublishTarget(Text("avatar"));
    dialog->close();
    // The request travels through the loop, so the test waits for it; a timeout ends the test
    // here, before the arguments are compared.
    ASSERT_TRUE(wait([&] { return world.callCount("ProfileService", "postDorvasActivity") == 1; }));
    // The outer list has one entry per request and the inner one its arguments.
    EXPECT_EQ(profiles.requests("postDorvasActivity"),
              (std::vector<std::vector<std::string>>{{"New look", "See my new avatar"}}));
    // Its answer arrives and is ignored.
    ASSERT_TRUE(wait([&] { return loop->pendingLaterTasks() == 0; }));
    // Nothing in flight at the end.
    loop->runUntil([] { return false; }, 200);
}

}  // namespace
}  // namespace kalvo::rpctest
