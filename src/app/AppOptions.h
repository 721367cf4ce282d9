#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "callproxy/Contexts.gen.h"

namespace kalvo::app {

// "--connect host:port:toHost:toPort": connections for host:port go to toHost:toPort.
struct ConnectRule {
    std::string host;
    int port = 0;
    std::string toHost;
    int toPort = 0;
};

// The desktop client's command line.
struct AppOptions {
    static constexpr int kDefaultWidth = 1000;
    static constexpr int kDefaultHeight = 700;

    bool headless = false;
    std::string screenshotPath;
    // 0: no limit.
    uint64_t frames = 0;
    // Ends the run once the client stands still in its start room (see the usage text).
    bool untilSettled = false;
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    bool help = false;
    // Where the whole client log goes; the terminal then shows only its warnings and errors.
    std::string logFile;

    // --- start-up
    // The launch parameters the page would hand over ("--param affiliate=kalvo_de").
    std::map<std::string, std::string> launchParameters;
    std::string serviceUrl;  // comma-separated message-broker addresses; without it only the stage shows
    std::string mediaServerUrl;
    uint32_t logLevel = 0;
    uint32_t domain = 1;
    std::string mainContext{contexts::Main};
    std::string environment;
    std::string domainPrefix;
    std::string clientBase;  // where the declaration file and the version manifest are fetched from
    std::string storesDirectory;
    // The version manifest under the client base, fetched before start-up (none: no manifest).
    std::string manifest;
    // Connections redirected to other addresses (local worlds).
    std::vector<ConnectRule> connectTo;
    // Host names and domains by role ("production-domain" ...), and the remoting channel
    // credentials: settings, read from the settings file, never logged.
    std::map<std::string, std::string> settings;

    // The arguments after the program's name, after the lines of the settings file that
    // "--settings FILE" names (the command line wins). Throws Error as parse does; an error
    // in the file names the file, the line and the key.
    static AppOptions load(const std::vector<std::string_view>& args);

    // The arguments after the program's name. "--name value" and "--name=value" both work.
    // Throws Error naming the argument that is unknown, lacks its value or has a bad one;
    // no error repeats a value, since a value may be a secret.
    static AppOptions parse(const std::vector<std::string_view>& args);
    static const char* usage();

private:
    // Applies the arguments over what o holds already.
    static void parseInto(AppOptions& o, const std::vector<std::string_view>& args);
};

}  // namespace kalvo::app
