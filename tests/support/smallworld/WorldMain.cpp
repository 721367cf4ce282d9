// kalvo_world: the local test world with a small world in it, for the run command. Writes a
// settings file for the client (the servers' addresses and how to reach them) and serves until
// its standard input closes or it is stopped. The start room is the living room, where a second
// user, once a client has come in, walks every few seconds and now and then says a line; with
// --room FILE it is the room that the JSON file describes (by default as the start room, which the
// client then enters). With --second-settings FILE2 it writes a second client's settings there
// too: the same world, signed on as the second user.

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "support/smallworld/AvatarShop.h"
#include "support/smallworld/FriendsHelpItem.h"
#include "support/smallworld/GiftShops.h"
#include "support/smallworld/LivingRoom.h"
#include "support/smallworld/PetShop.h"
#include "support/smallworld/PetWindows.h"
#include "support/smallworld/SmallWorld.h"
#include "support/smallworld/WorldShops.h"
#include "support/world/RoomDescription.h"
#include "support/world/WorldValues.h"
#include "support/world/services/ActivityStreams.h"
#include "support/world/services/NotificationService.h"
#include "support/world/services/PetService.h"
#include "support/world/services/ProfileService.h"
#include "support/world/services/RoomService.h"
#include "support/world/services/SearchService.h"
#include "support/world/services/ShopService.h"

