/*
 * Checks the service stubs, which turn a typed method call into a named remote call on an RPC
 * manager. The stub cache takes a name such as RoomService(1-3029-0) and makes or finds the stub;
 * the stub sends destination, operation and arguments to the manager, and here a recording manager
 * keeps them for comparison. One large test walks the declared services and their operations
 * against a table of expected facts. The others cover room ids, typed calls, fault strategies,
 * caching, refused names and managers that are gone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "domain/DefaultClassMappings.gen.h"
#include "domain/DomainTypeBridges.h"
#include "domain/forms/Forms.gen.h"
#include "domain/services/AccountingServices.gen.h"
#include "domain/services/CallerServices.gen.h"
#include "domain/services/KalvoServices.gen.h"
#include "domain/services/ProfileService.gen.h"
#include "domain/services/RoomManagementService.gen.h"
#include "domain/services/RoomService.gen.h"
#include "domain/services/ServiceStubCache.h"
#include "domain/services/Services.gen.h"
#include "domain/services/ShopService.gen.h"
#include "platform/value/ArrayCollection.h"
#include "platform/value/ByteArray.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"
#include "support/client/RecordingRPCManager.h"

namespace kalvo {
namespace {

using testing::RecordingRPCManager;

constexpr std::string_view kRoom = "1-3029-0";

// What the servers' operation tables say of each service: how many operations its stub has,
// which of them go out uninterceptably, which are never replayed (fatal error 29 instead), and
// which other ones are not safe to repeat (they spend or move money or items, count, or send mail
// or messages: never sent again; their faults go to the caller),
// and which purchases are never sent again but still end in fatal error 29 when they fail.
struct ServiceFacts {
    // The main test looks an operation up in purchases first, then in unreplayedPurchases and
    // unrepeatable; a name in none of them is expected to be replayed, with error code 0. Rows
    // with nothing to say in the last two sets can leave them off.
    std::string_view service;
    // Zero is a valid count: such a service still needs its row, because every declared name is
    // looked up in the table.
    std::size_t operations;
    std::set<std::string_view> uninterceptable;
    std::set<std::string_view> purchases;
    std::set<std::string_view> unrepeatable = {};
    std::set<std::string_view> unreplayedPurchases = {};
};

const std::vector<ServiceFacts>& facts() {
    // Built on the first call and kept, so later calls return the same vector. The search in the
    // main test takes begin() and end() from two separate calls and depends on this.
    static const std::vector<ServiceFacts> table = {
        {"AccountingService", 10, {"debit"}, {"grant"}, {"buyDimes", "buyGroupCoins"}, {"buyVipStatus"}},
        {"AdService", 0, {}, {}},
        {"AuthenticationService", 6, {"login", "getFirebaseToken"}, {}},
        {"AdminService", 2, {}, {}},
        {"NotificationService",
         14,
         {},
         {},
         {"postComment", "postDualPlayerGameActivity", "postHighscoreActivity", "publishActivity"}},
        {"AvatarContestService", 10, {}, {}, {"vote", "submitContestEntry"}},
        {"AvatarContestAdminService", 1, {}, {}, {"testSubmitContestEntry"}},
        {"BadgeAdminService", 0, {}, {}},
        {"BundleManagementService", 0, {}, {}},
        {"CatalogManagementService", 1, {}, {}},
        {"EventService",
         9,
         {},
         {},
         {"participate", "cancelEvent", "inviteUserIds", "inviteExternPeople", "inviteFriends"}},
        {"SportBetService", 5, {}, {}, {"bet"}},
        {"GamingService", 8, {}, {}, {"amILucky", "pullCherryRedLever", "resetGamesPlayedCounter", "spinJackpot"}},
        {"GiftService", 3, {}, {}, {"acceptGift"}, {"sendGift"}},
        {"GroupService", 17, {}, {}, {"invite"}},
        {"LockService", 3, {}, {}},
        {"ClientLoggingService", 0, {}, {}},
        {"EmailService", 3, {"sendMail", "log", "validateEmail"}, {}},
        {"UserMessagingService", 0, {}, {}},
        {"ManageableResourceService", 1, {}, {}},
        {"PaymentService", 23, {}, {}, {"requestKanzalooPin"}},
        {"ProfileService",
         84,
         {"updateProfile"},
         {},
         {"resendVerificationEmail", "requestFriendship", "sendExternalInvitationMail", "reprimand", "guideReprimand",
          "postDorvasActivity", "incrementStyleSlotCount", "incrementBadge", "askFriendsForHelp", "claimRewards",
          "requestFriendshipByInvitationCode", "createEmptyAlbum", "storeAlbumPictures", "storeOthersAlbumPictures"},
         {"grantFromVip"}},
        {"QuizService", 0, {}, {}},
        {"ObjectRepository", 11, {}, {}},
        {"RoomManagementService",
         46,
         {"createPublicRoom", "updatePublicRoom", "createUserRoom", "updateUserRoom", "updateStageViewName"},
         {},
         {"startAcceptRoom", "deleteUserRoomAndSlot"}},
        {"RoomService",
         30,
         {"lockProperty"},
         {},
         {"feed", "stroke", "updateProperty", "playTrick", "informUsersAboutVipChange"}},
        {"RouletteService", 5, {}, {}, {"add", "clear", "remove"}},
        {"S3Service", 2, {}, {}},
        {"SearchService", 3, {}, {}},
        {"SignOnService", 1, {"signOn"}, {}},
        {"ShopService",
         51,
         {},
         {"satisfyForEnableHLObject", "satisfyForBoostHLObject"},
         {"exchangeFIToDimes", "exchangeFIToGroupCoins", "buyAndSendInteraction", "buyAndCreateGroup",
          "purchaseHelpProducts", "incrementFunctionalItemCount", "deleteLineItemsBySku"},
         {"purchase", "buyFunctionalItem"}},
        {"UserTaskService", 2, {}, {}, {"taskCompleted"}},
        {"VideoRoomService", 20, {}, {}, {"enqueueVideo", "requestVideo", "requestTemplateVideo"}},
    };
    return table;
}

// A value of a declared argument type, distinct for each position.
Value sampleOf(std::string_view type, int i) {
    if (type == "text") return Value(Text("arg" + std::to_string(i)));
    if (type == "int") return Value(int32_t{100 + i});
    // 3000000000 is above the largest signed 32-bit value, 2147483647, so an argument squeezed
    // through a signed int on its way would arrive changed.
    if (type == "uint") return Value::fromUint(3000000000u + static_cast<uint32_t>(i));
    if (type == "real") return Value(0.5 + i);
    // Flags alternate: positions 0, 1 and 2 give true, false, true, so a swap of two neighbouring
    // flags shows.
    if (type == "flag") return Value(i % 2 == 0);
    // A new object for each argument, so two of them differ by identity even when their contents
    // match.
    if (type == "any" || type == "map") return Value(makeObject());
    if (type == "list") return Value(makeArray({Value(i)}));
    if (type == "collection") return Value(std::make_shared<ArrayCollection>());
    if (type == "bytes") return Value(std::make_shared<ByteArray>());
    // Any other type name is looked up among the default class mappings by its qualified name, and
    // a fresh instance is made. A new argument type must be mapped there or get a line above, or
    // the failure below is reported.
    for (const auto& entry : DefaultClassMappings::entries())
        if (entry.classInfo().qualifiedName() == type) return Value(entry.classInfo().create());
    ADD_FAILURE() << "no sample for the argument type " << type;
    return Value();
}

// Arguments arrive unchanged: the same kind, the same number or text, the same object.
void expectSame(const Value& sent, const Value& arrived, const std::string& where) {
    // The kind is checked on its own, so a number that changes its kind on the way fails here
    // whatever strictEquals makes of it.
    EXPECT_EQ(sent.kind(), arrived.kind()) << where;
    EXPECT_TRUE(strictEquals(sent, arrived)) << where;
}

// gtest builds a new fixture for each test. Tests that count cache entries or recorded calls rely
// on both starting at zero.
class ServiceStubs : public ::testing::Test {
protected:
    // Gets the stub from the cache and casts it to its class. A null result is reported but still
    // returned, since the fatal ASSERT_ macros cannot be used in a function that returns a value.
    template <class T>
    std::shared_ptr<T> stub(std::string_view name) {
        auto s = std::dynamic_pointer_cast<T>(cache.getRemoteService(name, manager));
        EXPECT_TRUE(s) << name;
        return s;
    }
    // Needs at least one recorded call, as back() on an empty vector is undefined. The reference
    // can go stale once a further call makes the vector grow, so take it anew after each call.
    const RecordingRPCManager::Call& last() const { return manager->calls.back(); }

    // Declared first, so it exists before the other members are built and is destroyed after them.
    Runtime rt;
    std::shared_ptr<RecordingRPCManager> manager = std::make_shared<RecordingRPCManager>();
    ServiceStubCache cache;
    std::shared_ptr<IResponder> responder = makeResponder(nullptr);
};

TEST_F(ServiceStubs, EveryOperationGoesOutWithItsNameAndItsArgumentsUnchangedAndInOrder) {
    // Equal sizes, plus a row found for every declared name, keep the table from holding rows for
    // services that are no longer declared.
    ASSERT_EQ(facts().size(), KalvoServices::all.size());
    std::size_t total = 0;
    for (std::string_view declared : KalvoServices::all) {
        auto found =
            std::find_if(facts().begin(), facts().end(), [&](const ServiceFacts& f) { return f.service == declared; });
        ASSERT_NE(found, facts().end()) << declared;
        const ServiceFacts& f = *found;
        // Room-bound services are asked for with a room id, giving for example
        // RoomService(1-3029-0), the others by their bare name. The stub's own name() stays bare
        // in both cases, while the destination of its calls carries the id.
        const bool bound = KalvoServices::isRoomBound(f.service);
        const std::string name =
            bound ? std::string(f.service) + "(" + std::string(kRoom) + ")" : std::string(f.service);
        auto service = std::dynamic_pointer_cast<KalvoService>(cache.getRemoteService(name, manager));
        ASSERT_TRUE(service) << name;
        EXPECT_EQ(service->name().view(), f.service);
        const auto ops = service->operations();
        EXPECT_EQ(ops.size(), f.operations) << f.service;
        total += ops.size();
        // Collects what really went out uninterceptably. Comparing it with the table's set after
        // the loop catches a table entry that matches no operation, which the check inside the
        // loop cannot see.
        std::set<std::string_view> seenUninterceptable;
        for (const ServiceOperation& op : ops) {
            const std::string where = name + "." + std::string(op.name);
            ValueList args;
            for (std::size_t i = 0; i < op.parameterTypes.size(); ++i)
                args.push_back(sampleOf(op.parameterTypes[i], static_cast<int>(i)));
            // Exactly one call must be added. The check is fatal because last() would otherwise
            // hand back the previous operation's call, or be used on an empty record.
            const std::size_t before = manager->calls.size();
            service->invoke(op.name, responder, args);
            ASSERT_EQ(manager->calls.size(), before + 1) << where;
            const auto& call = last();
            EXPECT_EQ(call.destination, name) << where;
            EXPECT_EQ(call.operation, op.name) << where;
            EXPECT_EQ(call.responder, responder) << where;
            // Fatal, since the loop below indexes both lists by the same position.
            ASSERT_EQ(call.args.size(), args.size()) << where;
            for (std::size_t i = 0; i < args.size(); ++i)
                expectSame(args[i], call.args[i], where + " #" + std::to_string(i));
            EXPECT_EQ(call.interceptable, !f.uninterceptable.contains(op.name)) << where;
            if (!call.interceptable) seenUninterceptable.insert(op.name);
            const bool unreplayed = f.unreplayedPurchases.contains(op.name);
            const bool purchase = f.purchases.contains(op.name);
            // Strategy and error code vary separately. In ShopService, satisfyForEnableHLObject
            // gives LOGOUT with 29, purchase gives NO_REPLAY with 29, buyAndCreateGroup gives
            // NO_REPLAY with 0, and getProductsBySku gives REPLAY with 0.
            EXPECT_EQ(service->getFaultStrategyIdForMethod(op.name), purchase ? ServiceFaultStrategy::LOGOUT
                                                                     : unreplayed || f.unrepeatable.contains(op.name)
                                                                         ? ServiceFaultStrategy::NO_REPLAY
                                                                         : ServiceFaultStrategy::REPLAY)
                << where;
            EXPECT_EQ(service->getErrorCodeForMethod(op.name), purchase || unreplayed ? 29 : 0) << where;
        }
        EXPECT_EQ(seenUninterceptable, f.uninterceptable) << f.service;
    }
    // The sum of the operation counts in the table. Adding or removing an operation means changing
    // both its row and this number.
    EXPECT_EQ(total, 371u);
}

TEST_F(ServiceStubs, RoomBoundStubsSendToTheRoomsDestinationAndUnboundOnesToThePlainName) {
    // The part in brackets becomes the stub's room id and returns in the destination of its calls.
    auto bound = stub<RoomService>("RoomService(1-3029-0)");
    bound->leaveRoom(responder, Text("a"), Text("b"));
    EXPECT_EQ(last().destination, "RoomService(1-3029-0)");
    EXPECT_EQ(last().operation, "leaveRoom");
    ASSERT_EQ(last().args.size(), 2u);
    EXPECT_EQ(last().args[0].asText(), "a");
    EXPECT_EQ(last().args[1].asText(), "b");

    // A room-bound service can also be asked for without an id.
    stub<RoomService>("RoomService")->getCurrentFeedLimit(responder, Text("pet-1"));
    EXPECT_EQ(last().destination, "RoomService");

    auto video = stub<VideoRoomService>("VideoRoomService(1-3206-0-0)");
    video->readyToPlay(responder, Text("app"), 42.0);
    EXPECT_EQ(last().destination, "VideoRoomService(1-3206-0-0)");

    // A stub whose room id is empty sends to the plain name.
    bound->setServiceIsrn(Text(""));
    bound->releaseController(responder);
    EXPECT_EQ(last().destination, "RoomService");
    EXPECT_TRUE(last().args.empty());
}

TEST_F(ServiceStubs, TypedOperationsPassTheirArgumentsAsDeclared) {
    auto profile = stub<ProfileService>("ProfileService");
    // The null in third place must arrive as an argument. If it were dropped, the last flag would
    // move to index 2 and be taken for another parameter.
    profile->setAvatarBaseUri(responder, Text("s3:avatars/f"), true, nullptr, false);
    ASSERT_EQ(last().args.size(), 4u);
    EXPECT_EQ(last().args[0].asText(), "s3:avatars/f");
    EXPECT_TRUE(last().args[1].asBool());
    EXPECT_TRUE(last().args[2].isNull());
    // The kind is checked before the value, so an argument of another kind that merely reads as
    // false does not pass.
    EXPECT_TRUE(last().args[3].isBool());
    EXPECT_FALSE(last().args[3].asBool());

    // Same names on other services are other operations.
    profile->getFirebaseToken(responder);
    EXPECT_EQ(last().destination, "ProfileService");
    EXPECT_TRUE(last().args.empty());
    // The capital S is part of the operation name that is sent, so the method's spelling has to be
    // kept.
    profile->cancelFriendShip(responder, 7);
    EXPECT_EQ(last().operation, "cancelFriendShip");

    // A form argument does not make a call uninterceptable; the operation does.
    profile->updatePetProfile(responder, std::make_shared<PetProfileUpdateForm>());
    EXPECT_TRUE(last().interceptable);
    profile->updateProfile(responder, Value(makeObject()));
    EXPECT_FALSE(last().interceptable);

    auto rooms = stub<RoomManagementService>("RoomManagementService");
    // Three arguments of one type with different numbers, so a mixed-up order shows.
    rooms->setBoostFactor(responder, 1, 2, 3);
    ASSERT_EQ(last().args.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(last().args[i].asInt(), i + 1);
    rooms->createUserRoom(responder, std::make_shared<UserRoomCreationForm>());
    EXPECT_EQ(last().destination, "RoomManagementService");
    EXPECT_FALSE(last().interceptable);

    // A keyword of C++ names the method "delete_"; the operation stays "delete".
    stub<S3Service>("S3Service")->delete_(responder, nullptr, std::make_shared<ArrayCollection>());
    EXPECT_EQ(last().operation, "delete");

    auto group = stub<GroupService>("GroupService");
    auto small = std::make_shared<ByteArray>(), medium = std::make_shared<ByteArray>(),
         large = std::make_shared<ByteArray>();
    group->setPicture(responder, small, medium, large);
    // The three pictures have the same type, so the compiler would not notice swapped parameters;
    // comparing identities does.
    EXPECT_EQ(last().args[0].identity(), small.get());
    EXPECT_EQ(last().args[2].identity(), large.get());
}

TEST_F(ServiceStubs, FaultStrategyAndErrorCodeGoByTheExactOperationName) {
    struct Case {
        std::string_view service, operation;
        int32_t strategy, code;
    };
    // Names are matched exactly: another case or a trailing blank gives 0 and 0, as does an
    // unknown or empty name. These lookups do not throw, unlike invoke with an unknown operation.
    // The rows for debit and log show that an uninterceptable operation can still be one that is
    // replayed.
    const Case cases[] = {
        {"ShopService", "purchase", 5, 29},
        {"ShopService", "Purchase", 0, 0},
        {"ShopService", "purchase ", 0, 0},
        {"ShopService", "", 0, 0},
        {"ShopService", "noSuchOperation", 0, 0},
        {"ShopService", "getProductsBySku", 0, 0},
        {"AccountingService", "buyVipStatus", 5, 29},
        {"AccountingService", "debit", 0, 0},
        {"ProfileService", "updateProfile", 0, 0},
        {"ProfileService", "grantFromVip", 5, 29},
        {"RoomManagementService", "createUserRoom", 0, 0},
        {"EmailService", "log", 0, 0},
    };
    for (const Case& c : cases) {
        auto s = cache.getRemoteService(c.service, manager);
        EXPECT_EQ(s->getFaultStrategyIdForMethod(c.operation), c.strategy) << c.service << "." << c.operation;
        EXPECT_EQ(s->getErrorCodeForMethod(c.operation), c.code) << c.service << "." << c.operation;
    }
    // The cases above use bare numbers; these two checks tie 0 and 1 to their names.
    EXPECT_EQ(ServiceFaultStrategy::REPLAY, 0);
    EXPECT_EQ(ServiceFaultStrategy::LOGOUT, 1);
    // A set drops duplicates, so a size of five means that these strategies all have different
    // values.
    const std::set<int32_t> ids = {ServiceFaultStrategy::REPLAY, ServiceFaultStrategy::LOGOUT,
                                   ServiceFaultStrategy::IGNORE, ServiceFaultStrategy::RELOAD_CURRENT_ROOM,
                                   ServiceFaultStrategy::SYNC_INVENTORY};
    EXPECT_EQ(ids.size(), 5u);
}

TEST_F(ServiceStubs, TheSameNameGivesTheSameStubAndARoomIdAnother) {
    auto first = cache.getRemoteService("EmailService", manager);
    EXPECT_EQ(cache.getRemoteService("EmailService", manager), first);
    auto plain = cache.getRemoteService("RoomService", manager);
    auto bound = cache.getRemoteService("RoomService(1-3029-0)", manager);
    EXPECT_NE(plain, bound);
    EXPECT_EQ(cache.getRemoteService("RoomService(1-3029-0)", manager), bound);
    EXPECT_NE(cache.getRemoteService("RoomService(1-3029-1)", manager), bound);
    EXPECT_EQ(std::dynamic_pointer_cast<KalvoService>(bound)->serviceIsrn(), "1-3029-0");
    // Null rather than an empty text, since no id was given.
    EXPECT_TRUE(std::dynamic_pointer_cast<KalvoService>(plain)->serviceIsrn().isNull());
    // The key is the whole name with its id: EmailService, RoomService, and RoomService with each
    // of two room ids. Repeated requests add nothing.
    EXPECT_EQ(cache.size(), 4u);
}

TEST_F(ServiceStubs, NamesOfAnotherFormGiveNoStubAndKeepNothing) {
    // An id has three or four parts split by hyphens. Two parts, five parts, an empty part,
    // letters or a two-digit first part are refused, and so are a space before the bracket, text
    // after it, or a bracket left open.
    for (std::string_view name :
         {"", "RoomService(ab)", "RoomService(12-3-4)", "RoomService(1-3029)", "RoomService(1-3029-0-0-0)",
          "RoomService(1-3029-0", "RoomService()", "RoomService (1-3029-0)", "RoomService(1-3029-0)x", "Room Service",
          "Shop-Service", "RoomService(1--0)", "RoomService(1-3029-)", "(1-3029-0)", "RoomService(x1-2-3)"}) {
        // A malformed name gives null without an exception, whereas a well-formed name with no
        // stub class behind it throws. Callers have to expect both.
        EXPECT_EQ(cache.getRemoteService(name, manager), nullptr) << name;
    }
    EXPECT_EQ(cache.size(), 0u);
    for (std::string_view id : {"1-3029-0", "1-3206-0-0", "0-4711-2", "9-1-1-1"})
        EXPECT_TRUE(ServiceStubCache::isRoomId(id)) << id;
}

TEST_F(ServiceStubs, AWellFormedNameWithoutAStubClassIsNotAvailable) {
    // These names pass the form check and fail only when the class is looked up. The message
    // repeats the name as it was asked for, room id included: "Service: NoSuchService(1-3029-0) is
    // not available."
    for (std::string_view name : {"NoSuchService", "NoSuchService(1-3029-0)", "KalvoService", "LogMessage"}) {
        try {
            cache.getRemoteService(name, manager);
            ADD_FAILURE() << name << " gave a stub";
        } catch (const Error& e) {
            EXPECT_EQ(e.message().str(), "Service: " + std::string(name) + " is not available.");
        }
    }
    // A failed lookup must leave no entry behind, or a later request could find it instead of
    // getting the error.
    EXPECT_EQ(cache.size(), 0u);
}

TEST_F(ServiceStubs, EveryServiceNameYieldsItsStubRegisteredUnderItsAlias) {
    // The bridges have to be registered before the crossings at the end of the loop use them.
    registerDomainTypeBridges(TypeBridges::of(rt));
    // A registry apart from the runtime's, filled with the default mappings just to look up the
    // aliases.
    ClassRegistry registry;
    DefaultClassMappings::registerDefaultClassMappings(registry);
    for (std::string_view name : KalvoServices::all) {
        auto s = std::dynamic_pointer_cast<KalvoService>(cache.getRemoteService(name, manager));
        ASSERT_TRUE(s) << name;
        EXPECT_EQ(s->name().view(), name);
        // Compares addresses: the stub must report the very descriptor registered under its alias,
        // for example com.kalvo.domain.services.ShopService.
        EXPECT_EQ(&s->classInfo(), registry.classForAlias("com.kalvo.domain.services." + std::string(name))) << name;
        // What the call interfaces hand out as an IKalvoService crosses a proxy as the stub itself.
        std::shared_ptr<IKalvoService> asInterface = s;
        // The trip out and back has to keep the object; a copy or a wrapper would fail the
        // identity check.
        const Value crossed = bridgedToValue("kalvo::IKalvoService", asInterface);
        EXPECT_EQ(crossed.identity(), s.get());
        EXPECT_EQ(bridgedFromValue<IKalvoService>("kalvo::IKalvoService", crossed), asInterface);
    }
    // One entry for each declared name, as none was asked for with a room id.
    EXPECT_EQ(cache.size(), 33u);
}

TEST_F(ServiceStubs, AClassRegisteredInTheRuntimeUnderAServiceNameIsTheOneMade) {
    // The runtime's registry decides, as a client class registered for a stub's name would.
    struct Renamed {
        // A local class may not have static data members, so the descriptor sits in a static
        // function variable. It then lives until the program ends, longer than the fixture's
        // runtime.
        static const ClassInfo& info() {
            static const ClassInfo cls({.qualifiedName = "com.kalvo.domain.services::Renamed", .factory = [] {
                                            return std::static_pointer_cast<Object>(std::make_shared<ShopService>());
                                        }});
            return cls;
        }
    };
    // The bare name Renamed is enough to find this class in the services' package, and its factory
    // makes a ShopService, which the cast below confirms.
    rt.classes().registerClass(Renamed::info());
    EXPECT_TRUE(std::dynamic_pointer_cast<ShopService>(cache.getRemoteService("Renamed", manager)));
}

TEST_F(ServiceStubs, CallsByNameCheckTheOperationAndItsArgumentCount) {
    auto shop = stub<ShopService>("ShopService");
    // One argument fits getFunctionalItemCount but not incrementFunctionalItemCount.
    const Value one[] = {Value(Text("sku"))};
    EXPECT_THROW(shop->invoke("getFunctionalItemCount", responder, {}), Error);
    EXPECT_THROW(shop->invoke("incrementFunctionalItemCount", responder, one), Error);
    EXPECT_THROW(shop->invoke("noSuchOperation", responder, one), Error);
    // The checks come before sending, so none of the three refused calls reached the manager.
    EXPECT_TRUE(manager->calls.empty());
    shop->invoke("getFunctionalItemCount", responder, one);
    EXPECT_EQ(last().args[0].asText(), "sku");
}

TEST_F(ServiceStubs, AStubWhoseManagerIsGoneSaysSoInsteadOfLosingTheCall) {
    auto email = stub<EmailService>("EmailService");
    // The stub does not keep its manager alive: dropping this handle ends it, and the next call
    // has to throw. last() must not be used from here on, as it goes through manager.
    manager.reset();
    EXPECT_THROW(email->validateEmail(responder, Text("a@b.c")), Error);
}

// The manager as the context's member: the stub uses its two call operations.
class MemberManager : public IRPCManager::Unbuilt {
public:
    // The destination of each call, and true if it came through the interceptable operation.
    std::vector<std::pair<std::string, bool>> sent;
    void callRemoteMethod(Text destination, Text, std::shared_ptr<IResponder>, Args) override {
        sent.emplace_back(destination.str(), true);
    }
    void callRemoteMethodUninterceptable(Text destination, Text, std::shared_ptr<IResponder>, Args) override {
        sent.emplace_back(destination.str(), false);
    }
};

TEST_F(ServiceStubs, AManagerGivenAsTheContextsMemberCarriesTheCalls) {
    auto member = std::make_shared<MemberManager>();
    auto auth = std::make_shared<AuthenticationService>();
    // Set directly, without the cache; the weak pointer leaves ownership with this test. Of the
    // two operations called next only login is uninterceptable, so the record reads true, then
    // false.
    auth->setRPCManager(std::weak_ptr<IRPCManager>(member));
    auth->logoutUser(responder);
    auth->login(responder, nullptr);
    ASSERT_EQ(member->sent.size(), 2u);
    EXPECT_EQ(member->sent[0], std::make_pair(std::string("AuthenticationService"), true));
    EXPECT_EQ(member->sent[1], std::make_pair(std::string("AuthenticationService"), false));
    // The only strong reference goes, and the stub throws just as one does that got its manager
    // through the cache.
    member.reset();
    EXPECT_THROW(auth->logoutUser(responder), Error);
}

}  // namespace
}  // namespace kalvo
