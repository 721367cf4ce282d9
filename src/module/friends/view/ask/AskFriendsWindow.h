#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"
#include "uikit/view/windows/KalvoWindowFullScreen.h"

namespace kalvo {

class TileList;
namespace platform {
class Button;
class Canvas;
class Label;
}  // namespace platform

// The window in which the user picks the friends to ask: headline and line of the request kind
// (`resourcePrefix`), the friends as tiles (`data`), the ask button, enabled while `hasSelected`,
// and a darkened overlay with a preloader that covers it until the list comes and again once
// the user asked. The ask button raises "askFriends" with the selected profile ids in list order.
class AskFriendsWindow : public KalvoWindowFullScreen {
public:
    static constexpr std::string_view ASK_FRIENDS = "askFriends";
    static constexpr double WIDTH = 600;
    static constexpr double HEIGHT = 460;

    AskFriendsWindow();
    ~AskFriendsWindow() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const Text& resourcePrefix() const { return resourcePrefix_; }
    void setResourcePrefix(const Text& prefix);
    bool hasSelected() const { return hasSelected_; }
    void setHasSelected(bool v);
    const std::shared_ptr<ArrayCollection>& friends() const { return friends_; }
    // A list hides the overlay; null leaves it as it is.
    void setFriends(std::shared_ptr<ArrayCollection> list);
    void askClicked();

    const std::shared_ptr<platform::Label>& titleLabel() const { return title_; }
    const std::shared_ptr<platform::Label>& introLabel() const { return intro_; }

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    Text resourcePrefix_;
    bool hasSelected_ = false;
    std::shared_ptr<ArrayCollection> friends_;
    std::shared_ptr<platform::Label> title_;
    std::shared_ptr<platform::Label> intro_;
    std::shared_ptr<TileList> list_;
    std::shared_ptr<platform::Button> button_;
    std::shared_ptr<platform::Canvas> overlay_;
    std::vector<Subscription> clicks_;
};

}  // namespace kalvo
