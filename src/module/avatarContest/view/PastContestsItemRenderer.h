#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UIComponent.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class ExtendedPastContestResult;
class SmallProfilePreview;
namespace platform {
class Image;
class Label;
class Loader;
}  // namespace platform
namespace uikit {
class LinkLabel;
}

// One finished contest of the past-contests view: its logo (a click shows its top styles), its
// winner's picture and "Winner:" with the winner's name (a click on either opens the profile).
class PastContestsItemRenderer : public platform::UIComponent {
public:
    static constexpr double WIDTH = 210;
    static constexpr double HEIGHT = 102;
    static constexpr double LOGO_WIDTH = 170;
    static constexpr double LOGO_HEIGHT = 60;
    static constexpr const char* PRELOADER = "ContestImagePreloader";
    static constexpr const char* DEFAULT_LOGO = "DefaultContestLogo";

    PastContestsItemRenderer();
    ~PastContestsItemRenderer() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<ExtendedPastContestResult>& pastContestResult() const { return result_; }
    void setPastContestResult(std::shared_ptr<ExtendedPastContestResult> result);

    // What the logo shows: PRELOADER, DEFAULT_LOGO or "loaded".
    const Text& logoShown() const { return logoShown_; }
    const std::shared_ptr<platform::Loader>& logoLoader() const { return logoLoader_; }

protected:
    void createChildren() override;
    void commitProperties() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    void showLogo();
    void showArt(const char* name);
    void applyWinnerName();
    void winnerNameFailed();
    void openProfile(platform::Event& e);

    std::shared_ptr<ExtendedPastContestResult> result_;
    bool resultChanged_ = false;
    Text logoShown_;
    std::shared_ptr<platform::Image> logo_;
    std::shared_ptr<platform::Loader> logoLoader_;
    std::shared_ptr<SmallProfilePreview> picture_;
    std::shared_ptr<platform::Label> winnerLabel_;
    std::shared_ptr<uikit::LinkLabel> name_;
    std::vector<Subscription> listeners_;
    std::vector<Subscription> logoListeners_;
};

}  // namespace kalvo
