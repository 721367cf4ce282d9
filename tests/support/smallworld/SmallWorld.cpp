#include "support/smallworld/SmallWorld.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <stdexcept>
#include <tuple>
#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/scripting/Script.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/profile/SocialNetwork.gen.h"
#include "module/world2/objects/objects/DeclaredWorldMembers.h"
#include "platform/display/BitmapData.h"
#include "platform/render/JpegCodec.h"
#include "platform/render/PngCodec.h"
#include "platform/swf/SwfOutput.h"
#include "platform/value/Runtime.h"
#include "runtime/context/ContextDeclarationFile.h"
#include "runtime/context/Contexts.h"
#include "support/AnimationFileWriter.h"
#include "support/PictureBytes.h"
#include "support/avatars/AvatarFiles.h"
#include "support/smallworld/AvatarProducts.h"
#include "support/smallworld/SnapshotCurtains.h"
#include "support/world/CurrencyPictures.h"
#include "support/world/EmoteFiles.h"
#include "support/world/FurnitureProducts.h"
#include "support/world/PlantedProduct.h"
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

// The three contexts start-up makes itself are not among them.
const std::vector<std::string>& SmallWorld::loadedContexts() {
    static const std::vector<std::string> names{
        "com.kalvo::GenericFactory",
        "com.kalvo::ActionUtil",
        "com.google::Analytics",
        "com.kalvo::FenloTracker",
        "com.kalvo::Inventory",
        "com.kalvo::ResourceManager",
        "com.kalvo::ErrorManager",
        "com.kalvo.bus::User",
        "com.kalvo.bus::World",
        "com.kalvo::User",
        "com.kalvo::GuiManager",
        "com.kalvo::LockManager",
        "com.kalvo::PropertyManager",
        "com.kalvo::BubbleManager",
        "com.kalvo.module.logging::Manager",
        "com.kalvo::GiftManager",
        "com.kalvo::LocalStateManager",
        "com.kalvo.hlo::HLOUtil",
        "com.kalvo.utils::ConverterUtil",
        "com.kalvo::UserInteraction",
        "com.kalvo::HappyHour",
        "com.kalvo::DualPlayerProductController",
        "com.kalvo::Badwords",
        "com.kalvo.app::Adverts",
    };
    return names;
}

const std::map<std::string, std::string>& SmallWorld::defaultMembers() {
    static const std::map<std::string, std::string> members{
        {"com.kalvo::GenericFactory", "com.kalvo.core.factory::GenericFactory"},
        // The one buyer of owned items beside the buy dialog, and the acceptance of gifts.
        {"com.kalvo::Inventory", "com.kalvo.module.inventory::Inventory com.kalvo.module.inventory::GenericBuyDialog"},
        {"com.kalvo::GiftManager", "com.kalvo.module.gift::PendingGiftMediator"},
        // Product tile lists and paged catalogue data for views outside a shop window.
        {"com.kalvo::ShopFactory", "com.kalvo.module.shop::ShopFactory"},
        // The analytics events go to the desktop's sink, which drops them.
        {"com.google::Analytics", "com.kalvo.core.analytics::Analytics com.kalvo.core.analytics::GoogleAnalytics"},
        {"com.kalvo::FenloTracker", "com.kalvo.core.analytics::FenloTracker"},
        {"com.kalvo::ResourceManager", "com.kalvo.module.resources::KalvoResourceManager"},
        {"com.kalvo::ErrorManager", "com.kalvo.module.error::ErrorManagerMediator"},
        {"com.kalvo.bus::User", "com.kalvo.module.builtin::BusMediator"},
        {"com.kalvo.bus::World", "com.kalvo.module.builtin::BusMediator"},
        {"com.kalvo::User", "com.kalvo.core.user::UserHost com.kalvo.module.user::UserController"},
        {"com.kalvo::BubbleManager", "com.kalvo.module.guimanager::BubbleManager"},
        {"com.kalvo::GuiManager",
         "com.kalvo.module.guimanager::GuiManager com.kalvo.module.guimanager::QualityController "
         "com.kalvo.module.guimanager::SnapShotController"},
        {"com.kalvo.utils::ConverterUtil", "com.kalvo.utils::ConverterUtil"},
        {"com.kalvo::Badwords", "com.kalvo.core.utils::BadwordsController"},
        {"com.kalvo::ActionUtil", "com.kalvo.core.utils::ActionUtil"},
        {"com.kalvo::LockManager", "com.kalvo.module.lock::LockManager"},
        {"com.kalvo::LocalStateManager", "com.kalvo.module.state::LocalStateManager"},
        {"com.kalvo.module.logging::Manager", "com.kalvo.module.logging::LogManager"},
        {"com.kalvo::PropertyManager", "com.kalvo.module.properties::PropertyManager"},
        // The two-player games sold as products, asked for at start so that offers of them are known.
        {"com.kalvo::DualPlayerProductController", "com.kalvo.module.dualPlayerNextGen::DualPlayerProductController"},
        // The happy hours the profile service answers (none unless a test sets them).
        {"com.kalvo::HappyHour", "com.kalvo.world2.happyHour::HappyHourController"},
        // Every interaction a user sends goes through its controller.
        {"com.kalvo::UserInteraction", "com.kalvo.userInteraction::UserInteractionController"},
        // The functional items' data: utilities, descriptors, products, the item inventory.
        {"com.kalvo.hlo::HLOUtil", "com.kalvo.hlo::HLOUtil"},
        {"com.kalvo.hlo::HLONeedsPool", "com.kalvo.hlo::HLONeedsPool"},
        {"com.kalvo.hlo::HLOFIProductCache", "com.kalvo.hlo::ProductCacheController"},
        {"com.kalvo.hlo::HelpProductCache", "com.kalvo.hlo::HelpProductCacheController"},
        {"com.kalvo.hlo::FunctionalItemInventoryController", "com.kalvo.hlo::FunctionalItemInventoryController"},
        // The item inventory's window: its model before the mediator that opens it.
        {"com.kalvo.hlo::FunctionalItemInventory",
         "com.kalvo.hlo::FunctionalItemInventoryProxy com.kalvo.hlo::FunctionalItemInventoryMediator"},
        {"com.kalvo.world2::HLOManager", "com.kalvo.world2::HLOManager com.kalvo.hlo::HelpObjectController"},
        // The user's tasks: the list before the manager and the tasks UI, which take it at their start.
        {kTasksContext,
         "com.kalvo.module.tasks::OpenUserTasks com.kalvo.module.tasks::UserTaskManager "
         "com.kalvo.module.tasks::TasksMediator"},
        // The top bar, which the tasks load to show their progress in it.
        {"com.kalvo::TopBar", "com.kalvo.module.guimanager::TopBarMediator"},
        {kMainContext, "com.kalvo.module.logindialog::DesktopLoginMediator"},
        {kWorldContext, "com.kalvo.module.world2::WorldController"},
    };
    return members;
}

namespace {

// What a context's scripts call once its members are in, when the member that answers is among
// them: the user session puts its entries on the toolbar; the world enters its start room.
std::string calls(const std::string& context, const std::string& members, bool roomChat,
                  const SmallWorld::Options& options) {
    if (context == SmallWorld::kWorldContext) {
        if (members.find("com.kalvo.module.world2::WorldController") == std::string::npos) return {};
        // The functional item manager and the pet controller run before the first room completes (the
        // controller for the signed-on user, before the room shows pets). The room chooser hears the
        // world bus before the first room change, which closes it; the jackpot wheels (with the
        // ticks of their countdown) count the room entries from the first one.
        std::string script = std::string(" (loadContext \"com.kalvo.world2::HLOManager\") (loadContext \"") +
                             SmallWorld::kPetController + "\") (loadContext \"" + std::string(contexts::RoomChooser) +
                             "\")";
        if (options.dailyBonus)
            script += std::string(" (loadContext \"") + std::string(contexts::TickProvider) + "\") (loadContext \"" +
                      SmallWorld::kDailyBonusContext + "\")";
        script += " (call \"enterStartRoom\")";
        if (roomChat) script += std::string(" (loadContext \"") + SmallWorld::kChatContext + "\")";
        return script;
    }
    if (context != "com.kalvo::User" || members.find("com.kalvo.module.user::UserController") == std::string::npos)
        return {};
    std::string script;
    for (const char* op : {"addAvatarCreatorToToolbar", "addShopCartToToolbar", "addUserRoomToToolbar",
                           "addSearchToToolbar", "addHighscoreToToolbar", "addEventToToolbar", "addGroupsToToolbar",
                           "addServiceSamplerToToolbar", "addSettingsToToolbar", "addNewsToToolbar"})
        script += std::string(" (call \"") + op + "\")";
    return script;
}

}  // namespace

