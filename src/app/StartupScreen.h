#pragma once

#include <memory>
#include <string>

#include "app/PlaceholderScene.h"
#include "core/preloading/KalvoPreloader.h"
#include "core/preloading/PreloaderProgressBar.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

namespace kalvo::app {

// What the stage shows while the client starts: the preloader's gradient and, when the start
// is slow, its progress bar; then the client's panel saying which main context is up. After a
// failed start the gradient stays under the failure texts of the client's view.
class StartupScreen : public KalvoPreloader {
public:
    static constexpr uint32_t kTop = 0x0066CC;
    static constexpr uint32_t kBottom = 0x99BBEE;

    // Goes below whatever the stage shows already; locale: the launch parameter "locale".
    static std::shared_ptr<StartupScreen> create(EventLoop& loop, const StagePtr& stage, std::string locale);
    ~StartupScreen() override;

    // The line the panel shows once the preloader has gone (the main context that is up).
    void setStatus(std::string status) { status_ = std::move(status); }
    // The start failed: the bar goes, the gradient stays.
    void failed();

    const std::shared_ptr<Sprite>& root() const { return root_; }
    // The panel, once the preloader has gone after start-up's "initComplete".
    const PlaceholderScene* scene() const { return scene_.get(); }

protected:
    void drawBackground() override;

private:
    StartupScreen(EventLoop& loop, const StagePtr& stage, std::string locale);
    void showScene();

    std::weak_ptr<Stage> stage_;
    std::string locale_;
    std::shared_ptr<Sprite> root_;
    std::shared_ptr<Shape> background_;
    std::shared_ptr<PreloaderProgressBar> bar_;
    std::unique_ptr<PlaceholderScene> scene_;
    std::string status_;
    Subscription resized_;
    Subscription complete_;
};

}  // namespace kalvo::app
