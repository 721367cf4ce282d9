// kalvo_world: the local test world with a small world in it, for the run command. Writes a
// settings file for the client (the servers' addresses and how to reach them) and serves until
// its standard input closes or it is stopped. With --room FILE it plants the room that the JSON
// file describes (by default as the start room, which the client then enters).

#include <csignal>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>

#include "support/smallworld/SmallWorld.h"
#include "support/world/RoomDescription.h"

int main(int argc, char** argv) {
    std::string roomFile;
    std::string settings;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--room" && i + 1 < argc) {
            roomFile = argv[++i];
        } else if (settings.empty() && !arg.starts_with("--")) {
            settings = arg;
        } else {
            settings.clear();
            break;
        }
    }
    if (settings.empty()) {
        std::cerr << "usage: kalvo_world [--room FILE] SETTINGS_FILE\n";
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
        kalvo::testing::SmallWorld small(world, /*roomChat=*/true);
        if (room)
            kalvo::testing::plantRoomDescription(world, small.roomManagementService(), small.repositoryService(),
                                                 *room);
        {
            std::ofstream out(settings);
            out << "# written by kalvo_world: the local test world\n"
                << "service-url = " << small.serviceUrl() << "\n"
                << "client-base = " << small.clientBase() << "\n"
                << "manifest = " << kalvo::testing::SmallWorld::kManifest << "\n"
                << "main-context = " << kalvo::testing::SmallWorld::kMainContext << "\n"
                << "environment = testing\n"
                << "testing-domain = kalvo.test\n"
                << "allow-insecure-grants = true\n"
                << "param.room = " << kalvo::testing::SmallWorld::kStartRoom << "\n"
                << "sign-on-token = " << kalvo::testing::SmallWorld::kSignOnToken << "\n"
                << "channel-user = " << kalvo::testing::SmallWorld::kChannelUser << "\n"
                << "channel-password = " << kalvo::testing::SmallWorld::kChannelPassword << "\n";
            for (const auto& rule : small.connectRules()) out << "connect = " << rule << "\n";
            if (!out) throw std::runtime_error("cannot write " + settings);
        }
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
