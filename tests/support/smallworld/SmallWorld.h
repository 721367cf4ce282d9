#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "support/world/PlantedRoom.h"
#include "support/world/TestWorld.h"

namespace kalvo::testing {

class AccountingService;
class AdminService;
class EmailService;
class GamingService;
class SearchService;
class AvatarContestService;
class SportBetService;
class GroupService;
class ActivityStreams;
class AuthenticationService;
class EventService;
class AvatarFiles;
class NotificationService;
class PaymentService;
class RouletteService;
class ProfileService;
class RepositoryService;
class RoomManagementService;
class RoomService;
class SignOnService;
class ShopService;
class ManageableResourceService;
class UserTaskService;
class VideoDataService;
class VideoRoomService;
class FunctionalItemShop;

// Which client a small world's declarations make: a desktop one by default (the features "mobile"
// and "tablet" switched off), or, for the tests of the mobile paths, a phone (mobile) or a tablet
// (mobile and tablet), whose declarations leave those switches on.
// With streamBar the user's sign-on also loads the social side bar's activation, which opens the
// bar beside the room (the run's world does; tests of the bar ask for it).
struct SmallWorldOptions {
    bool mobile = false;
    bool tablet = false;
    bool streamBar = false;
    // The daily jackpot wheels start with the world, and the user comes for her third session, so
    // they open at her first room entry.
    bool dailyBonus = false;
    // These contexts need a module the client does not carry: loading one fails, as when its
    // module cannot be fetched.
    std::vector<std::string> contextsWithoutTheirModule{};
};

// A small world in the test world: what the client needs to start and enter its first room. The
// client files under "/client/" (a version manifest and the declaration file it names, with the
// built-in contexts, the main context and the world context declared), the lookup, the log
// service, the sign-on, and the start room "1-3100-0" with its room service and room file.
class SmallWorld {
public:
    static constexpr const char* kHost = "s1.kalvo.test";
    static constexpr const char* kVersion = "v7";
    static constexpr const char* kManifest = "versions.txt";
    static constexpr const char* kMainContext = contexts::Main.data();
    // The small world's user: signed on with the token, or logged in with e-mail and password.
    static constexpr const char* kSignOnToken = "small-world-sign-on-token";
    static constexpr int32_t kUserId = 1001;
    // The coins Smalla has for founding a group, and the price of the product "group" (its
    // getTransientBalance answers none: a test that founds scripts kUserCoins as her balance).
    static constexpr int32_t kUserCoins = 1000;
    static constexpr int32_t kGroupPrice = 500;
    static constexpr const char* kUserName = "Smalla";
    static constexpr const char* kUserEmail = "smalla@kalvo.test";
    static constexpr const char* kUserPassword = "Small-World-1";
    // Smalla's current country, as her own profile gives it, and the client's edition (the
    // resource manager's affiliate): the coin machine's window offers their web methods.
    static constexpr const char* kUserCountry = "GR";
    static constexpr const char* kClientEdition = "tamsel";
    // Smalla's own profile with her current country.
    static Value ownProfile(const Value& profile);
    // The own membership record a profile carries: the group and the role there.
    static Value groupMembership(const std::string& groupId, const std::string& role);
    // From now on Smalla's own profile names kClientEdition as her affiliate, which the signed-on
    // client takes as its edition: the run's client is that edition. Other cases keep the default one.
    void useClientEdition();
    // From now on the common links name the world's own host as the storage's public base, where
    // every listener serves the world's files: storage addresses (the styles' previews, stored
    // files) reach them. Other cases keep a storage host that no listener serves.
    void useWorldStorage();
    // From now on Smalla has kUserHelps of kUserMaxHelps helps in her own profile, and the shop
    // sells the help bundle kHelpBundle (kHelpBundleHelps helps) and the extension kHelpExtension
    // (kHelpExtensionHelps more at once) for coins, charged like owned items from her kUserCoins;
    // a purchase pushes her new balance and helps.
    void sellHelps();
    static constexpr int32_t kUserHelps = 3, kUserMaxHelps = 3;
    static constexpr const char* kHelpBundle = "HELP5";
    static constexpr int32_t kHelpBundleHelps = 5, kHelpBundlePrice = 50;
    static constexpr const char* kHelpExtension = "MAXHELP5";
    static constexpr int32_t kHelpExtensionHelps = 5, kHelpExtensionPrice = 100;
    // From now on Smalla has kUserDimes dimes and may buy dimes in her own profile; she owns
    // kUserExchangeItems of the functional item kExchangeItem, which the shop exchanges at
    // kExchangeRate dimes each, and the accounting service sells the bundle kDimesBundle
    // (kDimesBundleDimes dimes for kDimesBundleCoins coins).
    void sellDimes();
    static constexpr int32_t kUserDimes = 40;
    static constexpr const char* kExchangeItem = "coffee";
    static constexpr int32_t kUserExchangeItems = 12, kExchangeRate = 3;
    static constexpr const char* kDimesBundle = "dimes100";
    static constexpr int32_t kDimesBundleDimes = 100, kDimesBundleCoins = 450;
    // The channel credential pair the small world's client is set up with.
    static constexpr const char* kChannelUser = "0123456789abcdef0123456789abcdef";
    static constexpr const char* kChannelPassword = "fedcba9876543210fedcba9876543210";
    // The room the client enters first: public, on the server, with a walkable area and a
    // default avatar position. The run names it as the launch parameter "room", since a phone
    // client (the mobile variant) starts elsewhere.
    static constexpr const char* kStartRoom = "1-3100-0";
    static constexpr double kStartX = 400;
    static constexpr double kStartY = 300;
    // The background tiles, solid colours: the start room is 2000 x 1000 in four tiles of
    // 1000 x 500; the user's own room "0-<kUserId>-0" is 1400 x 600 in two tiles.
    // The run's start room's coin machine (container "M1", its object "S"), a 40 x 60 picture of one
    // colour standing at (kCoinMachineX, kCoinMachineY), left of the living room's chair: a click
    // opens the coin purchase window.
    static constexpr const char* kCoinMachine = "M1";
    static constexpr const char* kCoinMachineType = "CoinMachineObject";
    static constexpr double kCoinMachineX = 100, kCoinMachineY = 200;
    static constexpr int kCoinMachineWidth = 40, kCoinMachineHeight = 60;
    static constexpr uint32_t kCoinMachineColour = 0xD4A017;
    static constexpr const char* kUserRoom = "0-1001-0";
    static const std::vector<PlantedRoom::Tile>& startRoomTiles();
    static const std::vector<PlantedRoom::Tile>& userRoomTiles();
    // Plants the user's own room again, holding the item containers: 1400 x 600 in its two tiles,
    // a room loft, the avatar's default place (200, 450), and the placeable area when given.
    void plantUserRoom(ValueList containers, Value placeableArea = Value());
    // Plants the start room again, holding the item containers: its four tiles, the walkable area
    // given (none: (100, 100) to (700, 500)) and its default place (kStartX, kStartY).
    void plantStartRoom(ValueList containers, ValueList walkableArea = {});
    // Plants the coin machine's product; its container for a room file (the living room holds it).
    Value coinMachine();
    // The client's locale bundles for "en_US": "toolbar", "world", "cht" and "alert", served from the client's
    // locale folder, read once from the files in smallworld/bundles in the order bundles.txt lists them. The main
    // context declares the three (so they are there before the first room is entered), the world context "world" and
    // the room chat "cht". The chat lists kWelcomeLine in every room it enters.
    static const std::vector<PlantedRoom::Bundle>& localeBundles();
    // The bundles of a folder as localeBundles() reads its own: a listed bundle without its file, or
    // a bundle file that is not listed, throws std::runtime_error.
    static std::vector<PlantedRoom::Bundle> readLocaleBundles(const std::string& folder);
    // The flag pictures of the payment pages ("LibAssets_flags", "flag_" + code), kFlagWidth x
    // kFlagHeight, one opaque colour per country.
    static const std::vector<std::pair<std::string, uint32_t>>& flagColours();
    static constexpr int kFlagWidth = 26;
    static constexpr int kFlagHeight = 18;
    // The pictures of the product tiles' marks and sale icon in "toolbar" ("tagIcon_vip",
    // "tagIcon_limited", "tagIcon_soldout", "tagIcon_unique", "sale_green"), kMarkWidth x
    // kMarkHeight, one opaque colour each.
    static const std::vector<std::pair<std::string, uint32_t>>& markColours();
    static constexpr int kMarkWidth = 20;
    static constexpr int kMarkHeight = 12;
    // The "cht" bundle's "welcomeMessage".
    static constexpr const char* kWelcomeLine = "Welcome to the Small square! Say hello to the others.";
    // The world context: the main context's scripts load it when the user is logged in, and its
    // own scripts enter the start room once its members are in.
    static constexpr const char* kWorldContext = contexts::World.data();
    static constexpr const char* kChatContext = contexts::Chat.data();
    static constexpr const char* kTasksContext = contexts::UserTaskManager.data();
    static constexpr const char* kGameContext = contexts::GameController.data();
    // The room video window, loaded after sign-on; the start room's window screen allows YouTube
    // videos, and the video data stand-in knows two. It answers over HTTPS at its own outside
    // host with the key below; clientSettings() points a client's look-ups there.
    static constexpr const char* kYoutubeContext = contexts::Youtube.data();
    // The profile windows' controller, loaded after sign-on, and the type of each window.
    static constexpr const char* kProfileController = contexts::ProfileController.data();
    static constexpr const char* kProfileWindowType = contexts::ProfileWindow.data();
    static constexpr const char* kYoutubeScreen = "1-3100-0_youtube";
    static constexpr const char* kVideoPlaylistContext = contexts::VideoPlaylist.data();
    static constexpr const char* kVideoDataHost = "videos.kalvo.test";
    static constexpr const char* kVideoDataKey = "small-world-video-key";
    static constexpr const char* kKnownVideo = "kalvoVid001";
    static constexpr const char* kKnownVideoTitle = "Sunset over the square";
    static constexpr const char* kSecondVideo = "kalvoVid002";
    static constexpr const char* kSecondVideoTitle = "Dancing in the rain";
    // The video screen of the user's own room (plantVideoScreenRoom): the placed item kScreenBox
    // holds the object kScreenObject with a shared video part; the screen's id is the room id,
    // "_" and the MD5 digest of the two uids. The photo service knows kPhotoId, whose 200 x 100
    // picture of one colour kPhotoColor is served at kPhotoPicture on the outside picture host.
    static constexpr const char* kScreenBox = "VIDEOBOX";
    static constexpr const char* kScreenObject = "SCREEN01";
    static constexpr const char* kScreenProduct = "object:/Catalog/VideoScreen";
    static constexpr const char* kVideoScreen = "0-1001-0_9de14b2de387220779415ee777e2d2a8";
    static constexpr double kScreenX = 700, kScreenY = 420;
    static constexpr const char* kPhotoId = "5150";
    static constexpr const char* kPhotoLink = "https://www.flickr.com/photos/smalla/5150/";
    static constexpr const char* kPhotoFileDomain = "photos.kalvo.test";
    static constexpr const char* kPhotoHost = "farm7.photos.kalvo.test";
    static constexpr const char* kPhotoPicture = "/42/5150_c0ffee_d.jpg";
    static constexpr uint32_t kPhotoColor = 0x2080E0;
    static constexpr int kPhotoWidth = 200, kPhotoHeight = 100;
    // The notification centre: its data member first, then the post office; texts of "alert".
    static constexpr const char* kAlertContext = contexts::Alert.data();
    // Coin purchase, loaded when a feature first asks for it: its model, controller and window control.
    static constexpr const char* kBillingContext = contexts::Billing.data();
    // The web VIP dialog, loaded when the toolbar's VIP button or a link first asks for it; texts
    // of "billing". Its AccountingService sells the three VIP deals against the payment
    // service's balances.
    static constexpr const char* kPremiumMembershipContext = contexts::PremiumMembership.data();
    // The common links' base address, which the payment links join.
    static constexpr const char* kWebBase = "http://www.kalvo.test";
    // The type of another user's activity stream context (one per stream owner, named after the
    // Alert context with "::Activity_" and the id): the stream's window, which adds the stream view.
    static constexpr const char* kOtherActivityContext = contexts::OtherActivity.data();
    static constexpr const char* kPetController = contexts::PetController.data();
    // The events window, loaded on first use; texts of "events". The event store holds three
    // coming events: the top event kTopEvent of Bobba in the start room, and two of the user in
    // the own room (kUserEvent and the one after it); Bobba invited the user to the top event and
    // she said yes.
    static constexpr const char* kEventsContext = contexts::Events.data();
    // The world rankings, loaded on first use by the toolbar or an "openHighscore" link. The gaming
    // service holds a list for every category and period: Smalla is in the daily and weekly ones
    // (rank 3 of 5), not in the all-time ones (5 entries of 5000 down to 1000).
    static constexpr const char* kHighscoreContext = contexts::Highscore.data();
    // The emotigram shop (EMOTIGRAM): one category, kEmotigramTag, with two emotigrams, each with a
    // picture of its own colour (kEmotigramWidth by kEmotigramHeight).
    static constexpr const char* kEmotigramTag = "type:emotigramlove";
    static constexpr const char* kEmotigramHeart = "EMO_HEART";
    static constexpr const char* kEmotigramWink = "EMO_WINK";
    static constexpr int kEmotigramWidth = 40;
    static constexpr int kEmotigramHeight = 36;
    // The functional item of a group challenge's FI objective.
    static constexpr int32_t kGroupChallengeItemId = 9301;
    static constexpr const char* kGroupChallengeItemSku = "group_challenge_hammer";
    // The friends window, loaded on first use by the toolbar's search; texts of "friends". The
    // search service holds kSearchMembers members (ids from kFirstMember, "member1" ...), half with a
    // picture; Alice (kAliceId) and Carl (kCarlId) are users a test puts in the start room.
    static constexpr const char* kFriendsContext = contexts::Friends.data();
    // The invitation of friends: the GUI manager's "invite" and the friends window's "share" open
    // it (loading it first); texts of "share".
    static constexpr const char* kShareContext = contexts::Share.data();
    // The friend synchronisation, loaded at sign-on; the promotions, loaded at sign-on and when the
    // synchronisation ends (the world offers none by default, so the context deletes itself).
    static constexpr const char* kFriendSyncContext = contexts::FriendSync.data();
    static constexpr const char* kPromotionContext = contexts::Promotion.data();
    static constexpr int32_t kSearchMembers = 15;
    static constexpr int32_t kFirstMember = 2001;
    static constexpr int32_t kAliceId = 1101;
    static constexpr int32_t kCarlId = 1102;
    // Smalla's friends: Bobba and Alice, online (in the start room, for the profile service), and
    // Cetta (kCettaId), offline. The world counts them as Smalla's friends (who may be asked for
    // Helps); a client learns of its friends from the world only as friendships are made, so a
    // case that wants them in the signed-on client's friend list calls putFriendList there.
    static constexpr int32_t kCettaId = 1103;
    // Inside the signed-on client (WorldClient::in): Bobba, Alice and Cetta become friends of the
    // own friend list, the first two online.
    static void putFriendList();
    // The style contest, loaded on first use by an "openAvatarContest" link; texts of
    // "avatarContest". The running contest kRunningContest is voting, with entries of Smalla and
    // Bobba; the upcoming kUpcomingContest takes entries (none yet).
    static constexpr const char* kAvatarContestContext = contexts::AvatarContest.data();
    static constexpr int32_t kRunningContest = 301;
    static constexpr int32_t kUpcomingContest = 302;
    // The finished contests: kPastContests of them, newest kNewestPastContest first (12 top
    // styles; the one before it 10); one logo reference has no public address.
    static constexpr int32_t kNewestPastContest = 222;
    static constexpr int32_t kPastContests = 22;
    static constexpr int32_t kPastContestWithoutLogoAddress = 215;
    // The contest window's background movie among the resource files: one frame of 760 x 490 in
    // kContestBackgroundColour.
    static constexpr const char* kContestBackgroundFile = "avatarContest/contestBackground.swf";
    static constexpr uint32_t kContestBackgroundColour = 0xB0407C;
    // Football betting, made by the football button. The tournament kTournament has five matches:
    // 1 and 2 played in 2018 (Smalla's tips 808 and 825), 3 (tipped as a draw), 4 and 5 in 2100;
    // its high score gives Bobba 90, 1003 and Smalla 80 each, 1004 70.
    static constexpr const char* kSportBetsContext = contexts::SportBets.data();
    // The skill games, loaded by the skill-game machine of the run's start room (kSkillGameMachine,
    // a 40 x 60 picture at (kSkillGameX, kSkillGameY)), whose click opens kSkillGame's entry window.
    // The game needs kSkillGamePoints for the wheel of fortune; its lists hold Bobba (700 today,
    // 900 this week) and 1003 (400 today); Smalla's best is kSkillGameBest and she has
    // kSkillGameSpins spins left.
    static constexpr const char* kSkillBasedGamesContext = contexts::SkillBasedGames.data();
    static constexpr const char* kSkillGameMachine = "G1";
    static constexpr const char* kSkillGameType = "SkillGameObject";
    static constexpr const char* kSkillGame = "g1";
    static constexpr int32_t kSkillGamePoints = 500;
    static constexpr uint32_t kSkillGameBest = 350;
    static constexpr int32_t kSkillGameSpins = 2;
    static constexpr double kSkillGameX = 520, kSkillGameY = 170;
    static constexpr int kSkillGameWidth = 40, kSkillGameHeight = 60;
    static constexpr uint32_t kSkillGameColour = 0x7A3FBF;
    // Plants the skill-game machine's product; its container for a room file.
    Value skillGameMachine();
    // The run's photo booth (container kPhotoBooth), a 40 x 60 picture at (kPhotoBoothX,
    // kPhotoBoothY) between the roulette table and the skill-game machine: a click opens the photo
    // booth for Smalla. Plants its product; its container for a room file.
    static constexpr const char* kPhotoBooth = "P1";
    static constexpr const char* kPhotoBoothType = "PhotoBoothObject";
    static constexpr double kPhotoBoothX = 450, kPhotoBoothY = 180;
    static constexpr int kPhotoBoothWidth = 40, kPhotoBoothHeight = 60;
    static constexpr uint32_t kPhotoBoothColour = 0x00897B;
    Value photoBooth();
    static constexpr int32_t kTournament = 467;
    // The functional item the PRODUCT ranking counts, and the amount a case gives Smalla (the
    // small world's inventory holds none, so the inventory window's list stays as it is).
    static constexpr const char* kCandyPointsSku = "FI_CF_Candy_Points";
    static constexpr int32_t kCandyPoints = 42;
    // The world shops' opener and factory, loaded on first use (WorldShops plants their shops' data).
    static constexpr const char* kShopOpenerContext = contexts::ShopOpener.data();
    static constexpr const char* kWorldShopFactoryContext = contexts::WorldShopFactory.data();
    static constexpr const char* kGiftShopContext = contexts::GiftShop.data();
    static constexpr const char* kPetGiftShopContext = contexts::PetGiftShop.data();
    static constexpr const char* kStageViewContext = contexts::StageView.data();
    static constexpr int32_t kBobbaId = 1002;
    // The run's second user, for a second client beside Smalla's: Dora, with a look of her own
    // (one of looks()), signed on with kSecondSignOnToken once plantSecondUser ran.
    static constexpr int32_t kSecondUserId = 1004;
    static constexpr const char* kSecondUserName = "Dora";
    static constexpr const char* kSecondSignOnToken = "small-world-second-sign-on-token";
    void plantSecondUser();
    static constexpr const char* kGroupId = "g-kalvo-crew";
    static constexpr const char* kGroupName = "Kalvo Crew";
    static constexpr int32_t kGroupProductId = 9311;
    // Smalla's group runs an FI challenge (collect the hammer) against "Rivals" with the chest as
    // reward product; it has two past challenges (the older against "DUMMY", no opponent) and
    // stands in GOLD of the league and global high scores, with kRivalsGroupId in SILVER.
    static constexpr int32_t kGroupChestId = 9312;
    static constexpr const char* kGroupChestSku = "group_challenge_chest";
    static constexpr const char* kRivalsGroupId = "g-rivals";
    static constexpr int32_t kTopEvent = 41;
    static constexpr int32_t kUserEvent = 42;

