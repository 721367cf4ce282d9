#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "core/user/UserHost.h"
#include "core/utils/TickProvider.h"
#include "domain/DefaultClassMappings.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "module/user/UserController.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "support/client/CoreTest.h"
#include "support/client/SessionNeighbours.h"

namespace kalvo::sessiontest {

// The user session's controller in a runtime of its own, signed on as kOwnId with an own
// profile, its neighbours recording into `log`. Pushed messages go straight to the handler that
// the message table names for their type.
class SessionTest : public testing::CoreTest {
protected:
    static constexpr int32_t kOwnId = 4711;

    SessionTest() {
        EventLoop::install(runtime, loop);
        DefaultClassMappings::registerDefaultClassMappings(runtime.classes());
        registerCoreTypeBridges(TypeBridges::of(runtime));
        profile->setProfileId(static_cast<uint32_t>(kOwnId));
        profile->setHelpInfo(std::make_shared<HelpInfo>());
        record->setProfile(profile);
        facade->createContext(Text(TickProvider::CONTEXT), Text(), {}, {std::make_shared<TickProvider>()});
        facade->createContext(contexts::RPCManager, Text(), {}, {messaging});
        facade->createContext(contexts::ProfileManager, Text(), {}, {cache});
        facade->createContext(contexts::Alert, Text(), {}, {postOffice});
        facade->createContext(contexts::UserTaskManager, Text(), {}, {std::make_shared<TaskManager>(log)});
        facade->createContext(contexts::FunctionalItemInventory, Text(), {}, {std::make_shared<FunctionalItems>(log)});
        facade->createContext(contexts::ErrorManager, Text(), {}, {std::make_shared<ErrorManager>(log)});
        auto host = std::make_shared<UserHost>();
        host->setAuthUser(user);
        facade->createContext(contexts::User, Text(), {}, {host, controller});
        record->setProfileId(kOwnId);  // signs on
        loop->runOnce();
        log.clear();
    }
    ~SessionTest() override { facade->deleteContext(contexts::User); }

    // Hands a message of that type and body to the controller's handler for the type.
    void push(std::string_view type, std::shared_ptr<Object> body) {
        for (const auto& entry : UserController::messageTable()) {
            if (entry.type != type) continue;
            (controller.get()->*entry.handler)(pushed(type, Value(std::move(body))));
            loop->runOnce();  // contexts resolved on the way answer in a later turn
            return;
        }
        FAIL() << "no handler for " << type;
    }
    bool logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
    size_t countOf(const std::string& line) const { return std::count(log.begin(), log.end(), line); }

    std::shared_ptr<EventLoop> loop = std::make_shared<EventLoop>(std::make_shared<platform::ManualClock>(), 7);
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
