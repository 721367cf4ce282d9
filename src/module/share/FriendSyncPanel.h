#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "platform/ui/containers/Canvas.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"

namespace kalvo {

class IShareHost;
class TileList;
namespace platform {
class Button;
class Label;
}  // namespace platform

// The dialog that offers the network friends already in the world: a tile list of
// FriendSyncProfileRenderer rows, all selected at first, one click toggling a row; confirming raises
// "addFriendsClick" with the rows chosen, the close button "close".
class FriendSyncPanel : public platform::Canvas {
public:
    static constexpr std::string_view CLOSE = "close";
    static constexpr double WIDTH = 686;
    static constexpr double HEIGHT = 415;

    static std::shared_ptr<FriendSyncPanel> create();
    FriendSyncPanel();
    ~FriendSyncPanel() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Shows the entries, every one selected.
    void setSocialNetworkFriendInfos(std::shared_ptr<ArrayCollection> infos);
    void clearList();
    // The user's first visit tracks the buttons used.
    bool firstVisit = false;
    Text networkAbbreviation;
    // Who answers the tracking: the mediator that shows the panel.
    void setHost(std::weak_ptr<const IShareHost> host) { host_ = std::move(host); }

    void confirm();
    void closeClicked();

    const std::shared_ptr<TileList>& friendsList() const { return friendsList_; }
    const std::shared_ptr<platform::Button>& closeButton() const { return closeButton_; }

protected:
    void createChildren() override;
    void updateDisplayList(double w, double h) override;

private:
    void listenToParts();
    void track(const char* what) const;

    std::shared_ptr<platform::Label> title_, introText_;
    std::shared_ptr<TileList> friendsList_;
    std::shared_ptr<platform::Button> selectFriendsButton_, closeButton_;
    std::vector<Subscription> listening_;
    std::weak_ptr<const IShareHost> host_;
};

}  // namespace kalvo
