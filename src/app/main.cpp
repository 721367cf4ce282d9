// kalvo: the desktop client. Starts the client against the servers named on the command line
// or in a settings file, and shows the stage in a window, or runs headless (--headless, or when
// no display is there) and can write the stage to a PNG image.

#include <iostream>
#include <memory>
#include <string_view>
#include <vector>

#include "app/AppOptions.h"
#include "app/ClientHost.h"
#include "app/PlaceholderScene.h"
#include "platform/host/PageHost.h"
#include "platform/display/Stage.h"
#include "platform/host/StageWindow.h"
#include "platform/loop/EventLoop.h"
#include "platform/text/PangoTextLayout.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"

namespace {

int run(const kalvo::app::AppOptions& options) {
    kalvo::Runtime runtime;
    kalvo::PangoTextLayout::install(runtime);
    kalvo::EventLoop& loop = kalvo::EventLoop::install(runtime, std::make_shared<kalvo::EventLoop>());

    auto stage = std::make_shared<kalvo::Stage>(options.width, options.height);
    // The client lays itself out for any window size.
    stage->setScaleMode(kalvo::StageScaleMode::NoScale);
    // Without a service address there is nothing to start: the stage shows the placeholder.
    std::unique_ptr<kalvo::app::PlaceholderScene> scene;
    std::unique_ptr<kalvo::app::ClientHost> host;
    if (options.serviceUrl.empty()) {
        scene = std::make_unique<kalvo::app::PlaceholderScene>(stage);
    } else {
        host = std::make_unique<kalvo::app::ClientHost>(options, stage, std::make_shared<kalvo::DesktopPageHost>());
        host->start();
    }

    kalvo::StageWindowOptions windowOptions;
    windowOptions.headless = options.headless;
    windowOptions.frames = options.frames;
    windowOptions.screenshotPath = options.screenshotPath;
    kalvo::StageWindow window(loop, stage, windowOptions);
    if (window.headless() && !options.headless)
        std::cerr << "kalvo: running without a window (" << window.headlessReason() << ")\n";
    loop.run();
    if (!options.screenshotPath.empty()) std::cout << "kalvo: wrote " << options.screenshotPath << "\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    kalvo::app::AppOptions options;
    try {
        options = kalvo::app::AppOptions::load(std::vector<std::string_view>(argv + 1, argv + argc));
    } catch (const kalvo::Error& e) {
        std::cerr << "kalvo: " << e.what() << "\n" << kalvo::app::AppOptions::usage();
        return 2;
    }
    try {
        if (options.help) {
            std::cout << kalvo::app::AppOptions::usage();
            return 0;
        }
        return run(options);
    } catch (const kalvo::Error& e) {
        std::cerr << "kalvo: " << e.what() << "\n";
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "kalvo: " << e.what() << "\n";
        return 1;
    }
}