std::vector<uint8_t> SmallWorld::declarationFile(const std::map<std::string, std::string>& members,
                                                 const std::string& everyContext, bool roomChat, Options options) {
    Runtime runtime;
    registerDeclarationClasses(runtime.classes());
    DeclarationFile file;
    file.scriptsVersion = Text("7");
    auto declare = [&](const std::string& name, std::string script = {},
                       std::vector<std::pair<std::string, std::string>> handlers = {},
                       std::vector<std::string> bundles = {}) {
        auto d = std::make_shared<ContextDeclaration>();
        d->name = Text(name);
        if (auto it = members.find(name); it != members.end()) {
            // One or more class names, separated by spaces: one add each, in that order.
            std::string adds;
            for (std::size_t at = 0; at < it->second.size();) {
                std::size_t end = it->second.find(' ', at);
                if (end == std::string::npos) end = it->second.size();
                adds += " (add \"" + it->second.substr(at, end - at) + "\")";
                at = end + 1;
            }
            script = "(seq" + adds + calls(name, it->second, roomChat, options) + ")";
        }
        if (!everyContext.empty()) script = script.empty() ? everyContext : "(seq " + script + " " + everyContext + ")";
        // The feature lines: a desktop client is neither a phone nor a tablet.
        if (name == loadedContexts().front()) {
            std::string features;
            if (!options.mobile) features += " (disableFeature \"mobile\")";
            if (!options.mobile || !options.tablet) features += " (disableFeature \"tablet\")";
            if (!features.empty()) script = "(seq" + features + (script.empty() ? "" : " " + script) + ")";
        }
        if (!script.empty()) handlers.insert(handlers.begin(), {"contextComplete", script});
        if (!handlers.empty() || !bundles.empty()) {
            ContextStateRecord state;
            for (const auto& [event, text] : handlers)
                state.handlers.push_back({Text(event), Script::parse(text)->tree()});
            for (const auto& bundle : bundles) state.bundles.emplace_back(bundle);
            d->states.push_back({Text("initialized"), std::move(state)});
        }
        file.declarations.push_back(d);
    };
    // The toolbar's invitation, raised on the GUI manager's context, opens the invitation of friends.
    const std::string openInvitation = std::string("(callContext \"") + kShareContext + "\" \"openInvitation\")";
    for (const auto& name : loadedContexts())
        declare(name, {},
                name == "com.kalvo::GuiManager"
                    ? std::vector<std::pair<std::string, std::string>>{{"invite", openInvitation}}
                    : std::vector<std::pair<std::string, std::string>>{});
    // The user's world and tasks start once the user is logged in; the shell's texts come with the
    // main context.
    declare(kMainContext, {},
            {{"login", std::string("(seq (loadContext \"") + kWorldContext + "\") (loadContext \"" + kTasksContext +
                           "\") (loadContext \"" + kYoutubeContext + "\") (loadContext \"" + kProfileController +
                           "\") (loadContext \"" + kGameContext + "\") (loadContext \"" + kFriendSyncContext + "\")" +
                           (options.streamBar ? std::string(" (loadContext \"") + kStreamBarActivationContext + "\")"
                                              : std::string()) +
                           ")"}},
            {"toolbar", "world", "cht"});
    declare(kTasksContext, {}, {}, {"tasks"});
    // The social side bar: the bar before its sub-views, which stack themselves in it; and the
    // activation that opens it once the user's level or a public room allows.
    declare(kStreamBarContext,
            "(seq (add \"com.kalvo.userStreamBar::UserStreamBarMediator\")"
            " (add \"com.kalvo.userStreamBar::TickerViewMediator\")"
            " (add \"com.kalvo.userStreamBar::FriendListViewMediator\")"
            " (add \"com.kalvo.userStreamBar::MatchesViewMediator\"))",
            {}, {"userStreamBar"});
    declare(kStreamBarActivationContext, "(add \"com.kalvo.fte::FTEMediator\")");
    // Two-player games: in place at sign-on, before the user channel brings invitations.
    declare(kGameContext, "(add \"com.kalvo.games::GameController\")", {}, {"world"});
    // The built-in games, each made per accepted offer with the session's watcher: the game's
    // model before its window member, with the game texts of "world" and the game's own.
    declare("com.kalvo.games::RockPaperScissors",
            "(seq (add \"com.kalvo.module.rockPaperScissors::RockPaperScissorsProxy\")"
            " (add \"com.kalvo.module.rockPaperScissors::RockPaperScissorsMediator\"))",
            {}, {"world", "rockPaperScissors"});
    declare("com.kalvo.games::PenaltyGame",
            "(seq (add \"com.kalvo.module.penaltyGame::PenaltyGameProxy\")"
            " (add \"com.kalvo.module.penaltyGame::PenaltyGameMediator\"))",
            {}, {"world", "penaltyGame"});
    declare("com.kalvo.games::FourWins",
            "(seq (add \"com.kalvo.module.fourWins::FourWinsProxy\")"
            " (add \"com.kalvo.module.fourWins::FourWinsMediator\"))",
            {}, {"world", "fourWins"});
    declare("com.kalvo.games::Memory",
            "(seq (add \"com.kalvo.module.memory::MemoryProxy\")"
            " (add \"com.kalvo.module.memory::MemoryMediator\"))",
            {}, {"world", "memory"});
    declare("com.kalvo.games::FlirtGame",
            "(seq (add \"com.kalvo.module.flirtGame::FlirtGameProxy\")"
            " (add \"com.kalvo.module.flirtGame::FlirtGameMediator\"))",
            {}, {"world", "flirtGame"});
    // A loadable game's session: its window member, which makes the session controller.
    declare("com.kalvo::DualPlayerNextGen", "(add \"com.kalvo.module.dualPlayerNextGen::DualPlayerNextGenMediator\")",
            {}, {"world", "dualPlayerNextGen"});
    declare(kYoutubeContext, "(add \"com.kalvo.youtube::YoutubeMediator\")", {}, {"youtube"});
    // The profile windows: the controller, and each window's mediator, with their texts.
    declare(kProfileController, "(add \"com.kalvo.profile::Profile2Controller\")", {}, {"prfile"});
    declare(kProfileWindowType, "(add \"com.kalvo.profile::Profile2Mediator\")", {}, {"prfile"});
    // A video screen's playlist window, made per screen by the screen's part with its "Model".
    declare(kVideoPlaylistContext, "(add \"com.kalvo::VideoPlaylistMediator\")", {}, {"world"});
    declare(kWorldContext, {}, {}, {"world"});
    // The events window, loaded on first use by the toolbar, an "event" link or "showEvent".
    declare(kEventsContext, "(add \"com.kalvo.events::EventMediator\")", {}, {"events"});
    // The world rankings: the model before the controller, both before the mediator that loads the
    // first list.
    // The friends window; its "share" leads to the invitation of friends.
    declare(kFriendsContext,
            "(seq (add \"com.kalvo.module.friends::FriendsMediator\")"
            " (add \"com.kalvo.module.friends::AskFriendsMediator\"))",
            {{"share", openInvitation}}, {"friends"});
    // The cool-downs of help requests, group invitations and stream comments: the store, loaded on
    // first use by whoever asks it.
    declare(std::string(contexts::Cooldown),
            "(seq (loadContext \"com.kalvo::TickProvider\") (add \"com.kalvo.module.friends::CooldownController\"))",
            {}, {"friends"});
    declare(kShareContext, "(add \"com.kalvo.module.share::IncentivationMediator\")", {}, {"share"});
    // The groups entry and every group's window, with their texts.
    declare("com.kalvo::GroupsController", "(add \"com.kalvo.groups::GroupsController\")", {}, {"groups", "events"});
    declare("com.kalvo::Groups", "(add \"com.kalvo.groups::GroupsMediator\")", {}, {"groups", "events"});
    declare(kFriendSyncContext, "(add \"com.kalvo.module.share::FriendSyncMediator\")", {}, {"share"});
    declare(kPromotionContext, "(add \"com.kalvo.world2.advertisement::PromotionMediator\")");
    declare(kHighscoreContext,
            "(seq (add \"com.kalvo.highscore::HighscoreProxy\") (add \"com.kalvo.highscore::HighscoreController\")"
            " (add \"com.kalvo.highscore::HighscoreMediator\"))",
            {}, {"highscore"});
    // The photo booth, loaded on first use: its controller, with its texts and the animation names.
    declare(std::string(contexts::Snapshot), "(add \"com.kalvo.module.snapshot::SnapshotMediator\")", {},
            {"snapshot", "shopAvatar"});
    // The photo booth of the run's start room: an interactive object whose click opens the booth
    // for the small world's user (the skill-game machine's member hands the click to the script).
    declare(std::string("com.kalvo.world2::") + kPhotoBoothType,
            "(seq (add \"com.kalvo.world2::World2InteractiveObjectMediator\") "
            "(add \"com.kalvo.world2::MouseEventMediator\") "
            "(add \"com.kalvo.skillBasedGames::SkillBasedGameObjectMediator\"))");
    {
        ContextStateRecord complete;
        complete.handlers.push_back(
            {Text("click"), Script::parse(std::string("(callContext \"") + std::string(contexts::Snapshot) +
                                          "\" \"openSnapshotFor\" " + std::to_string(kUserId) + ")")
                                ->tree()});
        file.declarations.back()->states.push_back({Text("complete"), std::move(complete)});
    }
    // The casino games: a roulette table (its state before its controller and mediator), the slot
    // machine and the daily jackpot wheels.
    declare(kRouletteContext,
            "(seq (add \"com.kalvo.module.roulette::RouletteProxy\")"
            " (add \"com.kalvo.module.roulette::RouletteController\")"
            " (add \"com.kalvo.module.roulette::RouletteMediator\"))",
            {}, {"roulette"});
    declare(kSlotMachineContext, "(add \"com.kalvo.module.slotMachine::SlotMachineMediator\")", {}, {"toolbar"});
    declare(kDailyBonusContext, "(add \"com.kalvo.module.dailyBonus::DailyBonusMediator\")");
    // The room chooser, which the world, the stage views, the friends teaser and "roomchooser" links
    // open, and the dimes exchange, loaded on first use by whoever acquires dimes.
    declare(std::string(contexts::RoomChooser), "(add \"com.kalvo.module.roomchooser2::RoomChooserMediator\")");
    declare(std::string(contexts::DimesManager), "(add \"com.kalvo.world2.dimes::DimesManager\")");
    // The seconds' ticks of countdowns (the free jackpot wheel's, the friends' cool-downs), loaded
    // by the store that keeps the cool-downs and by the run's start.
    declare(std::string(contexts::TickProvider), "(add \"com.kalvo.core.utils::TickProvider\")");
    declare(std::string("com.kalvo.world2::") + kSlotMachineType,
            "(seq (add \"com.kalvo.world2::World2InteractiveObjectMediator\") "
            "(add \"com.kalvo.world2::MouseEventMediator\") "
            "(add \"com.kalvo.module.slotMachine::SlotMachineObjectMediator\"))");
    declare(std::string("com.kalvo.world2::") + kRouletteTableType,
            "(seq (add \"com.kalvo.world2::World2InteractiveObjectMediator\") "
            "(add \"com.kalvo.world2::RouletteTableMediator\"))");
    // The style contest: the model before the controller, both before the mediator.
    declare(kAvatarContestContext,
            "(seq (add \"com.kalvo.avatarContest::AvatarContestProxy\")"
            " (add \"com.kalvo.avatarContest::AvatarContestController\")"
            " (add \"com.kalvo.avatarContest::AvatarContestMediator\"))",
            {}, {"avatarContest"});
    // Football betting, made by the football button: the tournament's model before the window's mediator.
    declare(kSportBetsContext,
            "(seq (add \"com.kalvo.sportBets::SportBetsProxy\") (add \"com.kalvo.sportBets::SportBetsMediator\"))", {},
            {"sportBets"});
    // The creator view of the shops, made per shop preview as a child context.
    declare("com.kalvo.module::avatarCreator",
            "(seq (add \"com.kalvo.module.avatarCreator.view::AvatarCreatorProxy\")"
            " (add \"com.kalvo.module.avatarCreator.view::AvatarCreatorMediator\"))");
    // The functional items' data, each loaded on first use.
    for (const char* name : {"com.kalvo.hlo::HLONeedsPool", "com.kalvo.hlo::HLOFIProductCache",
                             "com.kalvo.hlo::HelpProductCache", "com.kalvo.hlo::FunctionalItemInventoryController",
                             "com.kalvo.hlo::FunctionalItemInventory", "com.kalvo.world2::HLOManager"})
        declare(name);
    // The room chat: its list before its mediator.
    if (roomChat)
        declare(kChatContext, "(seq (add \"com.kalvo.chat::ChatProxy\") (add \"com.kalvo.chat::ChatMediator\"))", {},
                {"cht"});
    // The notification centre, loaded on first use: its data before its post office, then the
    // alert stack, the notification panel and the activity controller.
    declare(kAlertContext,
            "(seq (add \"com.kalvo.alert::MessagingData\") (add \"com.kalvo.alert::MessagingMediator\")"
            " (add \"com.kalvo.alert::AlertsMediator\") (add \"com.kalvo.alert::NotificationMediator\")"
            " (add \"com.kalvo.activity::ActivityController\"))",
            {}, {"alert"});
    // Coin purchase: its model before its controller and window control.
    declare(kBillingContext,
            "(seq (add \"com.kalvo.module.billingV2.model::BillingProxy\")"
            " (add \"com.kalvo.module.billingV2.view::BillingController\")"
            " (add \"com.kalvo.module.billingV2.view::BillingMediator\"))",
            {}, {"billing", "LibAssets_flags"});
    // The web VIP dialog's control.
    declare(kPremiumMembershipContext, "(add \"com.kalvo.module.premiumMembership.flex::PremiumMembershipMediator\")",
            {}, {"billing"});
    // Another user's activity stream, made by the activity controller with its model: its window.
    // The coin machine: an interactive object (its view takes the pointer and lights up under it),
    // whose click opens the coin purchase window.
    declare(std::string("com.kalvo.world2::") + kCoinMachineType,
            "(seq (add \"com.kalvo.world2::World2InteractiveObjectMediator\") "
            "(add \"com.kalvo.world2::ShowBillingScreenMediator\"))");
    // The skill games' context, and the skill-game machine: an interactive object whose click opens
    // the small world's game. The machine asks for the games' texts, so they are there before the
    // first click (a context comes up without waiting for its bundles).
    // The sound effects, loaded on first use: the wheel of fortune registers its win and tick there.
    declare(std::string(contexts::SoundEffect), "(add \"com.kalvo.uikit::SoundEffectPlayer\")");
    declare(kSkillBasedGamesContext, "(add \"com.kalvo.skillBasedGames::SkillBasedGamesMediator\")", {},
            {"skillBasedGames", "share"});
    declare(std::string("com.kalvo.world2::") + kSkillGameType,
            "(seq (add \"com.kalvo.world2::World2InteractiveObjectMediator\") "
            "(add \"com.kalvo.world2::MouseEventMediator\") "
            "(add \"com.kalvo.skillBasedGames::SkillBasedGameObjectMediator\"))",
            {}, {"skillBasedGames", "share"});
    {
        // A room object's context stands in its state "complete" when it is clicked.
        ContextStateRecord complete;
        complete.handlers.push_back(
            {Text("click"), Script::parse(std::string("(callContext \"") + kSkillBasedGamesContext +
                                          "\" \"openSkillBasedGame\" \"" + kSkillGame + "\")")
                                ->tree()});
        file.declarations.back()->states.push_back({Text("complete"), std::move(complete)});
    }
    declare(kOtherActivityContext, "(add \"com.kalvo.activity::ActivityWindowMediator\")");
    // The world shops: the opener the toolbar, links and stage view call, and the factory that hands
    // out the furniture and room-template shops, with their texts ("shop" for the queue of bought
    // furniture and the product tiles).
    declare(kShopOpenerContext, "(add \"com.kalvo.module.shopWorld::ShopOpener\")");
    declare(kWorldShopFactoryContext, "(add \"com.kalvo.module.shopWorld::WorldShopFactory\")", {},
            {"shop", "shopFurniture", "shopRoom"});
    // The cache of primed resources (shop tags, object texts), loaded by whoever needs it first.
    declare("com.kalvo::ManageabaleResourceCache",
            "(add \"com.kalvo.world2.resourceCache::ManageableResourceCacheManager\")");
    // The gift shops: for another user (the "gift" link) and for another user's pet, with their texts.
    declare(kGiftShopContext, "(add \"com.kalvo.module.giftShop::GiftShopMediator\")", {}, {"shop"});
    declare(kPetGiftShopContext, "(add \"com.kalvo.module.giftShop::PetGiftShopMediator\")", {}, {"shop"});
    // The avatar shop, opened from the toolbar: its models, controllers and window, with their texts.
    declare(
        "com.kalvo::AvatarShop",
        "(seq (add \"com.kalvo.module.shopAvatar::ShopAvatarProxy\") (add \"com.kalvo.module.shop::ShopCatalogProxy\")"
        " (add \"com.kalvo.module.shop::ShopInventoryProxy\") (add "
        "\"com.kalvo.module.shopAvatar::ShopAvatarController\")"
        " (add \"com.kalvo.module.shopAvatar::ShopAvatarCatalogTagSelectionController\")"
        " (add \"com.kalvo.module.shopAvatar::ShopAvatarInventoryTagSelectionController\")"
        " (add \"com.kalvo.module.shopAvatar::ShopAvatarMediator\"))",
        {}, {"shop", "shopAvatar"});
    // The pet shop, opened for one of the own pets: the same members of the pet shop, with its texts.
    declare("com.kalvo::PetShop",
            "(seq (add \"com.kalvo.module.shopPet::ShopPetProxy\") (add \"com.kalvo.module.shop::ShopCatalogProxy\")"
            " (add \"com.kalvo.module.shop::ShopInventoryProxy\") (add \"com.kalvo.module.shopPet::ShopPetController\")"
            " (add \"com.kalvo.module.shopPet::ShopPetCatalogTagSelectionController\")"
            " (add \"com.kalvo.module.shopPet::ShopPetInventoryTagSelectionController\")"
            " (add \"com.kalvo.module.shopPet::ShopPetMediator\"))",
            {}, {"shop", "shopPet"});
    // The own stage view, where a bought room template waits to be built.
    declare(kStageViewContext,
            "(seq (add \"com.kalvo.module.stageView2::OwnStageViewProxy\")"
            " (add \"com.kalvo.module.stageView2::OwnStageViewController\")"
            " (add \"com.kalvo.module.stageView2::OwnStageViewMediator\"))",
            {}, {"stageView"});
    // Another user's house, which the own stage view makes with its controller and window member.
    declare(std::string(contexts::OtherStageView), {}, {}, {"stageView"});
    // The top bar, loaded when the tasks hand it their progress display.
    declare("com.kalvo::TopBar");
    // The pet windows: the controller a click on a pet calls, and each pet's window context.
    declare("com.kalvo::PetProfileController", "(add \"com.kalvo.petProfile::PetProfileController\")", {},
            {"petProfile", "world"});
    declare("com.kalvo::PetProfile", "(add \"com.kalvo.petProfile::PetProfileMediator\")", {},
            {"petProfile", "world", "shop"});
    // The pet food shop's product tiles and pages.
    declare("com.kalvo::ShopFactory", {}, {}, {"shop"});
    // The pet controller: one per client.
    declare(kPetController, "(add \"com.kalvo.world2.controller::PetController\")");
    // The manager of click-counter objects, loaded on the first click.
    declare("com.kalvo.world2::MAVManager", "(add \"com.kalvo.world2.mav::MAVManager\")");
    // The room, object, avatar and item-editing context types, each with its declared members.
    std::vector<std::pair<std::string, std::string>> world;
    for (const auto& m : DeclaredWorldMembers::all) {
        // Every entry of a type joins that type's one declaration, wherever it stands in the table.
        const std::string add = DeclaredWorldMembers::memberScript(m);
        auto same = std::find_if(world.begin(), world.end(), [&](const auto& d) { return d.first == m.contextType; });
        if (same != world.end())
            same->second += " " + add;
        else
            world.emplace_back(std::string(m.contextType), add);
    }
    for (const auto& [type, adds] : world) declare(type, "(seq " + adds + ")");
    // The event scripts of those types, each in its state.
    for (const auto& s : DeclaredWorldMembers::scripts)
        for (auto& d : file.declarations) {
            if (d->name.view() != s.contextType) continue;
            auto state = std::find_if(d->states.begin(), d->states.end(),
                                      [&](const auto& entry) { return entry.first.view() == s.state; });
            if (state == d->states.end()) state = d->states.insert(d->states.end(), {Text(s.state), {}});
            state->second.handlers.push_back({Text(s.event), Script::parse(s.script)->tree()});
        }
    return writeDeclarationFile(file, runtime.classes());
}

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
    // A happy hour of social points running now by the world's clock (for a day), so a run of the
    // client meets one; a case that sets its own happy hours replaces it.
    profiles_->setHappyHours({{world_.clockMs() - 3600000.0, world_.clockMs() + 86400000.0, "sp:2"}});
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

