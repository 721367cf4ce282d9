#include "support/smallworld/SmallWorld.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "support/AnimationFileWriter.h"
#include "support/PictureBytes.h"
#include "support/avatars/AvatarFiles.h"
#include "support/smallworld/AvatarProducts.h"
#include "support/smallworld/SnapshotCurtains.h"
#include "support/world/CurrencyPictures.h"
#include "support/world/EmoteFiles.h"
#include "support/world/PlantedRoom.h"
#include "support/world/RoomBuilder.h"
#include "support/world/StateIconPictures.h"
#include "support/world/UserPictures.h"
#include "support/world/WorldValues.h"
#include "support/world/services/AccountingService.h"
#include "support/world/services/ActivityStreams.h"
#include "support/world/services/AdminService.h"
#include "support/world/services/AuthenticationService.h"
#include "support/world/services/AvatarContestService.h"
#include "support/world/services/EmailService.h"
#include "support/world/services/EventService.h"
#include "support/world/services/FunctionalItemShop.h"
#include "support/world/services/GamingService.h"
#include "support/world/services/GroupService.h"
#include "support/world/services/LocaleFiles.h"
#include "support/world/services/LockService.h"
#include "support/world/services/ManageableResourceService.h"
#include "support/world/services/NotificationService.h"
#include "support/world/services/PaymentService.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/RepositoryService.h"
#include "support/world/services/RoomManagementService.h"
#include "support/world/services/RoomService.h"
#include "support/world/services/RouletteService.h"
#include "support/world/services/SearchService.h"
#include "support/world/services/ShopService.h"
#include "support/world/services/SignOnService.h"
#include "support/world/services/SportBetService.h"
#include "support/world/services/UserTaskService.h"
#include "support/world/services/VideoDataService.h"
#include "support/world/services/VideoRoomService.h"

