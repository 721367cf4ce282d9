// kalvo: the desktop client. Starts the client against the servers named on the command line
// or in a settings file, and shows the stage in a window, or runs headless (--headless, or when
// no display is there) and can write the stage to a PNG image.

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/AppOptions.h"
#include "app/ClientHost.h"
#include "app/PlaceholderScene.h"
#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "core/emergency/ClientCloseDispatcher.h"
#include "platform/display/BitmapData.h"
#include "platform/display/Stage.h"
#include "platform/host/PageHost.h"
#include "platform/host/StageWindow.h"
#include "platform/log/LineFormattingTarget.h"
#include "platform/loop/EventLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/text/PangoTextLayout.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"

namespace {

// The room status of the GUI, empty before the GUI is up.
std::string roomStatus() {
    auto gui = kalvo::Contexts::available(kalvo::contexts::GuiManager);
    if (!gui) return {};
    const kalvo::Text status = gui->as<kalvo::IGuiManager>().getRoomStatus();
    return status.isNull() ? std::string() : status.str();
}

// Whether the screen has settled: the same picture at three looks in a row, each taken while
// the client is quiet (a look while it is busy starts the count again).
class SettledScreen {
public:
    bool look(bool quiet, const kalvo::Stage& stage) {
        if (!quiet) {
            last_.reset();
            same_ = 0;
            return false;
        }
        auto now = std::make_shared<kalvo::platform::BitmapData>(stage.stageWidth(), stage.stageHeight(), false);
        now->draw(stage);
        const bool same = last_ && std::equal(now->data(), now->data() + now->width() * now->height(), last_->data());
        same_ = same ? same_ + 1 : 0;
        last_ = std::move(now);
        return same_ >= 2;
    }

private:
    std::shared_ptr<kalvo::platform::BitmapData> last_;
    int same_ = 0;
};

int run(const kalvo::app::AppOptions& options) {
    using kalvo::app::ClientHost;
    const auto started = std::chrono::steady_clock::now();
    kalvo::Runtime runtime;
    // With a log file the whole log goes there and the terminal keeps only what needs a look.
    std::ofstream logFile;
    kalvo::platform::Subscription logging;
    if (!options.logFile.empty()) {
        logFile.open(options.logFile, std::ios::out | std::ios::trunc);
        if (!logFile) {
            std::cerr << "kalvo: cannot write the log file " << options.logFile << "\n";
            return 1;
        }
        logging = kalvo::Log::instance().onTrace([&logFile](const kalvo::Text& line) {
            logFile << line.view() << std::endl;
            if (kalvo::LineFormattingTarget::isWarningOrWorse(line.view())) std::cerr << line.view() << std::endl;
        });
    }
    kalvo::PangoTextLayout::install(runtime);
    kalvo::EventLoop& loop = kalvo::EventLoop::install(runtime, std::make_shared<kalvo::EventLoop>());

    auto stage = std::make_shared<kalvo::Stage>(options.width, options.height);
    // The client lays itself out for any window size.
    stage->setScaleMode(kalvo::StageScaleMode::NoScale);
    // Without a service address there is nothing to start: the stage shows the placeholder.
    std::unique_ptr<kalvo::app::PlaceholderScene> scene;
    std::unique_ptr<ClientHost> host;
    if (options.serviceUrl.empty()) {
        scene = std::make_unique<kalvo::app::PlaceholderScene>(stage);
    } else {
        host = std::make_unique<ClientHost>(options, stage, std::make_shared<kalvo::DesktopPageHost>());
        host->start();
    }

    // A screenshot without a frame count shows where the start ended; asked to wait until the
    // client has settled in its start room, the run goes on past the main context.
    const bool untilSettled = host && options.untilSettled;
    const bool shotWhenSettled = host && options.frames == 0 && !options.screenshotPath.empty();
    kalvo::StageWindowOptions windowOptions;
    windowOptions.headless = options.headless;
    windowOptions.frames = options.frames;
    windowOptions.screenshotPath = shotWhenSettled ? std::string() : options.screenshotPath;
    kalvo::StageWindow window(loop, stage, windowOptions);
    if (window.headless() && !options.headless)
        std::cerr << "kalvo: running without a window (" << window.headlessReason() << ")\n";
    bool wrote = false;
    kalvo::platform::Subscription settled;
    if (host) {
        settled = host->onSettled([&] {
            const bool failed = host->outcome() == ClientHost::Outcome::Failed;
            // Headless, a failed start ends the run: nobody is there to read the window.
            const bool stop = (shotWhenSettled && (!untilSettled || failed)) || (failed && window.headless());
            if (!stop) return;
            if (!options.screenshotPath.empty()) {
                window.writeScreenshot(options.screenshotPath);
                wrote = true;
            }
            loop.stop();
        });
    }
    kalvo::platform::Subscription settling;
    if (untilSettled) {
        // Every half second of frames: the start room entered, nothing in flight, and the screen
        // as it was the last two times.
        settling = loop.onFrame([&, still = SettledScreen()]() mutable {
            if (host->outcome() != ClientHost::Outcome::Reached || window.frameCount() % 12 != 0) return;
            if (!still.look(roomStatus() == "roomEntered" && kalvo::HttpClient::of(runtime).activeTransfers() == 0,
                            *stage))
                return;
            // How long the user waited for a still screen, from the client's start.
            const auto elapsed =
                std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
            std::cout << "kalvo: settled after " << elapsed.count() << " ms\n";
            if (!options.screenshotPath.empty()) {
                window.writeScreenshot(options.screenshotPath);
                wrote = true;
            }
            loop.stop();
        });
    }
    loop.run();
    settling.reset();
    // How far the user got into the world: the room status of the GUI ("roomEntered" once in a room).
    if (host && kalvo::Contexts::available(kalvo::contexts::GuiManager))
        std::cout << "kalvo: room status \"" << roomStatus() << "\"\n";
    // The run ends as the client closes: those listening tidy up (the room is left), and what
    // they send is answered before the client goes.
    if (host) {
        kalvo::ClientCloseDispatcher::getInstance().dispatchClientClose();
        loop.runUntil([&] { return kalvo::HttpClient::of(runtime).activeTransfers() == 0; }, 5000);
    }
    wrote = wrote || (!options.screenshotPath.empty() && !shotWhenSettled &&
                      window.frameCount() >= std::max<uint64_t>(options.frames, 1));
    if (wrote) std::cout << "kalvo: wrote " << options.screenshotPath << "\n";
    if (!host) return 0;
    switch (host->outcome()) {
        case ClientHost::Outcome::Reached:
            return 0;
        case ClientHost::Outcome::Failed:
            return 1;  // the failure is on the terminal already
        case ClientHost::Outcome::Starting:
            break;
    }
    std::cerr << "kalvo: start-up did not reach the main context " << options.mainContext << "; it got as far as "
              << host->reached() << "\n";
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    kalvo::app::AppOptions options;
    try {
        options = kalvo::app::AppOptions::load(std::vector<std::string_view>(argv + 1, argv + argc));
    } catch (const kalvo::Error& e) {
        std::cerr << "kalvo: " << e.what() << "; see kalvo --help\n";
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