void SmallWorld::plantAvatarContests() {
    avatarContest_ = std::make_unique<AvatarContestService>(world_);
    // The saved look's picture lies beside its "swf" folder, under the avatar's base path.
    auto preview = [this](int32_t id) {
        std::string base = avatars_ ? avatars_->directory(avatarPath(id)) : std::string();
        if (base.ends_with("/swf")) base.resize(base.size() - 4);
        return base + "/thumb/preview_300.png";
    };
    // Timelines in seconds from each reply: voting ends in two hours, the next contest's in a day.
    AvatarContestService::Contest running{.id = kRunningContest,
                                          .name = "Beach style",
                                          .description = "Sun, sand and sea.",
                                          .timeline = {-86400, -3600, 7200, 10800},
                                          .votingActive = true,
                                          .entries = {{kUserId, "Beach", preview(kUserId), false, 0, ""},
                                                      {kBobbaId, "Surf", preview(kBobbaId), false, 0, ""}}};
    avatarContest_->setRunning(std::move(running));
    avatarContest_->setUpcoming({.id = kUpcomingContest,
                                 .name = "Winter style",
                                 .description = "Snow and ice.",
                                 .timeline = {-60, 86400, 172800, 180000},
                                 .votingActive = false,
                                 .entries = {}});
    // Finished contests, newest first: two pages of 9 and a last one of 4. Each logo is a file with
    // a public address but one, whose reference has none; the two newest have their top styles.
    const std::string host = clientBase().substr(0, clientBase().rfind("/client/"));
    const auto logo = makePng(17, 6, std::vector<uint32_t>(17 * 6, 0xFFC03030));
    std::vector<AvatarContestService::Past> past;
    for (int32_t id = kNewestPastContest; id > kNewestPastContest - kPastContests; --id) {
        const std::string path = "/contests/logo-" + std::to_string(id) + ".png";
        world_.addFile(path, std::string(logo.begin(), logo.end()), "image/png");
        past.push_back({id, id % 2 ? kBobbaId : kUserId, id == kPastContestWithoutLogoAddress ? "" : host + path});
    }
    avatarContest_->setPastContests(std::move(past));
    auto winners = [](int n) {
        std::vector<AvatarContestService::Entry> out;
        for (int i = 0; i < n; ++i)
            out.push_back({kUserId + i, "Style " + std::to_string(i + 1), "", false, 12 - i, ""});
        return out;
    };
    avatarContest_->setWinners(kNewestPastContest, winners(12));
    avatarContest_->setWinners(kNewestPastContest - 1, winners(10));
}

void SmallWorld::plantEvents() {
    events_ = std::make_unique<EventService>(
        world_, [rooms = rooms_.get()](const std::string& isrn) { return rooms->knows(isrn); }, repository_.get());
    // Three coming events, counted from the world's start: one a top event, two in the user's room.
    using namespace std::chrono;
    const double now = static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
    const double day = 24 * 3600 * 1000.0;
    events_->addEvent({.id = kTopEvent,
                       .startTime = now + day,
                       .endTime = now + day + 2 * 3600 * 1000.0,
                       .isrn = kStartRoom,
                       .name = "Square dance",
                       .description = "Dancing on the Small square.",
                       .ownerProfileId = kBobbaId,
                       .topEvent = true});
    events_->addEvent({.id = kUserEvent,
                       .startTime = now + 2 * day,
                       .endTime = now + 2 * day + 3600 * 1000.0,
                       .isrn = kUserRoom,
                       .name = "Housewarming",
                       .description = "Come and see my room.",
                       .ownerProfileId = kUserId});
    events_->addEvent({.id = kUserEvent + 1,
                       .startTime = now + 3 * day,
                       .endTime = now + 3 * day + 3600 * 1000.0,
                       .isrn = kUserRoom,
                       .name = "Quiz night",
                       .description = "Questions and answers.",
                       .ownerProfileId = kUserId});
    events_->setMemberName(kUserId, kUserName);
    events_->setMemberName(kBobbaId, "Bobba");
    // Bobba invited Smalla to the top event, and she said yes.
    events_->invite(kTopEvent, {kUserId});
    events_->setGuests(kTopEvent, {{kUserId, kUserName, "YES"}});
}

void SmallWorld::plantGroups() {
    using namespace std::chrono;
    const double now = static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
    const double day = 24 * 3600 * 1000.0;
    const double begin = now - 2 * day, end = now + 5 * day;
    groups_->addGroup({.id = kGroupId,
                       .name = kGroupName,
                       .rankingCategory = "GOLD_2",
                       .globalRanking = 12,
                       .rating = 1200,
                       .numberOfCurrentSlots = 10,
                       .members = {{kUserId, kUserName, "LEADER", 800, begin - 30 * day},
                                   {kBobbaId, "Bobba", "MEMBER", 400, begin + day},
                                   {kCarlId, "Carl", "MEMBER", 0, begin - 10 * day}}});
    groups_->addGroup({.id = kRivalsGroupId,
                       .name = "Rivals",
                       .rankingCategory = "SILVER_1",
                       .globalRanking = 30,
                       .rating = 900,
                       .members = {{kFirstMember, "member1", "LEADER", 900, begin - 40 * day}}});
    groups_->setChallengeOverview(
        kGroupId, GroupService::overviewValue({.status = "RUNNING",
                                               .name = "Hammer hunt",
                                               .timeLeftMs = end - now,
                                               .beginMs = begin,
                                               .endMs = end,
                                               .objectiveType = "FI",
                                               .objectiveId = kGroupChallengeItemSku,
                                               .coins = 50,
                                               .groupScore = 1200,
                                               .competitorScore = 900,
                                               .competitorId = kRivalsGroupId,
                                               .competitorName = "Rivals",
                                               .competitorCategory = "SILVER_1",
                                               .rewards = {{"GOLD_2", {1500, 700, 100}}, {"SILVER_1", {1000, 500, 50}}},
                                               .chestSku = kGroupChestSku}));
    // The server lists the past challenges oldest first.
    groups_->setHistory(
        kGroupId, {GroupService::historyValue({.name = "Fame week",
                                               .endMs = begin - 14 * day,
                                               .score = 300,
                                               .competitorName = "DUMMY",
                                               .members = {{kUserId, 200, "LEADER"}, {kBobbaId, 100}}}),
                   GroupService::historyValue({.name = "Help week",
                                               .endMs = begin - 7 * day,
                                               .score = 800,
                                               .competitorScore = 800,
                                               .ownStatus = "ACTIVE",
                                               .competitorStatus = "ACTIVE",
                                               .objectiveType = "HELP",
                                               .members = {{kUserId, 400, "LEADER"}, {kBobbaId, 400}, {kCarlId, 0}}})});
    const auto crew = groups_->group(kGroupId), rivals = groups_->group(kRivalsGroupId);
    const std::vector<GroupService::TopMember> top = {
        {kUserId, 800, 120, "Hammer Queen"}, {kBobbaId, 400, 60}, {kAliceId, 400}, {kCarlId, 10}};
    groups_->setLeagueHighscores(GroupService::leagueHighscoresValue(
        {{"GOLD", {{GroupService::highscoreValue(crew, 12, 2, 20)}, top}},
         {"SILVER", {{GroupService::highscoreValue(rivals, 30, -1, 20)}, {{kAliceId, 900}}}}},
        "FI"));
    groups_->setGlobalHighscores(GroupService::globalHighscoresValue(
        {GroupService::highscoreValue(crew, 12, 2, 20), GroupService::highscoreValue(rivals, 30, -1, 20)}, top, "FI"));
}

void SmallWorld::plantTournament() {
    sportBets_ = std::make_unique<SportBetService>(world_);
    // Two group matches of 2018 already played (Smalla tipped both: one right, one wrong), and
    // three of the year 2100 still to come: a group match she tipped as a draw, a second-round
    // match and the final.
    constexpr double k2018 = 1528988400000, k2100 = 4102444800000;
    sportBets_->setMatches(kTournament,
                           {{.id = 1,
                             .type = 1,
                             .home = 808,
                             .away = 801,
                             .kickOff = k2018,
                             .homeGoals = 5,
                             .awayGoals = 0,
                             .finished = true,
                             .points = 1},
                            {.id = 2,
                             .type = 1,
                             .home = 825,
                             .away = 758,
                             .kickOff = k2018 + 86400000,
                             .homeGoals = 0,
                             .awayGoals = 1,
                             .finished = true,
                             .points = 0},
                            {.id = 3, .type = 1, .home = 759, .away = 769, .kickOff = k2100},
                            {.id = 4, .type = 4, .home = 773, .away = 762, .kickOff = k2100 + 86400000},
                            {.id = 5, .type = 8, .home = 773, .away = 799, .kickOff = k2100 + 2 * 86400000}});
    sportBets_->setTip(kUserId, 1, 808);
    sportBets_->setTip(kUserId, 2, 825);
    sportBets_->setTip(kUserId, 3, 0);
    // Highest first; the ranks are the client's to give.
    sportBets_->setHighScore(kTournament, {{0, kBobbaId, 90}, {0, 1003, 80}, {0, kUserId, 80}, {0, 1004, 70}});
}

void SmallWorld::plantTasks() {
    profiles_->setProgress(kUserId, 30, 14650);
    signOn_->setReply(kSignOnToken, WorldReply::ok(signOnProfile(profiles_->ownProfile(kUserId))));
    tasks_->setTasks(kUserId, {{.id = 1,
                                .trigger = "triggerUsePublicChat",
                                .repeats = 2,
                                .order = 1,
                                .shortDescription = "Say hello twice",
                                .rewardDescription = "20 fame points",
                                .famePoints = 20},
                               {.id = 2,
                                .trigger = "triggerEnterOwnRoom",
                                .order = 2,
                                .shortDescription = "Visit your own room",
                                .rewardDescription = "A plant"},
                               {.id = 3,
                                .trigger = "triggerEditUserroom",
                                .order = 3,
                                .openDialog = true,
                                .shortDescription = "Furnish your room",
                                .rewardDescription = "50 coins"},
                               {.id = 4,
                                .trigger = "triggerFIRSTUserRoomEdit",
                                .order = 4,
                                .hidden = true,
                                .shortDescription = "Your first furnishing",
                                .rewardDescription = "A lamp"},
                               {.id = 5,
                                .trigger = "triggerStyleVote",
                                .order = 5,
                                .shortDescription = "Vote in the style contest",
                                .rewardDescription = "10 fame points",
                                .action = "action://openAvatarContest",
                                .actionName = "To the contest"}});
}

// The operator's layout of an own avatar directory: the user directory (millions, thousands,
// units), "Avatars" and the look's folder. The client resets its own look to a template at sign-on
// when its directory does not spell its id this way.
std::string SmallWorld::avatarPath(int32_t userId) {
    std::string digits = std::to_string(userId);
    if (digits.size() < 9) digits.insert(0, 9 - digits.size(), '0');
    return "/User/" + digits.substr(0, 3) + "/" + digits.substr(3, 3) + "/" + digits.substr(6) + "/Avatars/look";
}

const std::vector<SmallWorld::Look>& SmallWorld::looks() {
    static const std::vector<Look> all{{kUserId, kUserName, {"av-shirt-green"}},
                                       {1002, "Bobba", {"av-shirt-print"}},
                                       {kSecondUserId, kSecondUserName, {"av-shirt-orange"}}};
    return all;
}

std::vector<uint32_t> SmallWorld::lookColours(int32_t userId) {
    const std::filesystem::path file =
        std::filesystem::path(savedLooksFolder()) / avatarPath(userId).substr(1) / "thumb" / "preview_300.png";
    const auto picture = std::filesystem::is_regular_file(file) ? PngCodec::readFile(file.string()) : nullptr;
    if (!picture) throw std::runtime_error("small world: no saved thumbnail " + file.string());
    std::set<uint32_t> colours;
    for (int y = 0; y < picture->height(); ++y)
        for (int x = 0; x < picture->width(); ++x)
            if (const uint32_t p = picture->getPixel32(x, y); p >> 24 == 0xFF) colours.insert(p & 0xFFFFFF);
    return {colours.begin(), colours.end()};
}

bool SmallWorld::nearColour(const std::vector<uint32_t>& colours, uint32_t rgb, int tolerance) {
    return std::any_of(colours.begin(), colours.end(), [&](uint32_t c) {
        for (int shift : {0, 8, 16})
            if (std::abs(int(rgb >> shift & 0xFF) - int(c >> shift & 0xFF)) > tolerance) return false;
        return true;
    });
}

void SmallWorld::putFriendList() {
    auto profile = Contexts::get(contexts::User)->as<IUserHost>().authUser()->profile();
    for (int32_t id : {kBobbaId, kAliceId, kCettaId}) {
        auto entry = std::make_shared<SocialNetworkFriendInfo>();
        entry->setProfileId(id);
        entry->setIsKalvoFriend(true);
        entry->setIsOnline(id != kCettaId);
        profile->socialNetworkFriendInfos()->addItem(Value(std::static_pointer_cast<Object>(entry)));
    }
}

void SmallWorld::plantSecondUser() {
    addUser(kSecondUserId, kSecondUserName);
    signOn_->setReply(kSecondSignOnToken, WorldReply::ok(profiles_->ownProfile(kSecondUserId)));
}

void SmallWorld::addUser(int32_t userId, const std::string& name) {
    ProfileService::User user{.id = userId, .name = name};
    if (!looksFolder_.empty()) {
        const std::string path = avatarPath(userId);
        const std::filesystem::path folder = std::filesystem::path(looksFolder_) / path.substr(1);
        if (!std::filesystem::is_regular_file(folder / "swf" / "still.swf"))
            throw std::runtime_error("small world: no saved look of user " + std::to_string(userId) + " in " +
                                     folder.string() + " (smallworld_avatars saves the looks)");
        avatars_->serveStored(path, folder);
        user.avatarDir = avatars_->directory(path);
    }
    profiles_->setUser(std::move(user));
}

Value SmallWorld::ownProfile(const Value& profile) {
    return withMembers(profile, {{"currentCountry", Value(Text(kUserCountry))},
                                 {"groupMemberInfo", groupMembership(kGroupId, "LEADER")}});
}

Value SmallWorld::groupMembership(const std::string& groupId, const std::string& role) {
    return typedObject("com.kalvo.domain.MyGroupMemberInfo",
                       {{"groupId", Value(Text(groupId))},
                        {"groupRole", typedObject("com.kalvo.domain.GroupRole", {{"val", Value(Text(role))}})},
                        {"allowedToCreate", Value(true)}});
}

Value SmallWorld::signOnProfile(const Value& profile) const {
    Value own = ownProfile(profile);
    if (helpsSold_) own = withMembers(own, {{"helpInfo", shop_->functionalItems().helpInfo(kUserId)}});
    if (returningUser_) own = withMembers(own, {{"sessionCount", Value(3)}});
    return clientEdition_ ? withMembers(own, {{"affiliate", Value(Text(kClientEdition))}}) : own;
}

