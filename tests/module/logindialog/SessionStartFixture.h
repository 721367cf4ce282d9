#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/gui/Gui.rec.h"
#include "callproxy/interfaces/shop/Shop.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "callproxy/interfaces/world/World.rec.h"
#include "core/cache/InstanceCache.h"
#include "core/features/FeatureHost.h"
#include "core/mapping/Mapping.h"
#include "core/or/ObjectByUriLoader.h"
#include "core/or/ObjectRefImpl.h"
#include "core/or/ReferenceResolver.h"
#include "core/or/ResourceRefImpl.h"
#include "core/profile/ProfileHost.h"
#include "core/user/ProtectedUserData.h"
#include "core/user/UserData.h"
#include "core/utils/TimeUtils.h"
#include "core/vm/Application.h"
#include "core/vm/KalvoVMGlobals.h"
#include "domain/catalogue/AvatarConfigImpl.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/catalogue/CatalogueClientClasses.h"
#include "domain/catalogue/ProductRules.h"
#include "domain/catalogue/ShopQueries.gen.h"
#include "domain/catalogue/TemporaryLineItemIds.h"
#include "domain/content/DictionaryCollection.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/CommonLinkInfo.gen.h"
#include "domain/profile/MyProfileInfoImpl.h"
#include "domain/profile/PetProfile.gen.h"
#include "domain/services/AccountingServices.gen.h"
#include "domain/services/ProfileService.gen.h"
#include "domain/services/Services.gen.h"
#include "domain/services/ShopService.gen.h"
#include "module/inventory/Inventory.h"
#include "module/logindialog/controller/LoginMediator.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/display/Stage.h"
#include "platform/log/Log.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/Coerce.h"
#include "runtime/mvc/KalvoFacade.h"
#include "support/RecordingPageHost.h"
#include "support/client/ClientUnderTest.h"
#include "support/client/CoreTest.h"
#include "support/client/RPCTestFixture.h"
#include "support/ui/Named.h"
#include "support/world/TestWorld.h"
#include "support/world/WorldValues.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/RepositoryService.h"
#include "support/world/services/ShopService.h"

namespace kalvo::sessionstarttest {

using namespace rpctest;
using kalvo::testing::LambdaMediator;
using kalvo::testing::named;
using kalvo::testing::RecordingPageHost;
using kalvo::testing::RepositoryService;

constexpr uint32_t kOwnId = 1234567;
constexpr const char* kLoginContext = "com.kalvo::Login";
constexpr const char* kHost = "s1.kalvo.test";

// The modal stack of the GUI manager.
class ModalStack : public LambdaMediator, public Recording<IGuiManager> {
public:
    ModalStack() : LambdaMediator(Text("GuiManager"), {&IGuiManager::desc}) {}
    void addModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog, bool, bool, bool, bool) override {
        shown.push_back(dialog);
    }
    void removeModalDialog(std::shared_ptr<platform::IFlexDisplayObject> dialog) override {
        shown.erase(std::remove(shown.begin(), shown.end(), dialog), shown.end());
    }
    template <class T>
    std::shared_ptr<T> top() const {
        for (auto it = shown.rbegin(); it != shown.rend(); ++it)
            if (auto d = std::dynamic_pointer_cast<T>(*it)) return d;
        return nullptr;
    }
    std::vector<std::shared_ptr<platform::IFlexDisplayObject>> shown;
};

// What the world's controller and bus, the trackers and the task manager were asked.
class Neighbours : public LambdaMediator,
                   public Recording<IWorldController>,
                   public Recording<IAnalytics>,
                   public Recording<IFenloTracker>,
                   public Recording<ITasksUi> {
public:
    Neighbours(Text name, std::vector<const InterfaceDesc*> interests, std::vector<std::string>& log)
        : LambdaMediator(std::move(name), std::move(interests)), log_(log) {}
    void requestRoomChange(Text room, bool a, bool b, bool c, bool d, bool) override {
        log_.push_back("requestRoomChange " + room.str() + " " + flags({a, b, c, d}));
    }
    void setGiftsDelay(uint32_t ms) override { log_.push_back("setGiftsDelay " + std::to_string(ms)); }
    void createAndJoinUserRoom(std::shared_ptr<ILineItem> item, std::shared_ptr<Array> interior, uint32_t slot,
                               int32_t x, int32_t y, bool check, std::shared_ptr<Function> started,
                               std::shared_ptr<Function> result, std::shared_ptr<Function> fault, bool) override {
        log_.push_back("createAndJoinUserRoom " + std::string(item ? "item" : "none") + " " +
                       std::string(interior ? "interior" : "none") + " " + std::to_string(slot) + " " +
                       std::to_string(x) + " " + std::to_string(y) + " " + flags({check}) + " " +
                       flags({started != nullptr, result != nullptr, fault != nullptr}));
        if (result && roomAnswer.has_value()) {
            const Value answer = *roomAnswer;
            result->call(Args(&answer, 1));
        }
    }
    void trackPage(Text page) override { log_.push_back("trackPage " + page.str()); }
    void track(Text function, Args args) override {
        std::string line = "track " + function.str();
        for (const Value& v : args) line += " " + platform::toDisplayText(v).str();
        log_.push_back(line);
    }
    void showReactivationPopup(std::shared_ptr<ArrayCollection> rewards) override {
        log_.push_back("showReactivationPopup " + std::to_string(rewards ? rewards->length() : 0));
    }
    std::optional<Value> roomAnswer;

private:
    static std::string flags(std::initializer_list<bool> values) {
        std::string out;
        for (bool v : values) out += v ? '1' : '0';
        return out;
    }
    std::vector<std::string>& log_;
};