    // Every user the small world knows has a look: the folder a save of it through the client's
    // creator view stored, served as the directory of the avatar file host that the base profiles
    // name. smallworld_avatars saves each look; the default figure (head, body, legs) wears the
    // look's garments (skus of AvatarProducts).
    struct Look {
        int32_t userId;
        const char* name;
        std::vector<std::string> garments;
    };
    static const std::vector<Look>& looks();
    // Where the saved looks are: <folder>/<avatarPath(user)>/swf/still.swf ... The first call in a
    // build tree (or after the declarations or the looks changed) runs smallworld_avatars to save
    // them, under a lock that programs running side by side share; throws with the end of its log
    // when the save fails.
    static std::string savedLooksFolder();
    // The colours of a user's saved look that tell it from the others: the main colours of its
    // largest thumbnail ("thumb/preview_300.png"; each over at least a hundredth of its opaque
    // pixels, so no blend of two items' edges) that no other look's thumbnail shows: its shirt and
    // trousers, from its neck to its feet (every figure has the same head). Throws when a look is
    // not saved.
    static std::vector<uint32_t> lookColours(int32_t userId);
    // The colours of a saved look's parts from the top down, read down the middle of its largest
    // thumbnail: its head, its shirt and its trousers.
    struct LookParts {
        uint32_t head = 0, shirt = 0, trousers = 0;
    };
    static LookParts lookParts(int32_t userId);
    // Whether rgb lies within tolerance per channel of one of the colours: rooms draw a look's
    // frames JPEG-coded and scaled.
    static bool nearColour(const std::vector<uint32_t>& colours, uint32_t rgb, int tolerance = 24);
    // "/User/000/001/001/Avatars/look" for 1001: where a user's avatar files are on the avatar file host.
    static std::string avatarPath(int32_t userId);

