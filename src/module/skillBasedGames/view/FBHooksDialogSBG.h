#pragma once

#include <memory>
#include <vector>

#include "platform/ui/containers/Panel.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class DoubleYellowBorderImage;
class ShareRlpObjectConfig;
namespace platform {
class Button;
class Label;
}  // namespace platform

// The small dialog for a new own best score: a framed picture, a title, a description and one
// button ("viral"), with a close button. It stays in its loading state until a share
// configuration is set.
class FBHooksDialogSBG : public platform::Panel {
public:
    static constexpr const char* LOADING_STATE = "loading";
    static constexpr const char* VIRAL = "viral";
    static constexpr double WIDTH = 360;
    static constexpr double HEIGHT = 260;

    FBHooksDialogSBG();
    ~FBHooksDialogSBG() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& gameId() const { return gameId_; }
    void setGameId(const Text& id) { gameId_ = id; }
    const std::shared_ptr<ShareRlpObjectConfig>& config() const { return config_; }
    void setConfig(std::shared_ptr<ShareRlpObjectConfig> config);
    // Whether the page's social-network hook answered when the dialog was made.
    bool hookAvailable() const { return hookAvailable_; }

    const std::shared_ptr<platform::Label>& foTitle() const { return foTitle_; }
    const std::shared_ptr<platform::Label>& foDescription() const { return foDescription_; }
    const std::shared_ptr<platform::Button>& button() const { return button_; }
    const std::shared_ptr<platform::Button>& closeButton() const { return closeButton_; }

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    // The listeners on its own parts, made once it is owned (a weak pointer to it exists).
    void listen();
    Text gameId_;
    std::shared_ptr<ShareRlpObjectConfig> config_;
    bool hookAvailable_ = false;
    std::shared_ptr<DoubleYellowBorderImage> image_;
    std::shared_ptr<platform::Label> foTitle_;
    std::shared_ptr<platform::Label> foDescription_;
    std::shared_ptr<platform::Button> button_;
    std::shared_ptr<platform::Button> closeButton_;
    std::vector<Subscription> listening_;
};

}  // namespace kalvo
