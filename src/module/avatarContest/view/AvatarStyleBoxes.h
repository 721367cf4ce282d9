#pragma once

#include <memory>
#include <vector>

#include "platform/ui/UIComponent.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class AvatarContestEntry;
class BackgroundContainer;
class Votes;
namespace platform {
class Image;
class Label;
}  // namespace platform
namespace uikit {
class Button;
class LinkLabel;
}  // namespace uikit

// The thumb-up and the count of positive votes the style just voted on has, over its figure.
class AvatarStyleVoteResultBox : public platform::UIComponent {
public:
    static constexpr double WIDTH = 55;
    static constexpr double HEIGHT = 40;

    AvatarStyleVoteResultBox();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<Votes>& votes() const { return votes_; }
    void setVotes(std::shared_ptr<Votes> votes);

protected:
    void createChildren() override;
    void commitProperties() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    std::shared_ptr<Votes> votes_;
    bool votesChanged_ = true;
    std::shared_ptr<platform::Image> thumb_;
    std::shared_ptr<platform::Label> label_;
};

// The box over a voted figure that names the style's owner (a link to the profile) and offers to
// try the outfit on in the avatar shop.
class AvatarStyleTryOnBox : public platform::UIComponent {
public:
    static constexpr double WIDTH = 170;
    static constexpr double HEIGHT = 55;
    static constexpr double LESS_IS_MORE_SCALE = 1.15;

    AvatarStyleTryOnBox();
    ~AvatarStyleTryOnBox() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<AvatarContestEntry>& style() const { return style_; }
    void setStyle(std::shared_ptr<AvatarContestEntry> entry);

protected:
    void createChildren() override;
    void commitProperties() override;
    void measure() override;
    void updateDisplayList(double w, double h) override;

private:
    void applyUserName();
    void tryOnClickHandler(platform::Event& e);
    void userProfileLinkClickHandler(platform::Event& e);

    std::shared_ptr<AvatarContestEntry> style_;
    bool styleChanged_ = false;
    std::shared_ptr<BackgroundContainer> background_;
    std::shared_ptr<uikit::LinkLabel> name_;
    std::shared_ptr<uikit::Button> button_;
    std::shared_ptr<platform::Image> arrow_;
    std::vector<Subscription> listeners_;
};

}  // namespace kalvo