void SmallWorld::sellHelps() {
    auto& helps = shop_->functionalItems();
    auto& purchases = shop_->lineItemPurchases();
    FunctionalItemShop::Product bundle;
    bundle.sku = kHelpBundle;
    bundle.type2 = "HELP_BUNDLE";
    bundle.attributes = {{"title", std::to_string(kHelpBundleHelps) + " Helps"},
                         {"price", std::to_string(kHelpBundlePrice)},
                         {"helps", std::to_string(kHelpBundleHelps)}};
    helps.addHelpProduct(bundle);
    FunctionalItemShop::Product extension;
    extension.sku = kHelpExtension;
    extension.type2 = "MAXHELP_EXTENSION";
    extension.attributes = {{"title", std::to_string(kHelpExtensionHelps) + " more at once"},
                            {"price", std::to_string(kHelpExtensionPrice)},
                            {"maxhelps", std::to_string(kHelpExtensionHelps)}};
    helps.addHelpProduct(extension);
    purchases.setPrice(kHelpBundle, kHelpBundlePrice);
    purchases.setPrice(kHelpExtension, kHelpExtensionPrice);
    helps.sellHelps([&purchases](int32_t buyer, const std::string& sku) { return purchases.charge(buyer, sku); });
    helps.setHelps(kUserId, kUserHelps, kUserMaxHelps);
    helpsSold_ = true;
    signOn_->setReply(kSignOnToken, WorldReply::ok(signOnProfile(profiles_->ownProfile(kUserId))));
}

