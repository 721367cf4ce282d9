#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/host/PageHost.h"
#include "platform/store/LocalStores.h"
#include "runtime/mvc/KalvoFacade.h"

namespace kalvo {

// The client's top-level application object as the host builds it: the launch parameters the
// page or shell handed over, the stage and display root, where the client file came from, the
// hosting page, and a view in which start-up shows its failure texts.
class Application : public ILaunchParameters {
public:
    Application(std::shared_ptr<Stage> stage, std::map<std::string, std::string> parameters,
                std::shared_ptr<PageHost> page);

    // A null text when the parameter is absent.
    Text parameter(std::string_view name) const override;
    const std::map<std::string, std::string>& parameters() const { return parameters_; }

    const std::shared_ptr<Stage>& stage() const { return stage_; }
    // The display root (the system manager): everything the client shows lives below it.
    const std::shared_ptr<Sprite>& systemManager() const { return systemManager_; }
    const std::shared_ptr<PageHost>& page() const { return page_; }

    // The address of the client file and of the file that loaded it (equal for a top-level client).
    const std::string& url() const { return url_; }
    const std::string& loaderUrl() const { return loaderUrl_; }
    void setUrls(std::string url, std::string loaderUrl) {
        url_ = std::move(url);
        loaderUrl_ = std::move(loaderUrl);
    }
    // Installed application (no web server, no cross-scripting grants).
    bool installed() const { return installed_; }
    void setInstalled(bool installed) { installed_ = installed; }
    // Loaded from a web server (http or https).
    bool fromWebServer() const { return url_.rfind("http://", 0) == 0 || url_.rfind("https://", 0) == 0; }

    // The local stores of this client (none: stores are unavailable).
    const std::shared_ptr<LocalStores>& localStores() const { return localStores_; }
    void setLocalStores(std::shared_ptr<LocalStores> stores) { localStores_ = std::move(stores); }

    // Adds a line of text to the application's view: start-up failures are shown this way.
    void addText(const Text& text);
    const std::vector<Text>& texts() const { return texts_; }

private:
    std::shared_ptr<Stage> stage_;
    std::shared_ptr<Sprite> systemManager_;
    std::map<std::string, std::string> parameters_;
    std::shared_ptr<PageHost> page_;
    std::string url_;
    std::string loaderUrl_;
    bool installed_ = false;
    std::shared_ptr<LocalStores> localStores_;
    std::vector<Text> texts_;
    double nextTextY_ = 4;
};

}  // namespace kalvo
