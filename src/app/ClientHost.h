#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/KalvoVM.h"
#include "platform/net/URLLoader.h"
#include "platform/ui/preloaders/FrameworkPreloader.h"
#include "platform/util/Listeners.h"
#include "platform/util/WeakSelf.h"

namespace kalvo::app {

class StartupScreen;

// The desktop host of the client: builds the application object from the options, starts
// KalvoVM through its four calls in order, keeps what it made alive while the loop runs, and
// follows the start until the main context is up or the start has failed.
class ClientHost {
public:
    enum class Outcome { Starting, Reached, Failed };

    ClientHost(const AppOptions& options, std::shared_ptr<Stage> stage, std::shared_ptr<PageHost> page);
    ~ClientHost();

    // Reads the version manifest when one is named, then constructs KalvoVM and calls
    // preInitialize; bootstrap and startup follow the "complete" event in a later turn.
    void start();

    const std::shared_ptr<Application>& application() const { return application_; }
    KalvoVM* vm() const { return vm_.get(); }
    bool started() const { return started_; }

    Outcome outcome() const { return outcome_; }
    // Why the start failed (the text shown in the client's view); empty otherwise.
    const std::string& failure() const { return failure_; }
    // The last step the start reached, for a report when it neither reached nor failed.
    const std::string& reached() const { return reached_; }
    // Called once, on a later turn, when the outcome is no longer Starting.
    [[nodiscard]] Subscription onSettled(std::function<void()> listener) {
        return settledListeners_.add(std::move(listener));
    }

    // The settings of the options over the defaults. Throws Error for a bad value.
    static StartupSettings settingsFrom(const AppOptions& options);

private:
    void startVM();
    void onInitialized();
    void watchContexts();
    void step(std::string what);
    void settle(Outcome outcome, std::string failure = {});
    void contextUp();
    void mainContextFailed();
    void announceSettled();

    AppOptions options_;
    std::shared_ptr<Application> application_;
    // Start-up reports its steps here; the screen follows its events.
    std::shared_ptr<FrameworkPreloader> preloader_;
    std::shared_ptr<StartupScreen> screen_;
    std::unique_ptr<KalvoVM> vm_;
    Subscription complete_;
    std::unique_ptr<platform::URLLoader> manifestLoader_;
    std::vector<Subscription> manifestEvents_;
    bool started_ = false;
    Outcome outcome_ = Outcome::Starting;
    std::string failure_;
    std::string reached_ = "nothing yet";
    std::size_t contextsUp_ = 0;
    Listeners<> settledListeners_;
    // Dropped with the host: callbacks that the contexts keep find it gone.
    WeakSelf<ClientHost> self_{*this};
};

}  // namespace kalvo::app