void SmallWorld::useClientEdition() {
    clientEdition_ = true;
    signOn_->setReply(kSignOnToken, WorldReply::ok(signOnProfile(profiles_->ownProfile(kUserId))));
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

const std::vector<PlantedRoom::Bundle>& SmallWorld::localeBundles() {
    static const std::vector<PlantedRoom::Bundle> bundles{
        // The pet windows' texts.
        {"petProfile",
         {{"title", "Pet profile"},
          {"owner", "Owner:"},
          {"age", "Age"},
          {"ageDays", "days"},
          {"stroked", "Stroked"},
          {"strokeTimes", "times"},
          {"level_tooltip", "Level of {0}"},
          {"happiness_tooltip", "Happiness of {0}"},
          {"energy_tooltip", "Strength of {0}"},
          {"stroke_tooltip", "Stroke {0} ({1} left today)"},
          {"feed_tooltip", "Feed {0}"},
          {"feedRestriction_tooltip", "You can feed {0} from level 10 on"},
          {"shop_tooltip", "Open the shop"},
          {"trick_tooltip", "Do a trick"},
          {"trickTitle", "Choose a trick!"},
          {"trickRestriction", "{0} needs level {1} for this trick"},
          {"navBack", "Back"},
          {"close", "Close"},
          {"feedButton", "Feed now"},
          {"feedTitle", "Feed {0} now!"},
          {"feedingRestricted", "{0} has had enough food for today. Feed again in {1} hours."},
          {"PDG1", "Dachshund"},
          {"PCT1", "Tabby cat"}}},
        // The avatar shop's texts.
        {"shopAvatar",
         {{"purchaseButton", "Buy Now"},
          {"shopBreadcrumpLabel", "Avatar shop"},
          {"shopMenuLabel", "Avatar shop"},
          // The animation names of the photo booth's avatars.
          {"animation_still", "Profile Pose"},
          {"animation_dance", "Dance"},
          {"animation_walk", "Walk"},
          {"animation_sit", "Sit"},
          {"animation_lie", "Lie"},
          {"animation_idle1", "Idle (1)"},
          {"animation_idle2", "Idle (2)"},
          {"animation_wave", "Be active"},
          {"animation_appear", "Appear"}}},
        // The photo booth's texts.
        {"snapshot",
         {{"windowTitle", "3D Avatar Snapshot"},
          {"addFriendLabel", "Add a friend"},
          {"changeCurtainsLabel", "Change curtains"},
          {"takePictureLabel", "Take picture"},
          {"addFriendsHeadline", "Select one of your friends to add:"},
          {"selectBackgroundColor", "Select the color of the background:"},
          {"selectCurtainHeadline_bkg", "Background image:"},
          {"selectCurtainHeadline_frg", "Foreground image:"},
          {"add_upload_bkg", "Upload an own background"},
          {"add_upload_frg", "Upload an own foreground"},
          {"add_template_bkg", "Select a given background"},
          {"add_template_frg", "Select a given foreground"},
          {"removeCurtainTooltip_bkg", "Remove background"},
          {"removeCurtainTooltip_frg", "Remove foreground"},
          {"vipCurtainTooltip_bkg", "Only for VIPs"},
          {"vipCurtainTooltip_frg", "Only for VIPs"},
          {"manualCurtainTooltip_bkg", "This background was uploaded by your own"},
          {"manualCurtainTooltip_frg", "This foreground was uploaded by your own"},
          {"editCurtainHeadline_bkg", "Set the scale mode of your background:"},
          {"editCurtainHeadline_frg", "Set the scale mode of your foreground:"},
          {"curtainBlockedByVIPFeedback_bkg", "The background you try to select is only for VIPs!"},
          {"curtainBlockedByVIPFeedback_frg", "The foreground you try to select is only for VIPs!"},
          {"scaleModeLabel", "Scale mode:"},
          {"curtainImageScaleMode_letterbox", "letterbox"},
          {"curtainImageScaleMode_zoom", "zoom"},
          {"curtainImageScaleMode_stretch", "stretch"},
          {"curtainImageScaleMode_tiled", "repeat"},
          {"curtainImageScaleMode_none", "without"},
          {"sharePictureLabel", "Share"},
          {"downloadPictureLabel", "Download"},
          {"addToGalleryLabel", "Add to Photoalbum"},
          {"downloadFileName", "kalvo-snapshot"}}},
        // The pet shop's texts.
        {"shopPet",
         {{"calculationText", "A Pet on your side is a great way to meet new people!"},
          {"inventoryMenuLabel", "My Stuff"},
          {"purchaseButton", "Buy Now"},
          {"renderScreenHeadline", "Your Pet looks great!"},
          {"rotateButton", "Turn {0}"},
          {"shopMenuLabel", "Shop"},
          {"undressPaneTooltip", "Click here to undress {0}"}}},
        {"shopFurniture",
         {{"allItemsLabel", "All items"},
          {"allMyItemsLabel", "My items"},
          {"directPurchaseMenuLabel", "Buy it now"},
          {"functionalItemsLabel", "My functional items"},
          {"insertButton", "Put into the room"},
          {"inventoryBreadcrumpLabel", "My things"},
          {"inventoryMenuLabel", "My things"},
          {"purchaseButton", "Buy now"},
          {"shopBreadcrumpLabel", "Shop"},
          {"shopMenuLabel", "Shop"},
          {"titleDirectPurchase", "{0}'s things"}}},
        {"shopRoom",
         {{"allItemsLabel", "All Rooms"},
          {"allMyItemsLabel", "All Rooms"},
          {"directPurchaseMenuLabel", "Buy it now"},
          {"inventoryBreadcrumpLabel", "My Rooms"},
          {"inventoryMenuLabel", "My Rooms"},
          {"purchaseButton", "Build Room"},
          {"roomlimitReached",
           "You cannot build any additional Rooms at the moment. You have to move a room from "
           "your 3D Home to your inventory first."},
          {"shopBreadcrumpLabel", "Shop"},
          {"shopMenuLabel", "Shop"},
          {"titleDirectPurchase", "{0}'s Rooms"}}},
        // The shops' texts, one bundle (a second one of the name would replace the first): the
        // world shops' queue, then the gift shops.
        {"shop",
         {{"itemAllreadyAddedToQueue",
           "You have already added \"{0}\" to your Product Clipboard. Close the shop and use the cursor to drag an "
           "product from the Product Clipboard into your room."},
          {"giftShopHeader", "Your gift to {0}"},
          {"giftShopPreviewHeader", "Your message to {0}"},
          {"giftDefaultMessageText", "Just for you! A gift to brighten your day."},
          {"giftMaxCharcters", "{0} characters available"},
          {"giftShopMakeGiftButton", "Send Gift"},
          {"giftShopCancelButton", "Cancel"},
          {"giftShopConfirmationMessage", "Your gift is on its way! {0} is sure to love it!"},
          {"noItems", "Oops, there are currently no products to display!"},
          {"buttonBarGiftAvatar", "Clothing"},
          {"buttonBarGiftFoodsAndDrinks", "Food & Drinks"},
          {"buttonBarGiftHeart", "Love & Friendship"},
          {"VIPRestriction", "Only available for VIPs"},
          {"LevelRestriction", "Available from level {0}"},
          {"EloRestriction", "Needs a group rating of {0}"},
          {"giftGrantTooltip", "Transfer Coins"},
          {"giftGrantHead", "Transfer {0} Coins"},
          {"giftGrantVIP", "VIPs can give Coins to other Kalvoers (reach Level 20)"},
          {"giftGrantLevelRestriction", "VIPs can give away Coins only when they have reached Level 20!"},
          {"giftGrantAmount", "Transfer amount"},
          {"giftGrantBalance", "You have {0}"},
          {"giftGrantNotEnoughCoins", "Please enter an amount between 1 and the amount of Coins you have at present. "},
          {"giftGrantConfirmed", "{0} has received {1} from you"},
          {"coinTransferLimit",
           "This action has caused your daily limit to be exceeded. You can still transfer {0} today."},
          {"coinTransferLimitEmail",
           "Due to your recent email change, you can only transfer {0} per day for the next couple of days."}}},
        {"toolbar",
         {{"unknown", "Someone"},
          {"slotMachineNoMoneyError", "You do not have enough coins for this spin."},
          {"generalOkayButtonLabel", "OK"},
          {"UniqueItemBought", "You already own this product."},
          {"generalServerError", "Something went wrong. Please try again later."},
          {"levelDependentUser2UserGift", "You can give this gift from level {0} on."},
          {"buyNowButton", "Buy"},
          {"deletedUserName", "Former user"},
          {"roomRegion", "Region {0}"},
          {"gratis", "Free"},
          {"currencySeperator", ","},
          {"defaultStyleName", "My style"},
          {"time_hours", "{0} h"},
          {"time_minutes", "{0} min"},
          {"logoutWarning", "You will be logged out soon."},
          {"sessionTimeOut", "Your session has ended. Please log in again."},
          {"RoomEditorHelp", "Drag your items to place them; click an item for its menu."},
          {"bubbleFullScreen", "Full screen"},
          {"amountText_coins", "Coins"},
          {"amountText_coins_one", "Coin"},
          {"moreOptions", "More options"},
          {"amountText_dimes", "Dimes"},
          {"amountText_dimes_one", "Dime"},
          {"amountText_energy", "Energy"},
          {"amountText_energy_one", "Energy"},
          {"timeDay", "d"},
          {"timeHour", "h"},
          {"timeMinute", "min"},
          {"timeSecond", "s"},
          {"amountText_famepoints", "Fame Points"},
          {"amountText_famepoints_one", "Fame Point"},
          {"amountText_socialpoints", "Social Points"},
          {"amountText_socialpoints_one", "Social Point"},
          {"amountText_helps", "Helps"},
          {"amountText_helps_one", "Help"},
          {"amountText_places", "places"},
          {"amountText_places_one", "place"},
          {"amountText_points", "Points"},
          {"amountText_points_one", "Point"},
          {"male", "male"},
          {"female", "female"},
          {"amountText_tries", "tries"},
          {"amountText_tries_one", "try"},
          // The countries of the payment pages' choosers.
          {"CountryAT", "Austria"},
          {"CountryAR", "Argentina"},
          {"CountryBE", "Belgium"},
          {"CountryBR", "Brazil"},
          {"CountryCA", "Canada"},
          {"CountryCH", "Switzerland"},
          {"CountryDE", "Germany"},
          {"CountryDK", "Denmark"},
          {"CountryES", "Spain"},
          {"CountryFR", "France"},
          {"CountryGB", "United Kingdom"},
          {"CountryGR", "Greece"},
          {"CountryID", "Indonesia"},
          {"CountryIT", "Italy"},
          {"CountryNO", "Norway"},
          {"CountryPL", "Poland"},
          {"CountrySE", "Sweden"},
          {"CountryTR", "Turkey"},
          {"CountryTH", "Thailand"},
          {"CountryMY", "Malaysia"},
          {"CountryMX", "Mexico"},
          {"CountryHR", "Croatia"},
          {"CountryOTHER", "Other countries"}}},
        {"world",
         {{"trick_0", "down"},
          {"trick_1", "sit"},
          {"trick_2", "walk"},
          {"trick_3", "come here"},
          {"trick_4", "play dead"},
          {"trick_5", "follow me"},
          {"trick_6", "don't follow"},
          {"trick_7", "jump"},
          {"trick_8", "beg"},
          {"trick_9", "speak"},
          {"trick_10", "basket"},
          {"trick_11", "dance"},
          {"youAreHere", "You are here"},
          {"owner", "Owner: {0}"},
          {"linkLabel", "Go to {0}"},
          {"corruptedRoom", "This room cannot be shown."},
          {"levelTooLow", "You need level {0} to enter this room."},
          {"RoomRestrictionVIP", "This room is for VIP members."},
          {"privilegesMissing", "You may not do that here."},
          {"ObjectNotAvailable", "This item is not available."},
          {"buttonLabelRestart", "Restart"},
          // The two-player games: the invitation, the waiting overlay, the end notices and the
          // result dialogs.
          {"game_invitationTitle", "Game invitation"},
          {"game_invitation", "{0} invites you to {1}."},
          {"game_invitationSeconds", "{0} seconds left"},
          {"game_accept", "Play"},
          {"game_decline", "No, thanks"},
          {"game_declineAndPause", "Not now"},
          {"game_RockPaperScissors", "Rock, paper, scissors"},
          {"game_PenaltyGame", "Penalty shoot-out"},
          {"game_FourWins", "Four in a row"},
          {"game_Memory", "Pairs"},
          {"game_FlirtGame", "Questions"},
          {"game_selfTimedOut", "You did not answer in time."},
          {"game_playerBegins", "You begin."},
          {"game_opponentBegins", "Your opponent begins."},
          {"game_waitForOpponent", "Waiting for your opponent\u2026"},
          {"game_opponentCanceledGame", "Your opponent has left the game."},
          {"game_opponentLeftRoom", "Your opponent has left the room."},
          {"game_selfLeftRoom", "You have left the room."},
          {"game_opponentTimedOut", "Your opponent did not answer in time."},
          {"game_okayAfterGameButton", "OK"},
          {"game_wonGameHeader", "You won!"},
          {"game_wonGameText", "Congratulations, you won the game."},
          {"game_lostGameHeader", "You lost"},
          {"game_lostGameText", "Better luck next time."},
          {"game_drawGameHeader", "A draw"},
          {"game_drawGameText", "Nobody won this game."},
          // The video screens' controls, link window and playlist window.
          {"video_enterUrlButton", "Enter a link"},
          {"video_powerButton", "Power"},
          {"video_playlistButton", "Playlist"},
          {"video_dequeueButton", "Withdraw my video"},
          {"video_rtmpButton", "Stream"},
          {"video_getControl", "Get control"},
          {"video_release", "Release"},
          {"video_cancel", "Stop video"},
          {"video_reloadEpg", "Reload guide"},
          {"video_resetScreen", "Reset screen"},
          {"video_webcam", "Start webcam"},
          {"video_connected", "Connected"},
          {"video_bandWidth", "Bandwidth"},
          {"video_quality", "Quality"},
          {"video_microphone", "Microphone"},
          {"video_audioCompression", "Audio compression"},
          {"video_tabHeadline_cotrols", "Controls"},
          {"video_tabHeadline_webcam", "Webcam"},
          {"video_tabHeadline_advanced", "Advanced"},
          {"videoURLWIndowDeactivated", "The screen takes no link right now."},
          {"video_playerPublicInitial", "Enter a link: {0}"},
          {"video_playerModeratorInitial", "You control the screen. Enter a link: {0}"},
          {"video_playerModeratedInitial", "{0} controls the screen."},
          {"video_playerBlock", "The video is paused."},
          {"allowedVideoType_YOUTUBE", "YouTube"},
          {"allowedVideoType_FLICKR", "Flickr"},
          {"allowedVideoType_WEBCAM", "null"},
          {"videoPlaylist_progressRetrievingPlaylist", "Loading the playlist\u2026"},
          {"videoPlaylist_progressRetrievingInfo", "Looking the video up\u2026"},
          {"videoPlaylist_progressSavingPlaylist", "Saving the playlist\u2026"},
          {"videoPlaylist_serverError", "The playlist service failed."},
          {"videoPlaylist_only50EntriesAllowed", "A playlist holds at most 50 videos."},
          {"videoPlaylist_UrlNotParseable", "That is no YouTube video link."},
          {"videoPlaylist_IndexedVideo", "That video is not allowed here."},
          {"videoPlaylist_saveError", "The playlist could not be saved."}}},
        {"rockPaperScissors",
         {{"chooseYourMove", "Choose your move!"},
          {"you", "You"},
          {"decisionButton_Rock", "Rock"},
          {"decisionButton_Paper", "Paper"},
          {"decisionButton_Scissors", "Scissors"},
          {"resultTextWon", "You won this round!"},
          {"resultTextLost", "You lost this round."},
          {"resultTextDraw", "A draw."}}},
        {"penaltyGame",
         {{"windowTitle", "Soccer"},
          {"shootingExplanationText", "Where would you like to shoot the ball from?"},
          {"goalKeepingExplanationText", "Where do you want to protect the goal?"},
          {"timeOutAutomaticMoveText", "Direction was chosen automatically"},
          {"resultTextShotGool", "Goal!"},
          {"resultTextShotNoGool", "Unfortunately, the goalie saved the ball."},
          {"resultTextCatched", "Caught!"},
          {"resultTextNotCatched", "Unfortunately, a goal was scored."},
          {"adUrl", "%{ads.06_football_468x60}"}}},
        {"fourWins",
         {{"windowTitle", "Four in a row "},
          {"adUrl", "%{ads.06_DedaVoroduv_125x125}"},
          {"automaticMoveChoosen", "Your session has timed out\u2026 Your move was made for you."}}},
        {"memory",
         {{"windowTitle", "Pairs"},
          {"message1", "Click on two cards."},
          {"message2", "Wait until {0} has picked 2 cards."},
          {"message3", "That took too long!"},
          {"message4", "Great! You found a matching pair."},
          {"message5", "Oops, that is not a pair!"},
          {"message6", "Hurry! Time is running out."},
          {"message7", "{0} found a pair"},
          {"message8", "{0} did not find a pair"},
          {"gameEndWin", "You won!"},
          {"gameEndLose", "You did not win! Sorry!"}}},
        // The texts a loadable game is given, by the names "inGameResources" lists.
        {"dualPlayerNextGen",
         {{"inGameResources", " yourTurn, waitForOpponent ,roundLabel"},
          {"yourTurn", "Your turn"},
          {"waitForOpponent", "Wait for {0}"},
          {"roundLabel", "Round"}}},
        // The question game's texts and six questions, numbered from 0.
        {"flirtGame",
         {{"windowTitle", "Questions"},
          {"titleText", "How well do you match?"},
          {"welcomeText", "The first question comes in {0}"},
          {"roundText", "Question {0} of {1}"},
          {"matchesText", "{0} matches"},
          {"theAnswerIs", "The answer is"},
          {"matchingHead", "Same answer!"},
          {"matchingBody", "You think alike."},
          {"notMatchingHead", "Different answers"},
          {"notMatchingBody", "Maybe next time."},
          {"waitForOpponent", "Waiting for the other answer\u2026"},
          {"matchHeadline", "Your result"},
          {"matchText", "You matched {0} times."},
          {"adUrl", "%{ads.06_flirt_468x60}"},
          {"afterGameAdUrl", "%{ads.06_flirt_300x250}"},
          {"question_0", "Where would you go on a first date?"},
          {"answer_0_1", "Cinema"},
          {"answer_0_2", "Restaurant"},
          {"answer_0_3", "Park"},
          {"answer_0_4", "Dance club"},
          {"question_1", "What do you like for breakfast?"},
          {"answer_1_1", "Coffee"},
          {"answer_1_2", "Tea"},
          {"answer_1_3", "Juice"},
          {"answer_1_4", "Nothing"},
          {"question_2", "Your favourite season?"},
          {"answer_2_1", "Spring"},
          {"answer_2_2", "Summer"},
          {"answer_2_3", "Autumn"},
          {"answer_2_4", "Winter"},
          {"question_3", "Which pet would you keep?"},
          {"answer_3_1", "Cat"},
          {"answer_3_2", "Dog"},
          {"answer_3_3", "Fish"},
          {"answer_3_4", "None"},
          {"question_4", "How do you spend a free evening?"},
          {"answer_4_1", "Reading"},
          {"answer_4_2", "Friends"},
          {"answer_4_3", "Games"},
          {"answer_4_4", "Sports"},
          {"question_5", "What music do you like most?"},
          {"answer_5_1", "Pop"},
          {"answer_5_2", "Rock"},
          {"answer_5_3", "Jazz"},
          {"answer_5_4", "Classical"}}},
        {"avatarContest",
         {{"TimeLeftEnd", "Voting ends in"},
          {"TimeLeftBegin", "Next contest starts in"},
          {"EnterContestSubmitButton", "Submit style!"},
          {"EnterContestErrorLevelRestiction", "Level 10 required to enter!"}}},
        {"friends",
         {{"windowTitle", "Search for members"},
          {"buttonBarSearch", "Search"},
          {"buttonBarRoom", "In this room"},
          {"onlineFriendsInRoom", "Friends in this room"},
          {"onlineUsersInRoom", "Members in this room"},
          {"onlineFriends", "Friends online"},
          {"offlineFriends", "Friends offline"},
          {"noRoomUserButton", "Change room"},
          {"noRoomUserText", "No other members in this room yet. Look around in other rooms!"},
          {"noFriendsButton", "Invite friends now"},
          {"noFriendsText", "No friends here yet. Invite them!"},
          {"noOnlineFriendsText", "No friend online"},
          {"searchNickname", "Nickname"},
          {"searchButtonLabel", "Search"},
          {"advancedSearch", "Advanced search"},
          {"basicSearch", "Quick search"},
          {"searchGender", "Sex"},
          {"search_sexNoSelection", "Any"},
          {"search_sexMale", "Male"},
          {"search_sexFemale", "Female"},
          {"searchAgeFrom", "Age"},
          {"searchAgeTo", "to"},
          {"searchCity", "City"},
          {"showOnlyUserWithPicture", "Only members with a picture"},
          {"search_nothingFound", "Nobody found."}}},
        {"share",
         {{"incentivationWindowTitle", "Invite your friends!"},
          {"back_button", "Back"},
          {"teaser_native_Headline", "Invite Your Friends"},
          {"teaser_perEmail_Headline", "Invite Your Friends by Email"},
          {"teaser_perEmail_Text", "Tip: Every visitor to your 3D Home gives you Fame Points!"},
          {"invitation_backToOverview", "Back to the overview"},
          {"invitation_email", "Your friend\u2018s email"},
          {"invitation_Message", "Message"},
          {"invitation_sendButton", "Send"},
          {"invitation_sendingEmail", "Sending email"},
          {"invitation_emailIsInvalid", "Email is invalid"},
          {"invitation_messageIsMissing", "Message is missing!"},
          {"invitation_emailSentSuccessfully", "The email was successfully sent"},
          {"invitation_emailSentFailed", "The invitation email could unfortunately not be sent!"},
          {"sendLinkToFriends", "Send link"},
          {"sendLinkToFriendsText", "Simply copy the link and send it to all your friends or social media:"},
          {"invitation_copyLinkButton", "Copy"},
          {"SelectFriendsTitle", "These Friends are already on Kalvo!"},
          {"SelectFriendsText", "Make friends on Kalvo now"},
          {"SelectFriendsButton", "Ok"},
          {"SelectFriendsMessage", "I'm {0}. I'm also on Kalvo!"},
          {"incentivationWindowTitleHighScore", "Share your high score!"},
          {"TeaserHighScore", "Show your friends how good you are and challenge them to beat your score."}}},
        {"groups",
         {{"Top_ButtonBar_Label_Info", "Info"},
          {"Top_ButtonBar_Label_Challenge_History", "History"},
          {"Top_ButtonBar_Label_HighScore", "High Score"},
          {"Top_ButtonBar_Label_Global_HighScore", "Global"},
          {"GroupWasDeletedPopUp", "The Group {0} was deleted!"},
          {"GroupInfo_Right_Headline", "GROUP STATISTICS"},
          {"GroupInfo_Right_Table_Member", "MEMBER"},
          {"GroupInfo_Right_Table_GroupRank", "GROUP RANK"},
          {"GroupInfo_Right_Table_Contribution", "CONTRIBUTION"},
          {"GroupInfo_Right_Table_Role_None", "NONE"},
          {"GroupInfo_Right_Table_Role_Member", "MEMBER"},
          {"GroupInfo_Right_Table_Role_Officer", "OFFICER"},
          {"GroupInfo_Right_Table_Role_CoLeader", "CO-TEAMLEADER"},
          {"GroupInfo_Right_Table_Role_Leader", "TEAMLEADER"},
          {"GroupInfo_Right_Table_NewMember_Text", "New"},
          {"GroupInfo_Left_Rank", "RANK: {0}"},
          {"GroupInfo_Left_RankToolTip",
           "This is your rank on the highscore list. Included Domains: English, French, Italian, Latin American, "
           "Polish, Spanish, Swedish and International"},
          {"GroupInfo_Left_GlobalRank", "GLOBAL:"},
          {"GroupInfo_Left_GlobalRankToolTip",
           "This is your rank on the global highscore list. Included Domains: All Domains on the International List + "
           "Greece, Lithuania and Turkey"},
          {"GroupInfo_Left_Score", "SCORE:"},
          {"GroupInfo_Left_Members", "MEMBERS: {0}/{1}"},
          {"GroupInfo_Left_Report_Group_Button", "Report Group"},
          {"GroupInfo_Left_LeaveButton", "Leave"},
          {"GroupInfo_Left_DeleteButton", "Delete Group"},
          {"nextLeagueBubbleOwn", "{0} points more and your group reaches {1}!"},
          {"nextLeagueBubbleOther", "{0} points more and this group reaches {1}."},
          {"GroupCreationFault_NameAlreadyTaken", "We are sorry, but a group with this name already exists!"},
          {"GroupCreationFault_NameContainsInvalidChars",
           "We are sorry, but special character aren't allowed. Please try again without using them!"},
          {"GroupCreation_CreateFault_NotEnoughCharacters",
           "Your chosen name for the group is to short. You need at least 3 letters."},
          {"Group_Creation_BadWord_Warning", "The name {0} is not allowed. Please choose another one."},
          {"Group_FaultDialog_DefaultText", "Something went wrong. Please try again later."},
          {"Group_Creation_Confirmation", "Do you want to found your group for {0}?"},
          {"Warning_Layer_UserWantsToLeave", "Do you really want to leave your group?"},
          {"Warning_Layer_LeaderWantsToDeleteGroup", "Do you really want to delete your group?"},
          {"Warning_Layer_Kick_Action", "Do you really want to kick this member?"},
          {"Warning_Layer_PromoteToLeader_Action", "Do you really want to hand over the leadership?"},
          {"GroupInvitation_SuccessDialog_Text", "You have successfully invited {0} to your group."},
          {"GroupInvitation_FaultDialog_Text", "Oops! Something went wrong. Please try again later."},
          {"GroupInvitation_SearchPrompt", "Nickname"},
          {"GroupCreation_Headline", "GROUP CREATION"},
          {"GroupCreation_Description",
           "Enter the name of your group below, add a picture and press \"Create Group\"."},
          {"GroupCreation_NameUndefined", "UNDEFINED"},
          {"GroupCreation_CreateButton", "Create Group"},
          {"GroupCreation_ComingSoon", "Coming Soon"},
          {"Group_Blog_URL_Create", "/faq/groups/create-groups"},
          {"Group_Blog_URL_Highscore", "/faq/groups/highscore"},
          {"Group_Blog_URL_History", "/faq/groups/challenges"},
          {"Group_Blog_URL_Info", "/faq/groups/group-information"},
          {"MASTER", "Master"},
          {"DIAMOND", "Diamond"},
          {"PLATINUM", "Platinum"},
          {"GOLD", "Gold"},
          {"SILVER", "Silver"},
          {"BRONZE", "Bronze"},
          {"WOOD", "Wood"},
          {"DIAMOND_high", "2800"},
          {"PLATINUM_high", "2000"},
          {"GOLD_high", "1500"},
          {"SILVER_high", "1000"},
          {"BRONZE_high", "500"},
          {"WOOD_high", "100"},
          {"WOOD_low", "0"},
          {"BRONZE_low", "100"},
          {"SILVER_low", "500"},
          {"GOLD_low", "1000"},
          {"PLATINUM_low", "1500"},
          {"DIAMOND_low", "2000"},
          {"MASTER_low", "2800"},
          {"GroupChallengeOverview_CalculatingResult", "The results will be announced shortly."},
          {"GroupChallengeOverview_ToBeAnnounced", "Next Challenge: To be announced!"},
          {"GroupChallengeOverview_ChallengeStart", "Next Challenge starting in {0}"},
          {"GroupChallengeOverview_LastChallengeWon", "Last Challenge: Win"},
          {"GroupChallengeOverview_LastChallengeDraw", "Last Challenge: Draw"},
          {"GroupChallengeOverview_LastChallengeLost", "Last Challenge: Loss"},
          {"GroupChallengeOverview_Reward", "Reward: {0}"},
          {"GroupChallengeOverview_WinnersReward", "Winner's Reward: {0}"},
          {"GroupChallengeReward_Title", "Weekly Challenge Rewards"},
          {"GroupInfo_Bottom_Challenge_Time_Remaining", "Time Remaining:"},
          {"GroupInfo_Bottom_Challenge_Next", "Next Challenge:"},
          {"GroupInfo_Bottom_Challenge_Weekly", "Weekly Challenge:"},
          {"GroupInfo_Bottom_Challenge_Disqualified", "Disqualified"},
          {"GroupInfo_Bottom_Challenge_Versus", "VS"},
          {"GroupInfo_Bottom_Challenge_ChallengeCancelled", "Challenge cancelled"},
          {"Group_Challenge_History_Headline", "PREVIOUS CHALLENGES"},
          {"GroupChallengeHistory_No_History_Yet_Text", "Your Group does not have a Challenge History yet!"},
          {"GroupChallengeHistory_No_History_Yet_Other_Text", "This group does not have a challenge history yet."},
          {"Group_Challenge_History_Result_Cancelled", "The Challenge was cancelled at {0}/{1}/{2}."},
          {"Group_Challenge_History_Result_AutoWin", "We won automatically at {0}/{1}/{2}."},
          {"Group_Challenge_History_Result_Win", "We won against {3} at {0}/{1}/{2}."},
          {"Group_Challenge_History_Result_Draw", "A draw against {3} at {0}/{1}/{2}."},
          {"Group_Challenge_History_Result_Lose", "We lost against {3} at {0}/{1}/{2}."},
          {"Group_Challenge_History_Result_DisqualifiedWin", "{3} was disqualified at {0}/{1}/{2}."},
          {"Group_Challenge_History_Result_DisqualifiedLose", "We were disqualified at {0}/{1}/{2}."},
          {"Group_Challenge_History_Result_OtherView_Cancelled", "The Challenge was cancelled at {0}/{1}/{2}."},
          {"Group_Challenge_History_Result_OtherView_AutoWin", "{0} won automatically at {1}/{2}/{3}."},
          {"Group_Challenge_History_Result_OtherView_Win", "{0} won against {4} at {1}/{2}/{3}."},
          {"Group_Challenge_History_Result_OtherView_Draw", "{0} drew against {4} at {1}/{2}/{3}."},
          {"Group_Challenge_History_Result_OtherView_Lose", "{0} lost against {4} at {1}/{2}/{3}."},
          {"Group_Challenge_History_Result_OtherView_DisqualifiedWin", "{4} was disqualified at {1}/{2}/{3}."},
          {"Group_Challenge_History_Result_OtherView_DisqualifiedLose", "{0} was disqualified at {1}/{2}/{3}."},
          {"Group_Global", "GLOBAL"},
          {"Group_HighScore_TopMembers", "TOP MEMBERS"},
          {"Group_HighScore_Groups", "GROUPS"},
          {"Group_HighScore_List_Tab_Rank", "RANK"},
          {"Group_HighScore_List_Tab_Name", "NAME"},
          {"Group_HighScore_List_Tab_Members", "MEMBERS"},
          {"Group_HighScore_List_Tab_Rating", "RATING"},
          {"Group_HighScore_Rank", "Rank "},
          {"Group_HighScore_Bubble", "{0}: {1} {2} earned {3} fame points"},
          {"Group_HighScoreBadge_Bubble", "{0}: {1} {2} earned {3} fame points and the badge {4}"},
          {"Group_HighScore_Bubble_noreward", "{0}: {1} {2}"},
          {"highscoreLeagueInfoMaster", "{0}: a rating of {1} or more"},
          {"highscoreLeagueInfoWood", "{0}: a rating below {1}"},
          {"highscoreLeagueInfo", "{0}: a rating from {1} to {2}"},
          {"FI", "items collected"},
          {"FAMEPOINTS", "fame points"},
          {"HELP", "helps"}}},
        {"roulette", {{"windowTitle", "Roulette"}}},
        {"highscore",
         {{"dialogTitle", "Leaderboard"},
          {"tabTitleFP", "Fame Points"},
          {"tabTitleHV", "Home Points"},
          {"tabTitleBoost", "Boosts"},
          {"tabTitleLevel", "Level"},
          {"tabTitleDimes", "Dimes"},
          {"tabTitleSocialPoints", "Kalvos"},
          {"filterTitleDaily", "Winner of the Day"},
          {"filterTitleWeekly", "Winner of the Week"},
          {"filterTitleAllTime", "All Time Winner"},
          {"timerNextUpdate", "Next update in:"},
          {"errorNoList", "No leaderboard is currently available."},
          {"userNotRanked", "You have not made it into this leaderboard."},
          {"userNotTop500_FAME_POINTS", "You only need {0} to break into the top 500!"},
          {"userNotTop500_HOME_VALUE", "You only need {0} Home Points to break into the top 500!"},
          {"userNotTop500_BOOST", "You only need {0} to break into the top 500!"},
          {"userNotTop500_LEVEL", "You only need to gain {0} more Levels to break into the top 500!"},
          {"userNotTop500_PRODUCT", "You only need {0} Sweet Points to break into the top 500!"},
          {"userNotTop500_SOCIAL_POINTS", "You only need {0} to break into the top 500!"},
          {"userNotTop500_PRESTIGE", "When you achieve {0} Prestige you will break into the top 500!"},
          {"userWouldHaveBeentop500", "You would have made it into the last Top 500 with your current score!"},
          {"fiProductSku", "FI_CF_Candy_Points"}}},
        {"skillBasedGames",
         {{"pointsRequired_g1", "500"},
          {"gameWidth_g1", "760"},
          {"gameHeight_g1", "600"},
          {"gameEntryHighscoreTitleDay", "Today's high score"},
          {"gameEntryHighscoreTitleWeek", "This week's high score"},
          {"gameEntryHighscoreMyScore", "My best score"},
          {"gameEntryBody", "Reach {0} to spin the wheel of fortune and win prizes!"},
          {"gameEntryStart", "To the game"},
          {"noGameEntry", "Not available<br>on mobile devices"},
          {"gameEntryHighscoreButtonInvite", "Challenge your friends!"},
          {"gameEntryHighscoreButtonOtherTooltip", "{0}, ({1} {2})"},
          {"wofSpin1", "Congratulations! Spin the wheel of fortune!"},
          {"wofSpin2", "You can spin {0} more times today."},
          {"spinNow", "Spin now"},
          {"wofRestricted1", "You have no tries left."},
          {"wofRestricted2", "You can buy {0}."},
          {"buyWofSpinsButton", "Buy for 10 Coins"},
          {"wofRestricted4", "You only have {1}; you need {0} to spin."},
          {"wofWin", "Your prize:<br>{0}"},
          {"wofRestricted3", "Play again right away: you can still spin {0} times today."},
          {"wofPlayAgain", "Play again"}}},
        {"sportBets",
         {{"title", "kAlvo World Cup 2018 Predictor"},
          {"miniTitle", "World Cup 2018"},
          {"Tab_Upcoming", "Upcoming"},
          {"Tab_Past", "Past"},
          {"Tab_Highscore", "High Score - Top 200"},
          {"actualScore", "Current Score: {0}"},
          {"match_1", "1st Group Match"},
          {"match_2", "2nd Group Match"},
          {"match_3", "3rd Group Match"},
          {"match_4", "Second Round"},
          {"match_5", "Quarter-final"},
          {"match_6", "Semi-final"},
          {"match_7", "3rd Place Play-Off"},
          {"match_8", "Final"},
          {"noBet", "You haven't placed a tip this time"},
          {"pastMatch_0", "You guessed wrong: 0 points"},
          {"pastMatch_1", "Your tip was correct and you got one point!"},
          {"pastMatch_X", "Your tip was correct and you got {0} points!"},
          {"upcoming_bet", "Bet Now!"},
          {"upcoming_bet_today", "You can place your tip from {0}!"},
          {"upcoming_bet_otherDay", "You can place your tip from {0}!"},
          {"matchTime", "This match has been running since {0}"},
          {"matchTimeOver", "Match finished"},
          {"score", "{0}"},
          {"actualReward", "Current winnings: {0}"},
          {"actualRewardTooltip", "These are your current winnings that will be sent on {0}."},
          {"winEmptyTooltip", "Click here if you think {0} will win the match"},
          {"drawEmptyTooltip", "Click here if you think the match will end in a draw"},
          {"winFilledTooltip", "Your prediction: {0} wins the match"},
          {"drawFilledTooltip", "Your prediction: the match will end in a draw"},
          {"competition", "467"},
          {"team_808", "RU"},
          {"team_801", "SA"},
          {"team_825", "EG"},
          {"team_815", "MA"},
          {"team_765", "PT"},
          {"team_773", "FR"},
          {"team_762", "AR"},
          {"team_832", "PE"},
          {"team_799", "HR"},
          {"team_793", "CR"},
          {"team_759", "DE"},
          {"team_764", "BR"},
          {"team_792", "SE"},
          {"team_805", "BE"},
          {"team_802", "TN"},
          {"team_818", "CO"},
          {"team_794", "PL"},
          {"team_758", "UY"},
          {"team_840", "IR"},
          {"team_760", "ES"},
          {"team_779", "AU"},
          {"team_1066", "IS"},
          {"team_782", "DK"},
          {"team_780", "RS"},
          {"team_769", "MX"},
          {"team_788", "CH"},
          {"team_772", "KR"},
          {"team_1836", "PA"},
          {"team_770", "EN"},
          {"team_766", "JP"},
          {"team_804", "SN"},
          {"team_776", "NG"},
          {"team_757", "Unscheduled"},
          {"draw_1", "1"},
          {"draw_2", "1"},
          {"draw_3", "1"},
          {"draw_4", "0"},
          {"draw_5", "0"},
          {"draw_6", "0"},
          {"draw_7", "0"},
          {"draw_8", "0"},
          {"coinReward_X", "10"},
          {"coinReward_4_1", "100"},
          {"coinReward_4_2", "50"},
          {"coinReward_4_3", "20"},
          {"coinReward_5_1", "100"},
          {"coinReward_5_2", "50"},
          {"coinReward_5_3", "20"},
          {"coinReward_6_1", "100"},
          {"coinReward_6_2", "50"},
          {"coinReward_6_3", "20"},
          {"coinReward_7_1", "100"},
          {"coinReward_7_2", "50"},
          {"coinReward_7_3", "20"},
          {"coinReward_8_1", "100"},
          {"coinReward_8_2", "50"},
          {"coinReward_8_3", "20"}}},
        {"events",
         {{"allEvents", "All Events"},
          {"myEvents", "My Events"},
          {"newEventButton", "Create Event"},
          {"eventsWindowTitle", "Events"},
          {"refreshButton", "Refresh"},
          {"pleaseCreateEvent", "You haven't created any event so far. Create new events now."},
          {"createEventButton", "Create Event"},
          {"eventAlreadyCanceled", "This event was just canceled."},
          {"participateResponseHeader", "Event participation"},
          {"participateResponseBody", "Your answer was sent!"},
          {"errorFromServer", "Something went wrong. Please try again later."},
          {"createInInvalidRoom", "The selected room is currently not available."},
          {"eventLimitExceeded",
           "You can only have 5 events at the same time. Wait for an older event to finish before creating a new one."},
          {"formEventTitle", "Title"},
          {"formEventRoom", "Room"},
          {"formEventDate", "Start"},
          {"formEventAt", "on"},
          {"formEventStart", "at"},
          {"formEventDuration", "Duration"},
          {"formEventImage", "Choose image"},
          {"formEventUploadImage", "Upload picture"},
          {"formEventDescription", "Description"},
          {"mustBeginInFuture", "The event must take place in the future!"},
          {"selectDurationPrompt", "Please select"},
          {"minutes", "Minutes"},
          {"hours", "Hours"},
          {"accountNo7Days",
           "Oh no! Your account has to be at least 7 days old, if you want to create an event. Please be patient for a "
           "little longer!"},
          {"formHeading", "New event"},
          {"SubmitNewEvent", "Create event"},
          {"updateEventButton", "Update Event"},
          {"cancelButton", "Cancel"},
          {"missingTitle", "Please enter a title."},
          {"missingRoom", "Please choose a room."},
          {"titleTooLong", "The title can have at most 50 characters."},
          {"descriptionTooLong", "The description can have at most 1000 characters."},
          {"timeColumnHeader", "Time"},
          {"dateColumnHeader", "Date"},
          {"nameColumnHeader", "Name"},
          {"appointmentsColumnHeader", "Confirmations"},
          {"roomColumnHeader", "Room"},
          {"organisatorColumnHeader", "Organizer"},
          {"topEvent", "Top event"},
          {"markTop", "Make Top Event"},
          {"markNoTop", "No Top Event"},
          {"backButton", "Overview"},
          {"inviteButton", "Invite"},
          {"modifyEvent", "Edit event"},
          {"cancelEventButton", "Cancel Event"},
          {"eventAttended", "Confirmed"},
          {"eventUndecided", "Undecided"},
          {"Event_page_C", "Where?"},
          {"goToEventRoomButton", "Go to Event Room"},
          {"eventDescriptionOrganisator", "Organizer"},
          {"participateQuestion", "Do you want to take part?"},
          {"participateYes", "Yes"},
          {"participateMaybe", "Undecided"},
          {"participateNo", "No"},
          {"sendParticipateAnswerButton", "Send"},
          {"reallyCancelQuestion", "Do you really want to cancel the event?"},
          {"cancelDeleteEvent", "Cancel"},
          {"deleteEvent", "Cancel event"},
          {"inviteHeader", "Invite"},
          {"inviteAllFriends", "Invite all friends"},
          {"searchUserPromt", "Search name"},
          {"addToListButton", "Add to List"},
          {"addFriendToInvitationList", "Add"},
          {"kalvoUser", "Kalvoer"},
          {"externUser", "External Kalvoer"},
          {"invite_externName", "Name"},
          {"invite_externEmail", "Email"},
          {"pleaseInsertExternName", "Please enter the name!"},
          {"pleaseInsertEmail", "Please enter a valid email!"}}},
        {"userStreamBar",
         {{"matches_title", "Do you know ..."},
          {"matches_link", "More"},
          {"matches_link_tooltip", "You might get along well with these people…"},
          {"friends_title", "Friends"},
          {"friends_link", "More"},
          {"friends_link_tooltip", "Show all friends!"},
          {"action_chat", "Chat"},
          {"action_chat_offLine", "Send Message"},
          {"action_gift", "Send gift"},
          {"action_interaction_cake", "Throw back"},
          {"action_interaction_feather", "Throw back"},
          {"action_interaction_party", "Join the party"},
          {"action_interaction_rain", "Send back"},
          {"action_interaction_rose", "Reply with roses"},
          {"action_interaction_throwKiss", "Reply with a kiss"},
          {"action_interaction_thumbsUp", "Reply with a compliment"},
          {"action_joinRoomAndHelpHlo", "Help now!"},
          {"action_joinroom", "Go to Room"},
          {"action_message", "Send Message"},
          {"action_openFBInviteWithoutSync", "Invite"},
          {"action_profile", "View profile"},
          {"action_requestFriendship", "Send a friend request"},
          {"action_requestGame", "Play Now"},
          {"action_stageview", "Visit 3D Home "},
          {"gameChoiceDescription", "Choose Game:"},
          {"newsticker_title", "Activity"},
          {"newsticker_link", "More"},
          {"newsticker_link_tooltip", "Open your Stream now!"},
          {"empty_ticker_text", "There are no new events"},
          {"newsticker_roomVisit", "{0} has visited one of your rooms"},
          {"newsticker_profileVisit", "{0} has looked at your profile!"},
          {"newsticker_message_notification", "{0} sent you a message"},
          {"newsticker_offlineMessage", "{0} sent you a message!"},
          {"newsticker_incoming_chat", "{0} wants to chat with you"},
          {"newsticker_conversationStartedMessage", "{0} chatted with you."},
          {"newsticker_commentMessage", "{0} has posted something in your Stream."},
          {"newsticker_friendship_accept", "You are now friends with {0}"},
          {"newsticker_game", "{0} has played {1} against you."},
          {"newsticker_asked_for_hlo_help", "{0} needs your help."},
          {"newsticker_help_completed", "{0} has helped you out."},
          {"newstickerBubble_asked_for_hlo_help", "{0} needs your help in the room: {1}."},
          {"newstickerBubble_help_completed", "{0} helped you in your room: {1}. Take a look now!"},
          {"newsticker_interaction_cake", "{0} threw a cake at you"},
          {"newsticker_interaction_feather", "{0} threw a pillow at you!"},
          {"newsticker_interaction_party", "{0} wants to party with you!"},
          {"newsticker_interaction_rain", "{0} sent you a raincloud!"},
          {"newsticker_interaction_rose", "{0} sent you roses!"},
          {"newsticker_interaction_throwKiss", "{0} sent you a kiss!"},
          {"newsticker_interaction_thumbsUp", "{0} thinks you're hot!"},
          {"newsticker_petFeeding", "{0} fed {1}: {2}"},
          {"newsticker_petGift", "{0} gifted {1} the following: {2}"},
          {"newsticker_user2PetGift", "{0} has accepted your gift for {1}."},
          {"newsticker_user2UserGift", "{0} sent you the following gift: {1}"}}},
        {"prfile",
         {{"aboutMe", "About me"},
          {"filmAndMusic", "Films and music"},
          {"flirtInfo", "Flirt"},
          {"settings_editButtonLabel", "Edit"},
          {"settings_saveButtonLabel", "Save"},
          {"settings_cancelButtonLabel", "Cancel"},
          {"settings_pleaseFillOut", "Tell the others about yourself!"},
          {"settings_mySecretText", "That's my secret."}}},
        {"youtube",
         {{"windowTitle", "YouTube"},
          {"addUrl", "Add YouTube URL here..."},
          {"tutorial_1", "Copy any YouTube video URL."},
          {"tutorial_2", "Paste the URL here to start the YouTube player."},
          {"mobileTutorial_1", "Open the YouTube app"},
          {"mobileTutorial_2", "Share the video you would like to play"},
          {"mobileTutorial_3", "Copy link"},
          {"mobileTutorial_4", "Press this button to play the video"},
          {"pasteToPlayButtonLabel", "Paste Link and play Video"},
          {"pasteToAddButtonLabel", "Paste Link and add Video"},
          {"startVideo", "Play a video now!"},
          {"buffering", "Buffering video..."},
          {"queuePosition", "{0} videos will be played before your video."},
          {"queueNext", "Your video will be played as next."},
          {"playButtonTooltip", "Play video in this room"},
          {"playlistButtonTooltip", "Add video to the playlist of this room"},
          {"stopButtonTooltip", "Stop video"},
          {"muteButtonTooltip", "Mute video"},
          {"unmuteButtonTooltip", "Unmute video"},
          {"settingButtonTooltip", "Administrate"},
          {"notAvailableInFullScreen", "Videos are not available in full screen mode."},
          {"reconnectButtonLabel", "Back to current video"},
          {"reconnectButtonTooltip",
           "By interrupting the video of the room, or changing the timeline of it, you were disconnected from the "
           "video playlist of the room. You can continue watching the video as you want by your own. At the end of "
           "the video, or by clicking this button, you will be reconnected to the video playlist of the room."},
          {"reconnectedToRoomHint", "Please wait until everybody has finished the video\u2026"},
          {"chatVideoMessage", "I am playing a new video, check it out: {0}"}}},
        // The payment window's own texts; its method titles and the "more options" of its tabs are
        // the toolbar's. Then the SMS bundles of Denmark and Austria, and the countries without SMS
        // payment.
        {"billing",
         {{"bundleSelectDescription", "Choose your coin bundle:"},
          {"bestDeal", "Best deal"},
          {"continue", "Continue"},
          {"billing_openedLink", "The payment page has opened in a new window. Not there?"},
          {"billing_openedLink_notClosing", "The offer page has opened in a new window. Closed it too early?"},
          {"openAgain", "Open again"},
          // The VIP dialog's texts.
          {"shareWindowTitle", "Enjoy the luxury of a VIP"},
          {"vipMembershipMonth", "month"},
          {"vipMembershipMonths", "months"},
          {"vipBundle4", "plus Gold VIP<br>plus a gift each month"},
          {"userBalanceText", "Your balance: {0}"},
          {"vipTeaser1", "A VIP sign beside your name"},
          {"vipTeaser2", "Exclusive VIP rooms"},
          {"vipTeaser3", "More friends in your list"},
          {"vipTeaser4", "Give coins to your friends"},
          {"vipTeaserNoGrant", "A bigger wardrobe"},
          {"vipTeaser5", "Bigger rooms"},
          {"vipTeaser6", "VIP emotes"},
          {"vipTeaser7", "Priority support"},
          {"vipTeaser8", "A gold sign beside your name"},
          {"vipTeaser9", "A gift each month"},
          {"premiumNotEnoughMoneyText",
           "You are missing <font color='#FFCC33'>{0}</font> to become a VIP.<br><br>Depending on the payment "
           "method you may have to top up several times."},
          {"premiumRenewNotEnoughMoneyText",
           "You are missing <font color='#FFCC33'>{0}</font> to extend your VIP membership.<br><br>Depending on "
           "the payment method you may have to top up several times."},
          {"premiumConfirmationText",
           "One more click and you are a VIP!<br><br>You get the complete package for only {0}."},
          {"premiumRenewConfirmationText",
           "One more click and you stay a VIP!<br><br>You get the complete package for only {0}."},
          {"premiumCongratulationText",
           "Congratulations, you are now a VIP at Kalvo!<br><br>Click the VIP sign in your profile to see how "
           "long you remain a VIP."},
          {"premiumRenewCongratulationText",
           "Congratulations, you have extended your membership!<br><br>Click the VIP sign in your profile to see "
           "how long you remain a VIP."},
          {"topUpButtonLabel", "Get coins"},
          {"backButtonLabel", "Back"},
          {"okButtonConfirmationLabel", "Buy now"},
          {"okButtonLabel", "OK"},
          {"goldVIPconfirmationTitle", "Choose your Gold VIP package"},
          {"goldVIPforCoinsBundleTitle", "Six months of Gold VIP"},
          {"goldVIPforCoinsReason1", "An exclusive gift each month"},
          {"buyVipButtonLabel", "Buy now"},
          {"NotEnoughMoneyTextGoldVIP", "You only need {0} to become Gold VIP."},
          {"NotEnoughMoneyTextGoldVIPRenew", "You need {0} to stay Gold VIP."},
          {"getCoinsTitle", "Get coins"},
          {"getCoinsSmallText", "Depending on the payment method several top-ups may be needed."},
          {"getCoinsButtonLabel", "Get coins"},
          {"goldVIPSubDealBundleTitle", "Gold VIP subscription deal"},
          {"goldVIPSubDealReason1", "plus {0} each month<br>plus an exclusive gift each month"},
          {"goldVIPSubDealPayWith", "Pay via"},
          {"buyVipSubscriptionButtonLabel", "Subscribe"},
          {"SubscriptionCancelSmallText", "*The subscription can be cancelled each month."},
          {"goldVIPconfirmationFooter", "Secure the exclusive advantages now!"},
          {"vipSubDetail", "only {0} per month"},
          {"mobileError",
           "Sorry, an error occurred. Please try again later. If you keep seeing this message, please write to our "
           "support."},
          {"securePayment",
           "Secure payment. <a href='event:agb'>Terms and conditions</a> | <a href='event:back'>Right of "
           "withdrawal</a>"},
          {"DK_openURL_1", "/kalvo-web/payment/boku/orderCoins.do?coinsBundleId=14000"},
          {"DK_sendForCoins_1", "60"},
          {"DK_sendForCoins_price_1", "10 DKK"},
          {"DK_openURL_2", "/kalvo-web/payment/boku/orderCoins.do?coinsBundleId=14001"},
          {"DK_sendForCoins_2", "130"},
          {"DK_sendForCoins_price_2", "20 DKK"},
          {"DK_smsRow", "<u>{0}</u> for <u>{1}</u> per text message"},
          {"AT_openURL_1", "/kalvo-web/payment/kanzaroo/orderCoins.do?coinsBundleId=13009"},
          {"AT_sendForCoins_1", "100"},
          {"AT_sendForCoins_price_1", "2,00 \u20ac"},
          {"OTHER_smsRow", "This payment method is not available in your country."},
          {"sendTo", "to {0}"}}},
        {"tasks",
         {{"TabTitleTasks", "My Tasks"},
          {"TabTitleBadges", "My Badges"},
          {"alertTaskCompleted", "Completed task: {0} (Reward: {1})"},
          {"levelUpBubbleText", "You have reached Level {0} "},
          {"rewardLevel31", "A fountain for your garden"},
          {"Group_CoinsToolTipInTopBar", "Group Coins"},
          {"levelInfoTopLevel", "You have reached the highest Level! "},
          {"levelReward", "Reward:"},
          {"prestigeInfoTopLevel", "You have reached the highest Prestige!"},
          {"helpInfoTopLevel", "You have reached the highest amount of Helps!"},
          {"levelInfoDescription",
           "You still need <font color='#FFDD44'>{0}</font>,<br />to reach<font color='#FFDD44'> Level {1}</font>."},
          {"prestigeInfoDescription",
           "You still need <font color='#44DDFF'>{0}</font>,<br /> to reach <font color='#44DDFF'>Prestige "
           "{1}</font>."},
          {"helpInfoDescription",
           "You have <font color='#ff3838'>{0}</font> of <font color='#ff3838'>{1}</font>.<br />You receive <font "
           "color='#ff3838'>{2}</font> every <font color='#ff3838'>{3} minutes</font>."},
          {"helpInfoLevelToLow", "You have to reach level {4}, before you can start helping your friends."},
          {"levelDisplayTooltip", "Click here for information about the Level you've achieved"},
          {"prestigeDisplayTooltip", "Click here for information about Kalvos and the Prestige you've achieved."},
          {"helpDisplayTooltip", "Click here for information about Helps"},
          {"moreTasks", "More tasks"},
          {"DialogTitle", "Tasks&Badges"},
          {"rewardLevel1", "A beautiful garden for your 3D Home!"},
          {"rewardLevel10", "A new living room with more space!"}}},
        {"cht",
         {{"welcomeMessage", kWelcomeLine},
          {"blacklistedMessage", "You may not chat in this room."},
          {"slotMachineWon", "{0} won {1} coins"}}},
        {"alert",
         {{"GroupInvitation_Fault_InviteYourOwn_Text", "You cannot invite yourself!"},
          {"GroupInvitation_Fault_InviteMemberOfOwnGroup_Text", "{0} is still a member of your group!"},
          {"GroupInvitation_Fault_MaxMemberReached",
           "Your group has reached it's maximum of members! You cannot invite {0}."},
          {"GroupInvitation_Fault_CoolDown", "You have to wait up to 4 days before you can invite this user again."},
          {"GroupInvitation_Fault_AlreadyInvitedToGroup",
           "Someone in your group has already invited {0} to join your group."},
          {"GroupInvitation_Fault_InviteBlocked", "{0} does not accept any group invitations."},
          {"GroupInvitation_FaultDialog_Text", "Oops! Something went wrong. Please try again later."},
          {"GroupInvitationAcceptWhileBeingInGroup",
           "We are sorry, but you cannot accept this invitation as you are already a member of another group."},
          {"CommentAlertTitle", "New Comment"},
          {"CommentAlertText", "{0} sent you a comment! Check it out!"},
          {"CommentAlertOpenButton", "Open Stream"},
          {"AlertBadgeTitle", "New Badge!"},
          {"AlertBadgeContext", "You received the {0} badge"},
          {"AlertBadgeShareButton", "Show Friends"},
          {"AlertButtonToBadgeDialog", "More Badges"},
          {"AvatarContestAlertTitle", "Style Contest"},
          {"AvatarContestAlertDescription_1hour",
           "Only 1 hour left to vote for the {0} contest, get your last votes in now!"},
          {"AvatarContestAlertDescription_Start",
           "The next style contest has just started, rate styles now or enter your own style for the next contest!"},
          {"AvatarContestAlertDescription_ended",
           "Contest voting is complete! Go to the {0} now, the winner will be announced in 15 minutes"},
          {"AvatarContestAlertButton", "Go to Contest"},
          {"AvatarContestAlertDefaultName", "style contest"},
          {"Group_Invitation_Alert_Headline", "Group Invitation"},
          {"Group_Invitation_Alert_Text", "The Group {0} invites you to join them."},
          {"Group_Invitation_Alert_Button_Accept", "Accept"},
          {"Group_Invitation_Alert_Button_Ignore", "Ignore"},
          {"Group_Invitation_Alert_Button_View", "View"},
          {"Group_Deleted_Alert_Headline", "Group Deleted"},
          {"Group_Deleted_Alert_Text", "Your group has been deleted!"},
          {"Group_Disabled_Alert_Headline", "Group Disabled"},
          {"Group_Disabled_Alert_Text", "Your group has been disabled!"},
          {"Group_Disqualified_Alert_Headline", "Group Disqualified"},
          {"Group_Disqualified_Alert_Text", "Your group has been disqualified!"},
          {"Group_ChallengeEnded_Alert_Headline", "Challenge Ended"},
          {"Group_ChallengeEnded_Alert_Text", "The challenge has ended."},
          {"Group_Kicked_Alert_Headline", "Removed From Group"},
          {"Group_Kicked_Alert_Text", "You are no longer a member of the group."},
          {"TopChallengerAlertTitle", "Top Challenger"},
          {"TopChallengerAlertText", "Your group is one of the top challengers!"},
          {"FriendshipOfferAlertTitle", "Friendship Request"},
          {"FriendshipOfferAlertText", "{0} wants to be your friend."},
          {"FriendshipOfferAlertAccept", "Accept"},
          {"FriendshipOfferAlertDecline", "Decline"},
          {"FriendshipAcceptedAlertTitle", "New Friend"},
          {"FriendshipAcceptedAlertText", "{0} is now your friend."},
          {"FriendEnteredRoomAlertTitle", "Friend Nearby"},
          {"FriendEnteredRoomAlertText", "{0} has entered the room."},
          {"PrivateChatAlertTitle", "New Message"},
          {"PrivateChatAlertText", "{0} sent you a message."},
          {"InteractionAlertTitle", "Interaction"},
          {"InteractionAlertText", "{0} did something with you!"},
          {"AlertButtonProfile", "Profile"},
          {"AlertButtonReply", "Reply"},
          {"EventInvitationAlertTitle", "Event Invitation"},
          {"EventInvitationAlertText", "{0} invites you to an event."},
          {"EventReminderAlertTitle", "Event Reminder"},
          {"EventReminderAlertText", "An event you are going to starts soon."},
          {"TopEventReminderAlertTitle", "Top Event"},
          {"TopEventReminderAlertText", "A top event starts soon. Don't miss it!"},
          {"AlertButtonShowEvent", "Show Event"},
          {"GiftAcceptedAlertTitle", "Gift Accepted"},
          {"GiftAcceptedAlertText", "{0} accepted your gift."},
          {"GiftReceivedAlertTitle", "New Gift"},
          {"GiftReceivedAlertText", "{0} sent you a gift!"},
          {"FunctionalGiftAlertText", "{0} sent you a gift for your room!"},
          {"AlertButtonShowGift", "Show"},
          {"DebitAlertTitle", "Payment"},
          {"DebitAlertText", "Coins have been taken from your account."},
          {"TopUpAlertTitle", "Coins Received"},
          {"TopUpAlertText", "{0} coins have been added to your account."},
          {"BuyableBoughtAlertTitle", "Purchase"},
          {"BuyableBoughtAlertText", "Your purchase was successful."},
          {"RewardActiveAlertTitle", "Reward Waiting"},
          {"RewardActiveAlertText", "A reward is waiting for you in another room."},
          {"AlertButtonGoThere", "Go There"},
          {"VipExpiredAlertTitle", "VIP Membership"},
          {"VipExpiredAlertText", "Your VIP membership has ended."},
          {"VipExpiredAlertButton", "Renew"},
          {"UserRoomEnteredAlertTitle", "Visitor"},
          {"UserRoomEnteredAlertText", "{0} is visiting your room {1}."},
          {"UserProfileVisitedAlertTitle", "Visitor"},
          {"UserProfileVisitedAlertText", "{0} is looking at your profile."},
          {"WaitingRoomAlertTitle", "New Room"},
          {"WaitingRoomAlertText", "A new room is waiting for you in your 3D Home."},
          {"WaitingRoomAlertButton", "3D Home"},
          {"AskForHelpAlertTitle", "Help Wanted"},
          {"AskForHelpAlertText", "A friend needs your help!"},
          {"AlertButtonHelp", "Help"},
          {"HelpCompletedAlertTitle", "Thank You"},
          {"HelpCompletedAlertText", "{0} helped you with {1} in {2}."},
          {"TaskCompletedAlertTitle", "Task Completed"},
          {"TaskCompletedAlertShowButton", "Tasks"},
          {"TaskCompletedAlertShareButton", "Share"},
          {"UserMutedAlertTitle", "Muted"},
          {"UserMutedAlertText", "You cannot chat for {0} seconds."},
          {"OutdatedPlayerAlertTitle", "Update"},
          {"OutdatedPlayerAlertText", "A new version of the client is available. Please restart it."},
          {"GenericAlertTitle", "Notice"},
          {"notification_toolbarLabel", "Notifications"},
          {"notification_panelTitle", "Notifications"},
          {"StreamTabTitle", "Activity"},
          {"notification_messagesTabTooltip", "Messages"},
          {"notification_helpTabTooltip", "Help requests"},
          {"notification_eventsTabTooltip", "Events"},
          {"notification_friendshipsTabTooltip", "Friendships"},
          {"notification_groupsTabTooltip", "Groups"},
          {"notification_tracesTabTooltip", "Visitors"},
          {"notification_newNotificationAvailableHint", "You have new notifications!"},
          {"notification_tracesLoading", "Loading visitors ..."},
          {"notification_tracesVipHint", "VIP members see every visitor."},
          {"notification_tracesRoomHeadline", "Visitors of your rooms"},
          {"notification_tracesProfileHeadline", "Visitors of your profile"},
          {"StreamWindowTitle", "{0}'s Stream"},
          {"streamFloodProtection", "You are writing too fast. Please wait a moment before you comment again."},
          {"generalServerError", "Something went wrong. Please try again later."},
          {"DeleteConfirmation", "This item will be deleted!"},
          {"defaultHLOTitleHelpCompleted", "an item"},
          {"EmotigramShopAcceptButton", "Choose"},
          {"EmotigramShopCategory1", "Love and Friendship"}}},
    };
    return bundles;
}

const std::vector<PlantedRoom::Tile>& SmallWorld::startRoomTiles() {
    static const std::vector<PlantedRoom::Tile> tiles{{0, 0, 1000, 500, 0x4477AA},
                                                      {1000, 0, 1000, 500, 0x66AA44},
                                                      {0, 500, 1000, 500, 0xAA8844},
                                                      {1000, 500, 1000, 500, 0x8844AA}};
    return tiles;
}

const std::vector<PlantedRoom::Tile>& SmallWorld::userRoomTiles() {
    static const std::vector<PlantedRoom::Tile> tiles{{0, 0, 700, 600, 0xCC6633}, {700, 0, 700, 600, 0x3399CC}};
    return tiles;
}

namespace {

// The room file's entries of a planted room's tiles (planted with the room before).
ValueList tileCfgsOf(const PlantedRoom& room) {
    ValueList tiles;
    for (std::size_t i = 0; i < room.tiles.size(); ++i)
        tiles.push_back(RoomBuilder::tileCfg(RoomBuilder::inventoryInfo("", room.tileObjectUri(i)), room.tiles[i].x,
                                             room.tiles[i].y));
    return tiles;
}

}  // namespace

Value SmallWorld::skillGameMachine() {
    const std::string product = FurnitureProducts::plantSeat(*repository_, world_.classes(), "SkillGameMachine",
                                                             "com.kalvo.domain.World2Object", kSkillGameType,
                                                             kSkillGameWidth, kSkillGameHeight, kSkillGameColour, {});
    return RoomBuilder::containerCfg(kSkillGameMachine, "N", RoomBuilder::inventoryInfo("SKILL_GAME", product, 92),
                                     kSkillGameX, kSkillGameY);
}

Value SmallWorld::photoBooth() {
    const std::string product =
        FurnitureProducts::plantSeat(*repository_, world_.classes(), "PhotoBooth", "com.kalvo.domain.World2Object",
                                     kPhotoBoothType, kPhotoBoothWidth, kPhotoBoothHeight, kPhotoBoothColour, {});
    return RoomBuilder::containerCfg(kPhotoBooth, "N", RoomBuilder::inventoryInfo("PHOTO_BOOTH", product, 92),
                                     kPhotoBoothX, kPhotoBoothY);
}

Value SmallWorld::slotMachine() {
    const std::string product =
        FurnitureProducts::plantSeat(*repository_, world_.classes(), "SlotMachine", "com.kalvo.domain.World2Object",
                                     kSlotMachineType, kSlotMachineWidth, kSlotMachineHeight, kSlotMachineColour, {});
    return RoomBuilder::containerCfg(kSlotMachine, "N", RoomBuilder::inventoryInfo("SLOT_MACHINE", product, 92),
                                     kSlotMachineX, kSlotMachineY);
}

namespace {

// A clip of one empty sprite placed under the betting field's class name: the table's part that
// names the field its window shows.
std::string fieldNamingClip() {
    using platform::SwfOutput;
    SwfOutput sprite;
    sprite.u16(1);
    sprite.u16(1);
    sprite.bytes(swfTag(1, {}));
    sprite.bytes(swfTag(0, {}));
    SwfOutput place;
    place.u8(0x22);  // a character and a name
    place.u16(1);
    place.u16(1);
    place.string(SmallWorld::kRouletteFieldClass);
    SwfOutput body;
    body.bytes(platform::swfRect(0, 20 * 10, 0, 20 * 10));
    body.u16(12 << 8);
    body.u16(1);
    const std::vector<uint8_t> attributes = {0, 0, 0, 0};
    body.bytes(swfTag(69, attributes));
    body.bytes(swfTag(39, sprite.take()));
    body.bytes(swfTag(26, place.take()));
    body.bytes(swfTag(1, {}));
    body.bytes(swfTag(0, {}));
    const std::vector<uint8_t> rest = body.take();
    SwfOutput header;
    header.bytes(std::vector<uint8_t>{'F', 'W', 'S', 9});
    header.u32(static_cast<uint32_t>(8 + rest.size()));
    header.bytes(rest);
    const std::vector<uint8_t> file = header.take();
    return std::string(file.begin(), file.end());
}

}  // namespace

Value SmallWorld::rouletteTable() {
    const std::string clip = "resource:/Products/RouletteTable/field.swf";
    repository_->put(clip, fieldNamingClip());
    Value field = typedObject("com.kalvo.domain.World2Part",
                              {{"resource", RoomBuilder::resourceRef(clip, repository_->publicUrlOf(clip))},
                               {"offset", RoomBuilder::point(0, 0)}});
    auto settings = makeObject();
    settings->set(Text("minStake"), Value(kRouletteMinStake));
    settings->set(Text("maxStake"), Value(kRouletteMaxStake));
    settings->set(Text("currency"), Value(Text("coins")));
    const std::string product = FurnitureProducts::plantSeat(
        *repository_, world_.classes(), "RouletteTable", "com.kalvo.domain.World2RouletteObject", kRouletteTableType,
        kRouletteTableWidth, kRouletteTableHeight, kRouletteTableColour, {field}, Value(settings));
    return RoomBuilder::containerCfg(kRouletteTable, "N", RoomBuilder::inventoryInfo("ROULETTE_TABLE", product, 93),
                                     kRouletteTableX, kRouletteTableY);
}

Value SmallWorld::coinMachine() {
    const std::string product =
        FurnitureProducts::plantSeat(*repository_, world_.classes(), "CoinMachine", "com.kalvo.domain.World2Object",
                                     kCoinMachineType, kCoinMachineWidth, kCoinMachineHeight, kCoinMachineColour, {});
    return RoomBuilder::containerCfg(kCoinMachine, "N", RoomBuilder::inventoryInfo("COIN_MACHINE", product, 91),
                                     kCoinMachineX, kCoinMachineY);
}

void SmallWorld::plantStartRoom(ValueList containers, ValueList walkableArea) {
    PlantedRoom start;
    start.info = {.isrn = kStartRoom, .name = "Small square", .worldId = 1};
    start.tiles = startRoomTiles();
    if (walkableArea.empty()) walkableArea = RoomBuilder::rectangle(100, 100, 600, 400);
    Value file = RoomBuilder::room(tileCfgsOf(start), std::move(containers), std::move(walkableArea));
    file.asObject()->set(Text("defaultAvatarPosition"), RoomBuilder::point(kStartX, kStartY));
    start.file = file;
    plantRoom(world_, *rooms_, *repository_, start);
}

void SmallWorld::plantUserRoom(ValueList containers, Value placeableArea) {
    PlantedRoom own;
    own.info = {.isrn = kUserRoom, .name = "Smalla's room", .owner = kUserId, .worldId = 1};
    own.tiles = userRoomTiles();
    Value file = RoomBuilder::room(tileCfgsOf(own), std::move(containers), RoomBuilder::rectangle(0, 0, 1400, 600),
                                   RoomBuilder::inventoryInfo("LOFT", "object:/Rooms/Loft", 5));
    auto room = file.asObject();
    if (!placeableArea.isUndefined()) room->set(Text("placeableArea"), std::move(placeableArea));
    room->set(Text("defaultAvatarPosition"), RoomBuilder::point(200, 450));
    own.file = file;
    plantRoom(world_, *rooms_, *repository_, own);
}

void SmallWorld::plantVideoScreenRoom(ValueList more) {
    PlantedProduct screen;
    screen.uri = kScreenProduct;
    // The screen (440 x 330, its progress bar below) stands above the item's place.
    Value part = typedObject("com.kalvo.domain.World2SharedVideoPart", {{"offset", RoomBuilder::point(-220, -360)}});
    Value object =
        typedObject("com.kalvo.domain.World2Object",
                    {{"uid", Value(Text(kScreenObject))},
                     {"type", Value(Text("Object"))},
                     {"position", RoomBuilder::point(0, 0)},
                     {"children", RoomBuilder::list({part})},
                     {"frontier", RoomBuilder::list({RoomBuilder::point(-220, 0), RoomBuilder::point(220, 0)})}});
    screen.facings.push_back({"N", {object}, 0, 0});
    plantProduct(*repository_, world_.classes(), screen);
    more.insert(more.begin(),
                RoomBuilder::containerCfg(kScreenBox, "N", RoomBuilder::inventoryInfo("SCREEN", kScreenProduct, 90),
                                          kScreenX, kScreenY));
    plantUserRoom(std::move(more));
    rooms_->grant(kUserRoom, kUserId, {"VIDEO_BROADCAST", "CONFIGURE_VIDEOROOM"});
    videoRooms_->setScreen(kVideoScreen, {"FLICKR", "WEBCAM", "YOUTUBE"});
    // The photo: its information at the photo service, its picture on an outside host of its own,
    // which the photo service's answer names by farm, server, id and secret.
    videoData_->addPhoto(kPhotoId, {.secret = "c0ffee", .server = 42, .farm = 7, .title = "Blue hour"});
    if (const auto hosts = world_.hosts(); std::find(hosts.begin(), hosts.end(), kPhotoHost) == hosts.end())
        world_.addOutsideListener(kPhotoHost);
    const platform::BitmapData picture(kPhotoWidth, kPhotoHeight, false, 0xFF000000u | kPhotoColor);
    const auto jpeg = platform::JpegCodec::encode(picture, 95);
    world_.addFile(kPhotoPicture, std::string(jpeg.begin(), jpeg.end()), "image/jpeg");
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

FunctionalItemShop& SmallWorld::functionalItemShop() {
    return shop_->functionalItems();
}

}  // namespace kalvo::testing