    using Options = SmallWorldOptions;
    static Options phone() { return {.mobile = true}; }
    static Options tablet() { return {.mobile = true, .tablet = true}; }

    // looksFolder: where the users' saved looks are; empty: the users have no look (the world the
    // looks are saved in).
    explicit SmallWorld(TestWorld& world, bool roomChat = false, std::string looksFolder = savedLooksFolder(),
                        Options options = {});
    SmallWorld(TestWorld& world, Options options) : SmallWorld(world, false, savedLooksFolder(), options) {}
    ~SmallWorld();

    // "http://s1.kalvo.test:PORT/client/": where the client's own files are.
    std::string clientBase() const;
    // The broker address of the one listener.
    std::string serviceUrl() const { return world_.brokerUrls(); }
    // "host:port:127.0.0.1:port" for every listener.
    std::vector<std::string> connectRules() const;
    // The client settings of the world's outside services: "video-data-host" (with its port) and
    // "video-data-key". The client reaches them over HTTPS and trusts certificateAuthorityPem()
    // for them.
    std::map<std::string, std::string> clientSettings() const;
    std::string certificateAuthorityPem() const { return world_.certificateAuthorityPem(); }

    // The declaration file: each built-in context that start-up loads by name, the main context
    // and the world context; the member named for a context is added when it completes, then
    // everyContext (a script, or empty) runs in each of them. The main context loads the world
    // context on "login"; the world context, once its world controller is in, enters the start
    // room. The room, object, avatar and item-editing context types follow, each adding its
    // declared members when it completes.
    // With roomChat the room chat is declared too, and the world context loads it after entering
    // the start room (the run command's world does; tests that make the chat themselves do not).
    // The first context start-up loads switches off the features the options' client lacks,
    // before its members are added.
    static std::vector<uint8_t> declarationFile(const std::map<std::string, std::string>& members,
                                                const std::string& everyContext = {}, bool roomChat = false,
                                                Options options = {});
    // The contexts start-up loads by name, in its order.
    static const std::vector<std::string>& loadedContexts();
    // The members the small world's contexts get: context name -> member class names, separated
    // by spaces.
    static const std::map<std::string, std::string>& defaultMembers();

