#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "callproxy/Contexts.gen.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "core/utils/TickProvider.h"
#include "domain/DefaultClassMappings.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "module/user/UserController.h"
#include "support/client/ClientUnderTest.h"
#include "support/client/SessionNeighbours.h"

namespace kalvo::sessiontest {

// The user session's controller in a runtime of its own, signed on as kOwnId with an own
// profile, its neighbours recording into `log`. Pushed messages go straight to the handler that
// the message table names for their type.
class SessionTest : public ::testing::Test {
protected:
    static constexpr int32_t kOwnId = 4711;

    SessionTest() {
        DefaultClassMappings::registerDefaultClassMappings(client.runtime().classes());
        profile->setProfileId(static_cast<uint32_t>(kOwnId));
        profile->setHelpInfo(std::make_shared<HelpInfo>());
        record->setProfile(profile);
        client.context(contexts::TickProvider, std::make_shared<TickProvider>())
            .context(contexts::RPCManager, messaging)
            .context(contexts::ProfileManager, cache)
            .context(contexts::Alert, postOffice)
            .context(contexts::UserTaskManager, std::make_shared<TaskManager>(log))
            .context(contexts::FunctionalItemInventory, std::make_shared<FunctionalItems>(log))
            .context(contexts::ErrorManager, std::make_shared<ErrorManager>(log));
        client.user(user, controller);
        record->setProfileId(kOwnId);  // signs on
        client.loop().runOnce();
        log.clear();
    }
    ~SessionTest() override { client.facade().deleteContext(Text(contexts::User)); }

    // Hands a message of that type and body to the controller's handler for the type.
    void push(std::string_view type, std::shared_ptr<Object> body) {
        for (const auto& entry : UserController::messageTable()) {
            if (entry.type != type) continue;
            (controller.get()->*entry.handler)(pushed(type, Value(std::move(body))));
            client.loop().runOnce();  // contexts resolved on the way answer in a later turn
            return;
        }
        FAIL() << "no handler for " << type;
    }
    bool logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
    size_t countOf(const std::string& line) const { return std::count(log.begin(), log.end(), line); }

    testing::ClientUnderTest client{7};
    Log log;
    std::shared_ptr<ProtectedUserData> record = std::make_shared<ProtectedUserData>();
    std::shared_ptr<UserData> user = std::make_shared<UserData>(record);
    std::shared_ptr<MyProfileInfoImpl> profile = std::make_shared<MyProfileInfoImpl>();
    std::shared_ptr<Messaging> messaging = std::make_shared<Messaging>(log);
    std::shared_ptr<ProfileCache> cache = std::make_shared<ProfileCache>(log);
    std::shared_ptr<PostOffice> postOffice = std::make_shared<PostOffice>(log);
    std::shared_ptr<UserController> controller = std::make_shared<UserController>(user);
};

}  // namespace kalvo::sessiontest
