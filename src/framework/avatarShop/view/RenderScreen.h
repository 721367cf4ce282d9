#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "framework/shop/model/IShopClients.h"
#include "platform/ui/containers/BorderContainer.h"
#include "platform/util/Subscription.h"
#include "uikit/controller/ScaledPopUpManager.h"

namespace kalvo {

class LoadingBar;
namespace platform {
class Button;
class Label;
class VBox;
}  // namespace platform

// Covers the avatar or pet shop while a bought look is rendered and uploaded: a headline and a
// short text from the shop's bundle, the job's progress, and for users without VIP the VIP
// teaser with a button that opens the VIP dialog.
class RenderScreen : public platform::BorderContainer,
                     public IShopResourceBundleDriven,
                     public virtual IMobileFullscreenContainer {
public:
    static constexpr double HEIGHT = 484;
    static constexpr int TEASER_LINES = 7;

    RenderScreen();
    ~RenderScreen() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Percent of the render-and-upload job, 0 to 100.
    int avatarRenderProgress() const { return avatarRenderProgress_; }
    void setAvatarRenderProgress(int percent);
    const Text& petName() const { return petName_; }
    void setPetName(Text name);
    const Text& bundle() const override { return bundle_; }
    // "propertyChange" only on a real change.
    void setBundle(Text bundle) override;
    // What the screen reads and asks for beyond its own drawing, handed in by whoever shows it:
    // the signed-on user's VIP status (none: no status) and the VIP dialog that its button opens.
    struct Services {
        std::function<bool()> ownVipStatus;
        std::function<void()> openVipDialog;
    };
    void setServices(Services services) { services_ = std::move(services); }
    // Whether the signed-on user holds a VIP status; read once, when the screen is initialised.
    bool isVip() const { return isVip_; }

    // Placement on mobile screens: only a direction whose full-screen size is set is placed.
    double fullscreenWidth() const override { return fullscreenWidth_.value_or(0); }
    void setFullscreenWidth(double w) override;
    double fullscreenHeight() const override { return fullscreenHeight_.value_or(0); }
    void setFullscreenHeight(double h) override;
    double originalWidth() const override { return 0; }
    double originalHeight() const override { return 0; }
    bool widthIsFixed() const override { return false; }
    bool portrait() const override { return portrait_; }
    void setPortrait(bool value) override;

    // The parts, for the shops and tests.
    const std::shared_ptr<platform::Label>& headline() const { return headline_; }
    const std::shared_ptr<platform::Label>& text() const { return text_; }
    const std::shared_ptr<LoadingBar>& progressBar() const { return progressBar_; }
    const std::shared_ptr<platform::VBox>& vipTeaser() const { return vipTeaser_; }
    const std::shared_ptr<platform::Button>& vipButton() const { return vipButton_; }

protected:
    void createChildren() override;
    void commitProperties() override;

private:
    void placeHorizontally();
    void placeVertically();
    void showTexts();

    int avatarRenderProgress_ = 0;
    Text petName_;
    Text bundle_;
    Services services_;
    bool isVip_ = false;
    std::optional<double> fullscreenWidth_, fullscreenHeight_;
    bool portrait_ = false;
    std::shared_ptr<platform::Label> headline_, text_;
    std::shared_ptr<LoadingBar> progressBar_;
    std::shared_ptr<platform::VBox> vipTeaser_;
    std::shared_ptr<platform::Button> vipButton_;
    std::vector<Subscription> listeners_;
};

}  // namespace kalvo
