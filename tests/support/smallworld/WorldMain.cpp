// kalvo_world: the local test world with a small world in it, for the run command. Writes a
// settings file for the client (the servers' addresses and how to reach them) and serves until
// its standard input closes or it is stopped.

#include <csignal>
#include <fstream>
#include <iostream>
#include <string>

#include "support/smallworld/SmallWorld.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: kalvo_world SETTINGS_FILE\n";
        return 2;
    }
    try {
        kalvo::testing::TestWorld world;
        kalvo::testing::SmallWorld small(world);
        {
            std::ofstream out(argv[1]);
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
            if (!out) throw std::runtime_error(std::string("cannot write ") + argv[1]);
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