// The login manager in its context over loopback, with the user data, the profile cache, the
// repository, the shop and profile services of the world, a page, and recording neighbours.
class SessionStartTest : public ::testing::Test {
protected:
    SessionStartTest() : profiles(world), shop(world), repository(world, kHost) {
        client.context(contexts::ErrorManager, errors);
        world.setHandler("EmailService", "log", [](const WorldCall&) { return WorldReply::ok(); });
        world.replaceHandler("ObjectRepository", "invalidate", [](const WorldCall&) { return WorldReply::ok(); });

        client.texts("world", {{"requestFriendshipByInvitationMessage", "{0} invites you"}})
            .texts("auth", {{"tooYoungPopup", "Too young"}});
        ResourceManager::getInstance().setLocaleChain({Text("en_US")});

        Mapping::getInstance().mainDomain = Text("kalvo.test");
        Mapping::getInstance().webHost = Text("www.kalvo.test");
        Mapping::getInstance().isHttps = true;
        // The world's answers set the client's clock; this sets it before the first one.
        world.setClock(kNow);
        TimeUtils::applyServerTime(kNow);

        auto app = std::make_shared<Application>(stage, std::map<std::string, std::string>{}, page);
        KalvoVMGlobals::create(app, app->systemManager(), user);
        client.user(user);
        auto links = std::make_shared<CommonLinkInfo>();
        links->setBaseUrl(Text("https://web.kalvo.test"));
        record->setCommonLinkInfo(links);

        client.worldRPCManager(world);
        // The real services' stubs and the client's object classes, over the world's class mappings.
        auto& classes = client.runtime().classes();
        for (const ClassInfo* c :
             {&ProfileService::classInfoStatic(), &ShopService::classInfoStatic(), &EmailService::classInfoStatic()})
            classes.registerClass(*c);
        classes.registerAlias(ObjectRef::ALIAS, ObjectRefImpl::classInfoStatic());
        classes.registerAlias(ResourceRef::ALIAS, ResourceRefImpl::classInfoStatic());
        CatalogueClientClasses::registerAll(classes);
        classes.registerAlias(AvatarConfig::ALIAS, AvatarConfigImpl::classInfoStatic());
        const std::shared_ptr<TestRPCManager>& manager = client.rpcManager();
        resolver = std::make_shared<ReferenceResolver>(client.loop(), [this] {
            return std::dynamic_pointer_cast<ObjectRepository>(
                client.rpcManager()->getRemoteService(Text("ObjectRepository")));
        });
        InstanceCache::setResolver(resolver);
        ObjectByUriLoader::setResolver(resolver);
        ResourceRefImpl::setResolver(resolver);
        cache = std::make_shared<InstanceCache>(manager);
        ObjectRefImpl::setInstanceCache(cache);
        ObjectRefImpl::setRPCManager(manager);
        host = ProfileHost::create(manager, stage);
        client.context(contexts::ProfileManager, host).shell(modal).context(contexts::Inventory, inventory);
        auto neighbour = [this](std::string_view context, std::vector<const InterfaceDesc*> interests) {
            auto n = std::make_shared<Neighbours>(Text("Recorder"), std::move(interests), log);
            client.context(context, n);
            return n;
        };
        worldController = neighbour(contexts::World, {&IWorldController::desc});
        neighbour(contexts::WorldBus, {&IWorldController::desc});
        neighbour(contexts::Analytics, {&IAnalytics::desc});
        neighbour(contexts::FenloTracker, {&IFenloTracker::desc});
        neighbour(contexts::UserTaskManager, {&ITasksUi::desc});

        mainFacade = std::shared_ptr<IFacade>(&client.facade(), [](IFacade*) {});
        LoginMediator::setRpcManager(manager);
        LoginMediator::setMainFacade(mainFacade);
        login = std::make_shared<LoginMediator>();
        auto loginContext = client.facade().createContext(Text(kLoginContext), Text(), {}, {login});
        loginEvent = loginContext->addEventListener(Text("login"), [this](Event&) { log.push_back("login"); });
        features::disable(features::mobile);
        features::disable(features::isAir);
    }
    ~SessionStartTest() override {
        // Answers still on their way reach their callers before the client goes.
        world.release("rewards");
        settle();
        loginEvent.reset();
        client.facade().deleteContext(Text(kLoginContext));
        client.rpcManager()->disableRPC();
    }

