#include <algorithm>

#include "callproxy/Contexts.gen.h"
#include "core/scripting/Script.h"
#include "module/world2/objects/DeclaredWorldMembers.h"
#include "platform/value/Runtime.h"
#include "runtime/context/ContextDeclarationFile.h"
#include "support/smallworld/SmallWorld.h"

// The small world's context declarations: the contexts start-up loads, their default members and
// the declaration file the client reads at start.
namespace kalvo::testing {

// The three contexts start-up makes itself are not among them.
const std::vector<std::string>& SmallWorld::loadedContexts() {
    static const std::vector<std::string_view> constants{
        contexts::GenericFactory,    contexts::ActionUtil,
        contexts::Analytics,         contexts::FenloTracker,
        contexts::Inventory,         contexts::ResourceManager,
        contexts::ErrorManager,      contexts::UserBus,
        contexts::WorldBus,          contexts::User,
        contexts::GuiManager,        contexts::LockManager,
        contexts::PropertyManager,   contexts::BubbleManager,
        contexts::LogManager,        contexts::GiftManager,
        contexts::LocalStateManager, contexts::HLOUtil,
        contexts::ConverterUtil,     contexts::UserInteraction,
        contexts::HappyHour,         contexts::DualPlayerProductController,
        contexts::Badwords,          contexts::Adverts,
    };
    static const std::vector<std::string> names(constants.begin(), constants.end());
    return names;
}

const std::map<std::string, std::string>& SmallWorld::defaultMembers() {
    static const std::vector<std::pair<std::string_view, std::string_view>> given{
        {contexts::GenericFactory, "com.kalvo.core.factory::GenericFactory"},
        // The one buyer of owned items beside the buy dialog, and the acceptance of gifts.
        {contexts::Inventory, "com.kalvo.module.inventory::Inventory com.kalvo.module.inventory::GenericBuyDialog"},
        {contexts::GiftManager, "com.kalvo.module.gift::PendingGiftMediator"},
        // Product tile lists and paged catalogue data for views outside a shop window.
        {contexts::ShopFactory, "com.kalvo.module.shop::ShopFactory"},
        // The analytics events go to the desktop's sink, which drops them.
        {contexts::Analytics, "com.kalvo.core.analytics::Analytics com.kalvo.core.analytics::GoogleAnalytics"},
        {contexts::FenloTracker, "com.kalvo.core.analytics::FenloTracker"},
        {contexts::ResourceManager, "com.kalvo.module.resources::KalvoResourceManager"},
        {contexts::ErrorManager, "com.kalvo.module.error::ErrorManagerMediator"},
        {contexts::UserBus, "com.kalvo.module.builtin::BusMediator"},
        {contexts::WorldBus, "com.kalvo.module.builtin::BusMediator"},
        {contexts::User, "com.kalvo.core.user::UserHost com.kalvo.module.user::UserController"},
        {contexts::BubbleManager, "com.kalvo.module.guimanager::BubbleManager"},
        {contexts::GuiManager,
         "com.kalvo.module.guimanager::GuiManager com.kalvo.module.guimanager::QualityController "
         "com.kalvo.module.guimanager::SnapShotController"},
        // A member class named like its context, here and below.
        {contexts::ConverterUtil, contexts::ConverterUtil},
        {contexts::Badwords, "com.kalvo.core.utils::BadwordsController"},
        {contexts::ActionUtil, "com.kalvo.core.utils::ActionUtil"},
        {contexts::LockManager, "com.kalvo.module.lock::LockManager"},
        {contexts::LocalStateManager, "com.kalvo.module.state::LocalStateManager"},
        {contexts::LogManager, "com.kalvo.module.logging::LogManager"},
        {contexts::PropertyManager, "com.kalvo.module.properties::PropertyManager"},
        // The two-player games sold as products, asked for at start so that offers of them are known.
        {contexts::DualPlayerProductController, "com.kalvo.module.dualPlayerNextGen::DualPlayerProductController"},
        // The happy hours the profile service answers (none unless a test sets them).
        {contexts::HappyHour, "com.kalvo.world2.happyHour::HappyHourController"},
        // Every interaction a user sends goes through its controller.
        {contexts::UserInteraction, "com.kalvo.userInteraction::UserInteractionController"},
        // The functional items' data: utilities, descriptors, products, the item inventory.
        {contexts::HLOUtil, contexts::HLOUtil},
        {contexts::HLONeedsPool, contexts::HLONeedsPool},
        {contexts::HLOFIProductCache, "com.kalvo.hlo::ProductCacheController"},
        {contexts::HelpProductCache, "com.kalvo.hlo::HelpProductCacheController"},
        {contexts::FunctionalItemInventory, contexts::FunctionalItemInventory},
        // The item inventory's window: its model before the mediator that opens it.
        {"com.kalvo.hlo::FunctionalItemInventory",
         "com.kalvo.hlo::FunctionalItemInventoryProxy com.kalvo.hlo::FunctionalItemInventoryMediator"},
        {contexts::HLOManager, "com.kalvo.world2::HLOManager com.kalvo.hlo::HelpObjectController"},
        // The user's tasks: the list before the manager and the tasks UI, which take it at their start.
        {kTasksContext,
         "com.kalvo.module.tasks::OpenUserTasks com.kalvo.module.tasks::UserTaskManager "
         "com.kalvo.module.tasks::TasksMediator"},
        // The top bar, which the tasks load to show their progress in it.
        {contexts::TopBar, "com.kalvo.module.guimanager::TopBarMediator"},
        {kMainContext, "com.kalvo.module.logindialog::DesktopLoginMediator"},
        {kWorldContext, "com.kalvo.module.world2::WorldController"},
    };
    static const std::map<std::string, std::string> members = [] {
        std::map<std::string, std::string> m;
        for (const auto& [name, classes] : given) m.emplace(name, classes);
        return m;
    }();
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
    if (context != contexts::User || members.find("com.kalvo.module.user::UserController") == std::string::npos)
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
    auto declare = [&](std::string_view named, std::string script = {},
                       std::vector<std::pair<std::string, std::string>> handlers = {},
                       std::vector<std::string> bundles = {}) {
        const std::string name(named);
        auto d = std::make_shared<ContextDeclaration>();
        d->name = Text(name);
        const auto& unshipped = options.contextsWithoutTheirModule;
        if (std::find(unshipped.begin(), unshipped.end(), name) != unshipped.end()) d->modules = {Text("unshipped")};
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
                name == contexts::GuiManager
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
    declare(contexts::DualPlayerNextGen, "(add \"com.kalvo.module.dualPlayerNextGen::DualPlayerNextGenMediator\")", {},
            {"world", "dualPlayerNextGen"});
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
    declare(contexts::GroupsController, "(add \"com.kalvo.groups::GroupsController\")", {}, {"groups", "events"});
    declare(contexts::Groups, "(add \"com.kalvo.groups::GroupsMediator\")", {}, {"groups", "events"});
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
    for (std::string_view name : std::initializer_list<std::string_view>{
             contexts::HLONeedsPool, contexts::HLOFIProductCache, contexts::HelpProductCache,
             contexts::FunctionalItemInventory, "com.kalvo.hlo::FunctionalItemInventory", contexts::HLOManager})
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
    declare(contexts::ManageabaleResourceCache,
            "(add \"com.kalvo.world2.resourceCache::ManageableResourceCacheManager\")");
    // The gift shops: for another user (the "gift" link) and for another user's pet, with their texts.
    declare(kGiftShopContext, "(add \"com.kalvo.module.giftShop::GiftShopMediator\")", {}, {"shop"});
    declare(kPetGiftShopContext, "(add \"com.kalvo.module.giftShop::PetGiftShopMediator\")", {}, {"shop"});
    // The avatar shop, opened from the toolbar: its models, controllers and window, with their texts.
    declare(
        contexts::AvatarShop,
        "(seq (add \"com.kalvo.module.shopAvatar::ShopAvatarProxy\") (add \"com.kalvo.module.shop::ShopCatalogProxy\")"
        " (add \"com.kalvo.module.shop::ShopInventoryProxy\") (add "
        "\"com.kalvo.module.shopAvatar::ShopAvatarController\")"
        " (add \"com.kalvo.module.shopAvatar::ShopAvatarCatalogTagSelectionController\")"
        " (add \"com.kalvo.module.shopAvatar::ShopAvatarInventoryTagSelectionController\")"
        " (add \"com.kalvo.module.shopAvatar::ShopAvatarMediator\"))",
        {}, {"shop", "shopAvatar"});
    // The pet shop, opened for one of the own pets: the same members of the pet shop, with its texts.
    declare(contexts::PetShop,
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
    declare(contexts::TopBar);
    // The pet windows: the controller a click on a pet calls, and each pet's window context.
    declare(contexts::PetProfileController, "(add \"com.kalvo.petProfile::PetProfileController\")", {},
            {"petProfile", "world"});
    declare(contexts::PetProfile, "(add \"com.kalvo.petProfile::PetProfileMediator\")", {},
            {"petProfile", "world", "shop"});
    // The pet food shop's product tiles and pages.
    declare(contexts::ShopFactory, {}, {}, {"shop"});
    // The pet controller: one per client.
    declare(kPetController, "(add \"com.kalvo.world2.controller::PetController\")");
    // The manager of click-counter objects, loaded on the first click.
    declare(contexts::MAVManager, "(add \"com.kalvo.world2.mav::MAVManager\")");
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

}  // namespace kalvo::testing
