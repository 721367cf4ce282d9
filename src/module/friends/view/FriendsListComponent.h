#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

class FriendsItem;
class FriendsTeaser;
class IconToggleButtonBar;
class IUserData;
class List;
class PageableSearchDataProvider;
class UserSearchCanvas;
namespace platform {
class Canvas;
class VBox;
}  // namespace platform

// The friends window: a tab bar over two pages, the member search and the users of the current
// room under the teaser. 213 pixels wide, at least 330 high, sticky, with a close button.
class FriendsListComponent : public StaticKalvoWindow {
public:
    static constexpr double WIDTH = 213;
    static constexpr double MIN_HEIGHT = 330;

    // Made through create(): its listeners hold it weakly, which needs its owner first.
    // The signed-on user is handed to the search page.
    static std::shared_ptr<FriendsListComponent> create(std::shared_ptr<IUserData> ownUser = nullptr);
    explicit FriendsListComponent(std::shared_ptr<IUserData> ownUser = nullptr);
    ~FriendsListComponent() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<ArrayCollection>& tabConfigs() const { return tabConfigs_; }
    void setTabConfigs(std::shared_ptr<ArrayCollection> tabs);
    const std::shared_ptr<PageableSearchDataProvider>& pageableSearchDataProvider() const { return searchData_; }
    void setPageableSearchDataProvider(std::shared_ptr<PageableSearchDataProvider> provider);
    const std::shared_ptr<ArrayCollection>& roomUserCollection() const { return roomUsers_; }
    void setRoomUserCollection(std::shared_ptr<ArrayCollection> users);
    const Text& userListTeaserState() const { return teaserState_; }
    void setUserListTeaserState(const Text& state);

    // Shows the tab's page; the window was just put on the screen.
    void handleAddedToStage(int32_t tab);
    int32_t selectedTab() const { return selectedTab_; }
    void selectTab(int32_t tab);
    // Places the window in its parent of that size, as the feature "lessIsMoreUI" says.
    void place(double parentWidth, double parentHeight);

    const std::shared_ptr<platform::VBox>& roomPage() const { return roomPage_; }
    const std::shared_ptr<FriendsTeaser>& teaser() const { return teaser_; }
    // The list of roomUserCollection: one FriendsItem per row in view, reused as rows come and go.
    const std::shared_ptr<kalvo::List>& roomList() const { return roomList_; }
    // The entries of the rows in view, top first (as of the last layout).
    std::vector<std::shared_ptr<FriendsItem>> roomRows() const;

protected:
    void createChildren() override;

private:
    void listenToParts();
    void roomUsersChanged(const platform::CollectionChange& change);

    std::shared_ptr<ArrayCollection> tabConfigs_;
    std::shared_ptr<PageableSearchDataProvider> searchData_;
    std::shared_ptr<ArrayCollection> roomUsers_;
    Text teaserState_ = Text("none");
    int32_t selectedTab_ = 0;
    std::shared_ptr<IconToggleButtonBar> tabBar_;
    std::shared_ptr<UserSearchCanvas> searchView_;
    std::shared_ptr<platform::Canvas> pages_;
    std::shared_ptr<platform::VBox> roomPage_;
    std::shared_ptr<FriendsTeaser> teaser_;
    std::shared_ptr<kalvo::List> roomList_;
    std::vector<Subscription> listening_;
    Subscription roomUserChanges_;
};

}  // namespace kalvo