    SignOnService& signOnService() { return *signOn_; }
    AuthenticationService& authenticationService() { return *auth_; }
    RoomManagementService& roomManagementService() { return *rooms_; }
    RepositoryService& repositoryService() { return *repository_; }
    RoomService& roomService() { return *roomService_; }
    // Edit mode of an own room marks and clears line items at the shop. The world's one shop and
    // profile services: a test sets them up through these (a second one is refused).
    ShopService& shopService() { return *shop_; }
    // The priming of shop tags and object texts, which the resource cache asks for.
    ManageableResourceService& manageableResourceService() { return *resources_; }
    // The base profiles: the small world's user, and each user added here; every domain's bad-word
    // list is empty until a test sets one.
    ProfileService& profileService() { return *profiles_; }
    // The user tasks: none open unless a test or plantTasks sets them.
    UserTaskService& taskService() { return *tasks_; }
    // The run's progress of the small world's user: level 30, 20 fame points short of level 31,
    // with open tasks (two chat lines, the own room, one that opens the tasks window, one hidden,
    // one whose button opens the style contest); the fame points of the chat task make level 31.
    void plantTasks();
    // The stored notifications and read marks: none stored at first.
    NotificationService& notificationService() { return *notifications_; }
    // The coin bundles and the payment providers (no bundles at first).
    PaymentService& paymentService() { return *payments_; }
    AccountingService& accountingService() { return *accounting_; }
    AvatarFiles& avatarFiles() { return *avatars_; }
    // The users' activity streams (the stream operations of "NotificationService"): empty at first.
    ActivityStreams& activityStreams() { return *activityStreams_; }
    // The user's own room again, holding the video screen kScreenBox (facing "N" at kScreenX,
    // kScreenY); the room grants the user "VIDEO_BROADCAST" and "CONFIGURE_VIDEOROOM", and the
    // screen allows FLICKR, WEBCAM and YOUTUBE. The photo kPhotoId is served. The room also holds
    // the containers given.
    void plantVideoScreenRoom(ValueList more = {});
    // The rooms' video screens and the video data stand-in.
    VideoRoomService& videoRoomService() { return *videoRooms_; }
    VideoDataService& videoDataService() { return *videoData_; }
    // A user the profile service knows, with its saved look on the avatar file host (one of
    // looks()), online in the room given (offline without one); throws when the looks' folder
    // holds none for the user.
    void addUser(int32_t userId, const std::string& name, const std::string& room = {});
    // The functional items' descriptors, products and counts (no items, no counts at first).
    FunctionalItemShop& functionalItemShop();
    // The events and their guests.
    EventService& eventService() { return *events_; }
    // The mails the clients send (with the log's records), the groups' members (no one in a
    // group at first) and the moderators' profile edits.
    EmailService& emailService() { return *email_; }
    GroupService& groupService() { return *groups_; }
    GamingService& gamingService() { return *gaming_; }
    AvatarContestService& avatarContestService() { return *avatarContest_; }
    SportBetService& sportBetService() { return *sportBets_; }
    AdminService& adminService() { return *admin_; }
    // The side bar's profile matches: none proposed at first.
    SearchService& searchService() { return *search_; }
    // The casino games: a roulette table's context (loaded by whoever opens a table), the slot
    // machine's and the daily jackpot wheels' (loaded by whoever needs them). Stakes, wins and
    // spins are booked on the payment service's balances.
    static constexpr const char* kRouletteContext = "com.kalvo.games::Roulette";
    static constexpr const char* kSlotMachineContext = "com.kalvo.games::SlotMachine";
    static constexpr const char* kDailyBonusContext = "com.kalvo.games::DailyBonus";
    RouletteService& rouletteService() { return *roulette_; }
    // The run's slot machine (container "M2"), a 40 x 60 picture standing at (kSlotMachineX,
    // kSlotMachineY), left of the living room's lamp: a click opens the slot machine.
    static constexpr const char* kSlotMachine = "M2";
    static constexpr const char* kSlotMachineType = "SlotMachineObject";
    static constexpr double kSlotMachineX = 600, kSlotMachineY = 200;
    static constexpr int kSlotMachineWidth = 40, kSlotMachineHeight = 60;
    static constexpr uint32_t kSlotMachineColour = 0x8E24AA;
    Value slotMachine();
    // The run's roulette table (container "M3"), a 60 x 40 picture standing at (kRouletteTableX,
    // kRouletteTableY) between the chair and the skill-game machine, its second part a clip whose
    // sprite carries the betting field's class name; its properties are the table's stakes and
    // currency. A click opens the roulette window for the start room.
    static constexpr const char* kRouletteTable = "M3";
    static constexpr const char* kRouletteTableType = "RouletteObject";
    static constexpr const char* kRouletteFieldClass = "com.kalvo.module.roulette.rouletteObject::PlayingField_Adapter";
    static constexpr double kRouletteTableX = 330, kRouletteTableY = 200;
    static constexpr int kRouletteTableWidth = 60, kRouletteTableHeight = 40;
    static constexpr uint32_t kRouletteTableColour = 0x1B5E20;
    static constexpr int kRouletteMinStake = 10, kRouletteMaxStake = 1000;
    Value rouletteTable();
    static constexpr const char* kStreamBarContext = contexts::UserStreamBar.data();
    static constexpr const char* kStreamBarActivationContext = contexts::UserStreamBarActivation.data();

private:
    TestWorld& world_;
    std::string looksFolder_;
    bool clientEdition_ = false;
    bool helpsSold_ = false;
    bool dimesSold_ = false;
    bool returningUser_ = false;
    // The sign-on's own profile: ownProfile, with the client edition once useClientEdition ran
    // the helps once sellHelps ran and the dimes once sellDimes ran.
    Value signOnProfile(const Value& profile) const;
    std::unique_ptr<SignOnService> signOn_;
    std::unique_ptr<AuthenticationService> auth_;
    std::unique_ptr<RoomManagementService> rooms_;
    std::unique_ptr<RepositoryService> repository_;
    std::unique_ptr<RoomService> roomService_;
    std::unique_ptr<ShopService> shop_;
    std::unique_ptr<ManageableResourceService> resources_;
    std::unique_ptr<AvatarFiles> avatars_;
    std::unique_ptr<ProfileService> profiles_;
    std::unique_ptr<UserTaskService> tasks_;
    std::unique_ptr<NotificationService> notifications_;
    std::unique_ptr<PaymentService> payments_;
    std::unique_ptr<AccountingService> accounting_;
    std::unique_ptr<ActivityStreams> activityStreams_;
    std::unique_ptr<VideoRoomService> videoRooms_;
    std::unique_ptr<VideoDataService> videoData_;
    std::unique_ptr<EventService> events_;
    std::unique_ptr<EmailService> email_;
    std::unique_ptr<GroupService> groups_;
    std::unique_ptr<GamingService> gaming_;
    std::unique_ptr<RouletteService> roulette_;
    std::unique_ptr<AvatarContestService> avatarContest_;
    std::unique_ptr<SportBetService> sportBets_;
    std::unique_ptr<AdminService> admin_;
    std::unique_ptr<SearchService> search_;
    void plantEvents();
    void plantAvatarContests();
    void plantTournament();
    // Smalla leads "Kalvo Crew" with Bobba, who joined during the running challenge, and Carl.
    void plantGroups();
};

}  // namespace kalvo::testing
