#pragma once

#include <memory>
#include <string>

#include "app/AppOptions.h"
#include "app/KalvoVM.h"
#include "platform/net/URLLoader.h"

namespace kalvo::app {

// The desktop host of the client: builds the application object from the options, starts
// KalvoVM through its four calls in order, and keeps what it made alive while the loop runs.
class ClientHost {
public:
    ClientHost(const AppOptions& options, std::shared_ptr<Stage> stage, std::shared_ptr<PageHost> page);
    ~ClientHost();

    // Reads the version manifest when one is named, then constructs KalvoVM and calls
    // preInitialize; bootstrap and startup follow the "complete" event in a later turn.
    void start();

    const std::shared_ptr<Application>& application() const { return application_; }
    KalvoVM* vm() const { return vm_.get(); }
    bool started() const { return started_; }

    // The settings of the options over the defaults. Throws Error for a bad value.
    static StartupSettings settingsFrom(const AppOptions& options);

private:
    void startVM();
    void onInitialized();

    AppOptions options_;
    std::shared_ptr<Application> application_;
    std::unique_ptr<KalvoVM> vm_;
    Subscription complete_;
    std::unique_ptr<platform::URLLoader> manifestLoader_;
    bool started_ = false;
};

}  // namespace kalvo::app