namespace {

// The second user's life in the living room, on a thread of its own until it is stopped. It
// stands still until a client has entered the room and lets them look round first, so a newcomer's
// screen settles before the first walk; then a walk to its other spot every few seconds, and a
// line after the first walk and every second one after it.
class VisitorLife {
public:
    VisitorLife(kalvo::testing::RoomVisitor& visitor, const kalvo::testing::RoomService& rooms, std::string isrn)
        : thread_([this, &visitor, &rooms, isrn = std::move(isrn)] { live(visitor, rooms, isrn); }) {}
    ~VisitorLife() {
        {
            std::lock_guard lock(mutex_);
            stopped_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

private:
    static constexpr std::chrono::milliseconds kLookForOthers{100};
    static constexpr std::chrono::seconds kFirstPause{10};
    static constexpr std::chrono::seconds kPause{6};

    // Whether a client has entered the room (the visitor and the pets are placed without one).
    static bool someoneEntered(const kalvo::testing::RoomService& rooms, const std::string& isrn) {
        const auto calls = rooms.calls();
        return std::any_of(calls.begin(), calls.end(), [&](const kalvo::testing::RoomService::Call& call) {
            return call.operation == "enter" && call.isrn == isrn && !call.refused;
        });
    }

    void live(kalvo::testing::RoomVisitor& visitor, const kalvo::testing::RoomService& rooms, const std::string& isrn) {
        std::unique_lock lock(mutex_);
        const auto stopped = [this] { return stopped_; };
        while (!someoneEntered(rooms, isrn))
            if (wake_.wait_for(lock, kLookForOthers, stopped)) return;
        if (wake_.wait_for(lock, kFirstPause, stopped)) return;
        for (int walks = 1;; ++walks) {
            const auto [x, y] = kalvo::testing::LivingRoom::nextSpot(visitor);
            visitor.walkTo(x, y);
            if (walks % 2 == 1) visitor.say(kalvo::testing::LivingRoom::kVisitorLine);
            if (wake_.wait_for(lock, kPause, stopped)) return;
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopped_ = false;
    std::thread thread_;
};

}  // namespace

// Smalla's stored notices, as the notification centre loads them after the first room: Carl's
// friendship offer, Bobba's private-message notice, a generic notice and Bobba's acceptance of
// her friendship; and Bobba's visit of her
// room, which the panel's visitors page lists.
void storeNotices(kalvo::testing::SmallWorld& small) {
    using kalvo::Value;
    using kalvo::testing::typedObject;
    const double now =
        std::chrono::duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch()).count();
    auto& notices = small.notificationService();
    const int32_t smalla = kalvo::testing::SmallWorld::kUserId;
    // Carl has no look here: only his name is known, which his offer's alert shows.
    small.profileService().setUser({.id = 1003, .name = "Carl"});
    notices.store(smalla, "FRIENDSHIP_1003",
                  typedObject("com.kalvo.domain.FriendshipOfferMessage", {{"profileId", Value(1003)}}), now - 3600000);
    notices.store(
        smalla, "CONVERSATION_1002",
        typedObject("com.kalvo.domain.MessageNotification", {{"profileId", Value(1002)}, {"lastReadId", Value(0)}}),
        now - 600000);
    notices.store(smalla, "GN_57", typedObject("com.kalvo.domain.GenericUserNotification", {}), now - 86400000);
    // Bobba accepted her friendship yesterday: he is in her friends list from the first room on.
    notices.store(
        smalla, "FRIENDSHIP_1002",
        typedObject("com.kalvo.domain.FriendshipOfferAcceptanceMessage",
                    {{"profileId", Value(1002)}, {"friendshipAcceptorId", Value(1002)}, {"level", Value(12)}}),
        now - 90000000);
    small.profileService().setTraces({{.viewerId = 1002, .timestamp = now - 1800000}}, {});
}

int main(int argc, char** argv) {
    std::string roomFile;
    std::string settings;
    std::string secondSettings;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--room" && i + 1 < argc) {
            roomFile = argv[++i];
        } else if (arg == "--second-settings" && i + 1 < argc && argv[i + 1][0] != '\0') {
            secondSettings = argv[++i];
        } else if (settings.empty() && !arg.starts_with("--")) {
            settings = arg;
        } else {
            settings.clear();
            break;
        }
    }
    if (settings.empty()) {
        std::cerr << "usage: kalvo_world [--room FILE] [--second-settings FILE2] SETTINGS_FILE\n";
        return 2;
    }
    // A room file that cannot be planted stops here, before anything serves.
    std::optional<kalvo::testing::RoomDescription> room;
    try {
        if (!roomFile.empty())
            room = kalvo::testing::readRoomDescription(roomFile, kalvo::testing::SmallWorld::kStartRoom);
    } catch (const kalvo::testing::RoomDescriptionError& e) {
        std::cerr << "kalvo_world: " << e.what() << "\n";
        return 2;
    }
    try {
        kalvo::testing::TestWorld world;
        // The run opens the social side bar beside the room, and the jackpot wheels at its first room.
        kalvo::testing::SmallWorld small(world, /*roomChat=*/true, kalvo::testing::SmallWorld::savedLooksFolder(),
                                         kalvo::testing::SmallWorld::Options{.streamBar = true, .dailyBonus = true});
        // The run's client is the partner edition whose users in Greece buy coins in the window.
        small.useClientEdition();
        storeNotices(small);
        // Smalla's stream holds a comment of Bobba's.
        small.activityStreams().add(kalvo::testing::SmallWorld::kUserId,
                                    {"bobba-comment-1", kalvo::testing::ActivityStreams::readTime - 60000,
                                     kalvo::testing::ActivityStreams::commentActivity(
                                         "bobba-comment-1", 1002, "Nice room, Smalla! Come and visit mine."),
                                     true});
        small.plantTasks();
        // The top bar's "+" beside the helps sells Helps for her coins.
        small.sellHelps();
        // The side bar: the search service proposes users, Smalla's room had a visit of Bobba's,
        // and the shop sells the interactions its bubble offers.
        {
            std::vector<int32_t> matches;
            for (int32_t id = 1003; id <= 1006; ++id) matches.push_back(id);
            // The proposed users beside Carl, known by name, so their rows show who they are; Dora
            // is the second user, with a look, whom a second client signs on as.
            small.plantSecondUser();
            small.profileService().setUser({.id = 1005, .name = "Emil"});
            small.profileService().setUser({.id = 1006, .name = "Fenja"});
            small.searchService().setMatches(matches);
            const double now = static_cast<double>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                       std::chrono::system_clock::now().time_since_epoch())
                                                       .count());
            small.profileService().setTraces({{kalvo::testing::SmallWorld::kBobbaId, now - 120000}}, {});
            small.shopService().addInteraction({"cake", "Cake", 20});
            small.shopService().addInteraction({"rose", "Roses", 30});
            small.shopService().addInteraction({"party", "Party", 50, /*isVip=*/true});
        }
        // Smalla's own room holds a video screen that shows the served photo's link, and a wishing
        // well that waits for Helps: its enable dialog asks her friends for them.
        const kalvo::testing::FriendsHelpItem helpItem(world, small);
        small.plantVideoScreenRoom({helpItem.container()});
        kalvo::testing::WorldShops::plant(world, small);
        // The gift shops: Smalla, a VIP of level 30, gives gifts and coins to Bobba and his dog.
        const kalvo::testing::GiftShops giftShops(world, small);
        // Smalla's dog Rex and Bobba's cat in the start room, and the pet food shop.
        kalvo::testing::PetService pets(world, small.roomService(), small.profileService());
        kalvo::testing::PetWindows::plant(world, small, pets);
        // The toolbar's avatar shop dresses Smalla's styles in the small world's clothes; her pet
        // Rex's window opens the pet shop on his stored look with the accessories for his kind.
        kalvo::testing::AvatarShop::plantCatalogue(world, small);
        kalvo::testing::PetShop::plantCatalogue(world, small, kalvo::testing::PetWindows::kRexType);
        kalvo::testing::PetShop::storeConfiguration(
            world, small, kalvo::testing::PetWindows::kRex,
            kalvo::testing::PetWindows::lookPath(kalvo::testing::SmallWorld::kUserId));
        // Storage addresses (the styles' previews of the contest's entry panel and the photo booth)
        // lead to the world's own files.
        small.useWorldStorage();
        std::unique_ptr<kalvo::testing::RoomVisitor> visitor;
        if (room) {
            kalvo::testing::plantRoomDescription(world, small.roomManagementService(), small.repositoryService(),
                                                 *room);
            // Bobba is not in that room, yet his look is served: his contest entry shows his figure.
            small.addUser(kalvo::testing::SmallWorld::kBobbaId, kalvo::testing::LivingRoom::kVisitorName);
        } else {
            visitor = kalvo::testing::LivingRoom::plant(world, small);
        }
        std::optional<VisitorLife> life;
        if (visitor) life.emplace(*visitor, small.roomService(), kalvo::testing::SmallWorld::kStartRoom);
        // The world's own certificate authority, which the client trusts for the outside services'
        // HTTPS (the video data stand-in), beside the settings file.
        const std::string authority = settings + ".authority.pem";
        {
            std::ofstream pem(authority);
            pem << small.certificateAuthorityPem();
            if (!pem) throw std::runtime_error("cannot write " + authority);
        }
        // A settings file for a client signed on with the token; the second's is written first, so
        // the first one's appearing says that both are there.
        auto writeSettings = [&](const std::string& path, const char* token) {
            std::ofstream out(path);
            out << "# written by kalvo_world: the local test world\n"
                << "service-url = " << small.serviceUrl() << "\n"
                << "client-base = " << small.clientBase() << "\n"
                << "manifest = " << kalvo::testing::SmallWorld::kManifest << "\n"
                << "main-context = " << kalvo::testing::SmallWorld::kMainContext << "\n"
                << "environment = testing\n"
                << "testing-domain = kalvo.test\n"
                << "allow-insecure-grants = true\n"
                << "param.room = " << kalvo::testing::SmallWorld::kStartRoom << "\n"
                << "sign-on-token = " << token << "\n"
                << "channel-user = " << kalvo::testing::SmallWorld::kChannelUser << "\n"
                << "channel-password = " << kalvo::testing::SmallWorld::kChannelPassword << "\n";
            for (const auto& rule : small.connectRules()) out << "connect = " << rule << "\n";
            // Pasted video links are looked up at the world's stand-in, with its test key.
            for (const auto& [key, value] : small.clientSettings()) out << key << " = " << value << "\n";
            out << "trusted-certificates = " << authority << "\n";
            if (!out) throw std::runtime_error("cannot write " + path);
        };
        if (!secondSettings.empty()) writeSettings(secondSettings, kalvo::testing::SmallWorld::kSecondSignOnToken);
        writeSettings(settings, kalvo::testing::SmallWorld::kSignOnToken);
        std::cout << "kalvo_world: serving " << small.clientBase() << " and " << small.serviceUrl() << std::endl;
        // Serves until the run command closes our input.
        std::string line;
        while (std::getline(std::cin, line)) {
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "kalvo_world: " << e.what() << "\n";
        return 1;
    }
}
