#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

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
        facade->createContext(Text("com.kalvo::RPCManager"), Text(), {}, {messaging});
        facade->createContext(Text("com.kalvo::ProfileManager"), Text(), {}, {cache});
        facade->createContext(Text("com.kalvo::Alert"), Text(), {}, {postOffice});
        facade->createContext(Text("com.kalvo::UserTaskManager"), Text(), {}, {std::make_shared<TaskManager>(log)});
        facade->createContext(Text("com.kalvo.hlo::FunctionalItemInventoryController"), Text(), {},
                              {std::make_shared<FunctionalItems>(log)});
        facade->createContext(Text("com.kalvo::ErrorManager"), Text(), {}, {std::make_shared<ErrorManager>(log)});
        auto host = std::make_shared<UserHost>();
        host->setAuthUser(user);
        facade->createContext(Text("com.kalvo::User"), Text(), {}, {host, controller});
        record->setProfileId(kOwnId);  // signs on
        loop->runOnce();
        log.clear();
    }
    ~SessionTest() override { facade->deleteContext(Text("com.kalvo::User")); }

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