    static constexpr double kNow = 1767000000000.0;  // 2025-12-29 09:20 UTC

    // An own profile that passes the gates, with its compact profile in the cache.
    std::shared_ptr<MyProfileInfoImpl> newProfile(const char* thumb = "/User/001/234/567/Avatars/1/thumb.png",
                                                  const char* avatarDir = "/User/001/234/567/Avatars/1/swf") {
        auto p = std::make_shared<MyProfileInfoImpl>();
        p->setProfileId(kOwnId);
        p->setName(Text("Own"));
        p->setSex(Sex::FEMALE);
        p->setDateOfBirth(0);
        p->setAvatarThumb(Text(thumb));
        p->setSessionCount(3);
        auto base = std::make_shared<BaseProfileInfo>();
        base->setProfileId(kOwnId);
        base->setName(Text("Own"));
        base->setLevel(7);
        base->setAvatarDir(Text(avatarDir));
        host->updateBaseProfileInfo(base);
        return p;
    }
    static std::string amf(const Value& v) {
        platform::Amf3Writer w(Runtime::current().classes());
        w.writeValue(v);
        return std::string(w.bytes().begin(), w.bytes().end());
    }
    void put(const std::string& uri, const std::shared_ptr<Object>& object) { repository.put(uri, amf(Value(object))); }
    // The resolver sends at frame ticks, which a manual clock only gives when moved.
    bool waitFrames(const std::function<bool()>& until) {
        for (int i = 0; i < 400 && !until(); ++i) {
            client.loop().runFrames(1);
            client.loop().runUntil(until, 25);
        }
        return until();
    }
    void settle() {
        for (int i = 0; i < 6; ++i) {
            client.loop().runFrames(1);
            client.loop().runUntil([] { return false; }, 25);
        }
    }
    // How far the start got: the user data holds the profile and the rewards were claimed.
    bool started() const { return user->profile() != nullptr && world.callCount("ProfileService", "claimRewards") > 0; }
    // The server log entry of an avatar directory reset; empty while there is none.
    std::string resetEntry() const {
        for (const auto& call : world.calls("EmailService", "log"))
            if (call.arguments.find("IllegalState.invalidAvatarDir") != std::string::npos) return call.arguments;
        return {};
    }
    bool logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }
    int calls(const char* destination, const char* operation) const { return world.callCount(destination, operation); }
    bool wait(const std::function<bool()>& until) { return client.loop().runUntil(until, kWait); }

    TestWorld world;  // outlives the client's runtime
    kalvo::testing::ClientUnderTest client{5};
    std::shared_ptr<RecordingErrorManager> errors = std::make_shared<RecordingErrorManager>();

    kalvo::testing::ProfileService profiles;
    kalvo::testing::ShopService shop;
    RepositoryService repository;
    std::shared_ptr<Stage> stage = std::make_shared<Stage>();
    std::shared_ptr<RecordingPageHost> page = std::make_shared<RecordingPageHost>();
    std::shared_ptr<ProtectedUserData> record = std::make_shared<ProtectedUserData>();
    std::shared_ptr<UserData> user = std::make_shared<UserData>(record);
    std::shared_ptr<ReferenceResolver> resolver;
    std::shared_ptr<InstanceCache> cache;
    std::shared_ptr<ProfileHost> host;
    std::shared_ptr<ModalStack> modal = std::make_shared<ModalStack>();
    std::shared_ptr<Inventory> inventory = std::make_shared<Inventory>();
    std::shared_ptr<Neighbours> worldController;
    std::shared_ptr<IFacade> mainFacade;
    std::shared_ptr<LoginMediator> login;
    std::vector<std::string> log;
    Subscription loginEvent;
};

}  // namespace kalvo::sessionstarttest