namespace kalvo::testing {

SmallWorld::SmallWorld(TestWorld& world, bool roomChat, std::string looksFolder, Options options)
    : world_(world), looksFolder_(std::move(looksFolder)), returningUser_(options.dailyBonus) {
    if (world_.hosts().empty()) world_.addListener(kHost);
    const auto bytes = declarationFile(defaultMembers(), {}, roomChat, options);
    world_.addFile(std::string("/client/") + kVersion + "/bootstrap.ctz", std::string(bytes.begin(), bytes.end()));
    world_.addFile(std::string("/client/") + kManifest, std::string(kVersion) + " bootstrap.ctz\n", "text/plain");
    // The emote animations, where the client looks for resource files the manifest leaves out, and
    // the state-icon and currency pictures beside them.
    EmoteFiles::serve(world_);
    StateIconPictures::serve(world_, EmoteFiles::kClientResourceBase);
    CurrencyPictures::serve(world_, EmoteFiles::kClientResourceBase);
    // The photo booth's curtain catalogue and pictures, and Smalla's VIP background picture.
    SnapshotCurtains::serve(world_, EmoteFiles::kClientResourceBase);
    // The contest window's background movie.
    {
        AnimationFile background;
        background.stageWidth = 760;
        background.stageHeight = 490;
        background.images.push_back(
            {"", AnimationImage{
                     .bitmap = nullptr, .color = 0xFF000000u | kContestBackgroundColour, .width = 760, .height = 490}});
        const auto bytes = writeAnimationFile(background);
        world_.addFile(std::string(EmoteFiles::kClientResourceBase) + kContestBackgroundFile,
                       std::string(bytes.begin(), bytes.end()), "application/x-shockwave-flash");
    }
    // The locale bundles, from the client's locale folder.
    LocaleFiles locales(world_, world_.hosts().front());
    std::set<std::string> bundleNames;
    for (const auto& bundle : localeBundles()) {
        // One file per bundle: a second bundle of a name would silently replace the first.
        if (!bundleNames.insert(bundle.name).second)
            throw std::logic_error("the small world's locale bundle \"" + bundle.name + "\" is listed twice");
        LocaleFiles::Entries entries = bundle.entries;
        // The toolbar's image objects: the tiles' mark pictures, served beside the flags.
        if (bundle.name == "toolbar") {
            for (const auto& [key, rgb] : markColours()) {
                const std::string file = "marks/" + key + ".png";
                const auto png = makePng(kMarkWidth, kMarkHeight,
                                         std::vector<uint32_t>(kMarkWidth * kMarkHeight, 0xFF000000u | rgb));
                world_.addFile(EmoteFiles::kClientResourceBase + file, std::string(png.begin(), png.end()),
                               "image/png");
                entries.emplace_back(key, clientBase() + "resourceBase/" + file);
            }
        }
        locales.add("en_US", bundle.name, entries);
    }
    // The flag pictures of the payment pages' country choosers, one colour each, under the names
    // the flag library gives them ("flag_" + country code).
    {
        LocaleFiles::Entries flags;
        for (const auto& [code, rgb] : flagColours()) {
            const std::string file = "flags/flag_" + code + ".png";
            const auto png =
                makePng(kFlagWidth, kFlagHeight, std::vector<uint32_t>(kFlagWidth * kFlagHeight, 0xFF000000u | rgb));
            world_.addFile(EmoteFiles::kClientResourceBase + file, std::string(png.begin(), png.end()), "image/png");
            flags.emplace_back("flag_" + code, clientBase() + "resourceBase/" + file);
        }
        locales.add("en_US", "LibAssets_flags", flags);
    }
    // The mail service takes every log record and keeps the mails; the lookup is the world's own.
    email_ = std::make_unique<EmailService>(world_);
    groups_ = std::make_unique<GroupService>(world_);
    gaming_ = std::make_unique<GamingService>(world_);
    search_ = std::make_unique<SearchService>(world_);
    {
        std::vector<SearchService::Member> members;
        for (int32_t i = 0; i < kSearchMembers; ++i)
            members.push_back({kFirstMember + i, "member" + std::to_string(i + 1), i % 2 ? "Berlin" : "Hamburg",
                               static_cast<uint32_t>(20 + i), i % 2 ? "FEMALE" : "MALE", i % 2 == 1, ""});
        search_->setMembers(std::move(members));
    }
    plantTournament();
    plantGroups();
    // The skill game's score lists and Smalla's spins of the wheel of fortune.
    gaming_->setHighScore(kSkillGame, {{kBobbaId, 700}, {1003, 400}}, {{kBobbaId, 900}}, kSkillGameBest);
    gaming_->setGamesLeft(kUserId, kSkillGameSpins);
    for (const char* category :
         {"FAME_POINTS", "HOME_VALUE", "BOOST", "LEVEL", "DIMES", "SOCIAL_POINTS", "PRODUCT", "PRESTIGE"}) {
        for (const char* period : {"DAILY", "WEEKLY"})
            gaming_->setHighscores(
                category, period,
                {{1, kBobbaId, 500}, {2, 1003, 400}, {3, kUserId, 300}, {4, 1004, 200}, {5, 1005, 100}}, 3600);
        gaming_->setHighscores(
            category, "ALLTIME",
            {{1, kBobbaId, 5000}, {2, 1003, 4000}, {3, 1004, 3000}, {4, 1005, 2000}, {5, 1006, 1000}}, 3600);
    }
    admin_ = std::make_unique<AdminService>(world_);
    const LockService locks(world_);  // every name is free; the handlers keep the holders
    // The sign-on: the run command's token signs the small world's user on; the same user can
    // log in with e-mail and password.
    signOn_ = std::make_unique<SignOnService>(world_);
    signOn_->setReply(kSignOnToken, WorldReply::ok(signOnProfile(SignOnService::profile(kUserId, kUserName))));
    auth_ = std::make_unique<AuthenticationService>(world_);
    auth_->addAccount({kUserEmail, kUserPassword, Value(Text("small-world-access-code")),
                       signOnProfile(SignOnService::profile(kUserId, kUserName))});
    // The session start's fetches are answered (no balance, no stored objects), so a run that ends
    // has nothing left on its way.
    world_.setHandler("AccountingService", "getTransientBalance", [](const WorldCall&) { return WorldReply::ok(); });
    // The repository holds the start room's file and nothing stored by the user.
    repository_ = std::make_unique<RepositoryService>(world_, world_.hosts().front());
    rooms_ = std::make_unique<RoomManagementService>(world_);
    roomService_ = std::make_unique<RoomService>(world_);
    rooms_->setPropertyStore(roomService_.get());
    shop_ = std::make_unique<ShopService>(world_);
    resources_ = std::make_unique<ManageableResourceService>(world_);
    // The file of the loadable game the shop sells: it names the game that test support links in.
    repository_->put(ShopService::kTestDiceGameUri, "dpg_testdice\n");
    notifications_ = std::make_unique<NotificationService>(world_);
    payments_ = std::make_unique<PaymentService>(world_, kWebBase);
    accounting_ = std::make_unique<AccountingService>(world_, *payments_);
    // The casino games book on the same balances.
    gaming_->useBalances(*payments_, *accounting_);
    roulette_ = std::make_unique<RouletteService>(world_, *payments_, *accounting_);
    // The avatar and pet shops' products.
    AvatarProducts::plant(world_, *repository_, *shop_);
    PlantedRoom start;
    start.info = {.isrn = kStartRoom, .name = "Small square", .worldId = 1};
    start.defaultPosition = RoomBuilder::point(kStartX, kStartY);
    start.tiles = startRoomTiles();
    plantRoom(world_, *rooms_, *repository_, start);
    // The user's own room, with its background.
    PlantedRoom own;
    own.info = {.isrn = kUserRoom, .name = "Smalla's room", .owner = kUserId, .worldId = 1};
    own.defaultPosition = RoomBuilder::point(kStartX, kStartY);
    own.tiles = userRoomTiles();
    plantRoom(world_, *rooms_, *repository_, own);
    // The users' looks, served by path from the world's own host: a second listener would join the
    // service addresses and split a client's session between two brokers.
    avatars_ = std::make_unique<AvatarFiles>(world_, world_.hosts().front());
    profiles_ = std::make_unique<ProfileService>(world_);
    // A happy hour running now by the world's clock (for a day), so a run of the client meets one:
    // social points, and the home value that the furniture shop shows with its factor; a case that
    // sets its own happy hours replaces it.
    profiles_->setHappyHours({{world_.clockMs() - 3600000.0, world_.clockMs() + 86400000.0, "sp:2,homevalue:2"}});
    // The functional item a group challenge may ask the members to collect.
    shop_->addProduct({.id = kGroupChallengeItemId, .sku = kGroupChallengeItemSku});
    // The chest a group wins in the weekly challenge.
    shop_->addProduct({.id = kGroupChestId, .sku = kGroupChestSku, .type2 = "FUNCTIONAL"});
    shop_->functionalItems().addProduct({.sku = kGroupChestSku, .type2 = "FUNCTIONAL"});
    // Founding a group.
    shop_->addProduct({.id = kGroupProductId,
                       .sku = "group",
                       .attributes = {{"price", std::to_string(kGroupPrice)}},
                       .tags = {"virtual:coins"}});
    // The purchase founds the group in the group store, charged from Smalla's coins.
    shop_->lineItemPurchases().setPrice("group", kGroupPrice);
    shop_->lineItemPurchases().setBalance(kUserId, kUserCoins);
    shop_->sellGroups(*groups_, [](int32_t id) { return std::string(id == kUserId ? kUserName : ""); });
    activityStreams_ = std::make_unique<ActivityStreams>(world_);
    // The emotigrams a comment can carry.
    shop_->setShopConfiguration(
        "EMOTIGRAM",
        {{.id = "type", .children = {{.id = kEmotigramTag, .tag = kEmotigramTag, .label = "EmotigramShopCategory1"}}}});
    for (const auto& [id, sku, title, rgb] :
         {std::tuple{9401, kEmotigramHeart, "Heart", 0xE03050u}, std::tuple{9402, kEmotigramWink, "Wink", 0xF0C020u}}) {
        const std::string image = std::string("resource:/Products/Emotigram/") + sku + ".png";
        repository_->putPicture(image, kEmotigramWidth, kEmotigramHeight, rgb);
        shop_->addCatalogProduct({.id = id,
                                  .sku = sku,
                                  .type2 = "EMOTIGRAM",
                                  .attributes = {{"title", title}},
                                  .tags = {kEmotigramTag},
                                  .image = image});
    }
    addUser(kUserId, kUserName);
    profiles_->setUser({.id = kAliceId, .name = "Alice", .room = kStartRoom});
    profiles_->setUser({.id = kCarlId, .name = "Carl"});
    profiles_->setUser({.id = kBobbaId, .name = "Bobba", .room = kStartRoom});
    profiles_->setUser({.id = kCettaId, .name = "Cetta"});
    for (int32_t id : {kBobbaId, kAliceId, kCettaId}) profiles_->friendships().befriend(kUserId, id);
    // Every user's list entry, tile and profile shows a picture of its own colour.
    for (const auto& [id, rgb] :
         {std::pair{kUserId, 0x3C78D8u}, std::pair{kBobbaId, 0xE09A3Cu}, std::pair{kAliceId, 0xD85A8Cu},
          std::pair{kCarlId, 0x5AA05Au}, std::pair{kCettaId, 0x8C5AD8u}})
        UserPictures::putProfilePictures(*repository_, id, rgb);
    tasks_ = std::make_unique<UserTaskService>(world_, profiles_.get());
    videoRooms_ = std::make_unique<VideoRoomService>(world_);
    videoRooms_->setScreen(kYoutubeScreen, {"YOUTUBE"});
    videoRooms_->setNick(kUserId, kUserName);
    // The outside host is none of the servers: the lookup never sends a client's calls there.
    if (const auto hosts = world_.hosts(); std::find(hosts.begin(), hosts.end(), kVideoDataHost) == hosts.end())
        world_.addOutsideHttpsListener(kVideoDataHost);
    videoData_ = std::make_unique<VideoDataService>(world_, kVideoDataKey, std::string());
    videoData_->addVideo(kKnownVideo, {.title = kKnownVideoTitle, .duration = "PT3M20S"});
    videoData_->addVideo(kSecondVideo, {.title = kSecondVideoTitle, .duration = "PT1M5S"});
    plantEvents();
    plantAvatarContests();
}

void SmallWorld::useWorldStorage() {
    const std::string storage = std::string("http://") + kHost + ":" + std::to_string(world_.port(kHost));
    Value links = PaymentService::commonLinks(kWebBase);
    links.asObject()->set(Text("s3PublicBaseUrl"), Value(Text(storage)));
    world_.replaceHandler("ProfileService", "getCommonLinks",
                          [links](const WorldCall&) { return WorldReply::ok(links); });
}

const std::vector<std::pair<std::string, uint32_t>>& SmallWorld::flagColours() {
    static const std::vector<std::pair<std::string, uint32_t>> colours{
        {"AT", 0xC8102E}, {"CH", 0xD52B1E}, {"DE", 0x202020}, {"DK", 0xB01030},   {"FR", 0x0055A4},
        {"GR", 0x0D5EAF}, {"PL", 0xE0E0E0}, {"TR", 0xE30A17}, {"OTHER", 0x808080}};
    return colours;
}

const std::vector<std::pair<std::string, uint32_t>>& SmallWorld::markColours() {
    static const std::vector<std::pair<std::string, uint32_t>> colours{{"tagIcon_vip", 0xFFD700},
                                                                       {"tagIcon_limited", 0x00CED1},
                                                                       {"tagIcon_soldout", 0x8B0000},
                                                                       {"tagIcon_unique", 0x9400D3},
                                                                       {"sale_green", 0x32CD32}};
    return colours;
}

SmallWorld::~SmallWorld() = default;

std::string SmallWorld::clientBase() const {
    const std::string host = world_.hosts().front();
    return "http://" + host + ":" + std::to_string(world_.port(host)) + "/client/";
}

std::map<std::string, std::string> SmallWorld::clientSettings() const {
    std::map<std::string, std::string> settings{
        {"video-data-host", std::string(kVideoDataHost) + ":" + std::to_string(world_.port(kVideoDataHost))},
        {"video-data-key", kVideoDataKey},
        {"photo-api-host", std::string(kVideoDataHost) + ":" + std::to_string(world_.port(kVideoDataHost))}};
    // The picture addresses carry the picture host's port: "farm7.photos.kalvo.test:<port>".
    if (const auto hosts = world_.hosts(); std::find(hosts.begin(), hosts.end(), kPhotoHost) != hosts.end())
        settings["photo-file-domain"] = std::string(kPhotoFileDomain) + ":" + std::to_string(world_.port(kPhotoHost));
    // The users' own files (the VIP background pictures) lie on the world's host, as on the storage host.
    settings["staging-storage-host"] = std::string(kHost) + ":" + std::to_string(world_.port(kHost));
    return settings;
}

std::vector<std::string> SmallWorld::connectRules() const {
    std::vector<std::string> rules;
    for (const auto& host : world_.hosts()) {
        const std::string port = std::to_string(world_.port(host));
        rules.push_back(host + ":" + port + ":127.0.0.1:" + port);
    }
    return rules;
}

}  // namespace kalvo::testing
