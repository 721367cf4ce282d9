#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kalvo::app {

// The desktop client's command line.
struct AppOptions {
    static constexpr int kDefaultWidth = 1000;
    static constexpr int kDefaultHeight = 700;

    bool headless = false;
    std::string screenshotPath;
    // 0: no limit.
    uint64_t frames = 0;
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    bool help = false;

    // The arguments after the program's name. "--name value" and "--name=value" both work.
    // Throws Error naming the argument that is unknown, lacks its value or has a bad one.
    static AppOptions parse(const std::vector<std::string_view>& args);
    static const char* usage();
};

}  // namespace kalvo::app
