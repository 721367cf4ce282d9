#pragma once

#include <memory>

#include "platform/ui/containers/Canvas.h"
#include "platform/util/Subscription.h"

namespace kalvo {

namespace platform {
class ArrayCollection;
class Button;
class CollectionEvent;
class ListCollectionView;
class Label;
class List;
}  // namespace platform
class IUserStreamRowHost;
class MatchesData;
class UserStreamBarSubViewDescriptor;

// The view of one sub-view of the side bar. The bar sets its orientation and, in the desktop
// layout, its share of the bar's height by kind.
class UserStreamBarSubViewCanvas : public platform::Canvas {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    bool portrait() const { return portrait_; }
    void setPortrait(bool v) {
        if (portrait_ == v) return;
        portrait_ = v;
        invalidateDisplayList();
    }

private:
    bool portrait_ = true;
};

// The kinds of sub-view whose height share the bar sets: the ticker of recent events, the
// friends list and the profile matches. Their rows are filled by their own mediators.

// A sub-view with a header (its title and a link) above the list of its rows.
class UserStreamBarListView : public UserStreamBarSubViewCanvas {
public:
    static constexpr double HEADER_HEIGHT = 20;
    static constexpr double MIN_WIDTH_FOR_LINK = 120;

    // The texts of the bundle "userStreamBar" that the header shows, and the event its link raises.
    UserStreamBarListView(const char* titleKey, const char* linkKey, const char* tooltipKey, const char* linkEvent);
    ~UserStreamBarListView() override;

    const std::shared_ptr<platform::List>& list() const { return list_; }
    const std::shared_ptr<platform::Label>& title() const { return title_; }
    // The list shows these rows and follows their changes (the list alone reads them only when it
    // is laid out again).
    void showRows(std::shared_ptr<ArrayCollection> rows);
    // Who answers the rows' questions: the bar's mediator. The rows are made again with it.
    void setRowHost(std::weak_ptr<const IUserStreamRowHost> host);
    const std::shared_ptr<platform::Button>& link() const { return link_; }

protected:
    void createChildren() override;
    void updateDisplayList(double width, double height) override;

private:
    // The header's texts, again whenever the locale's texts change: the context's bundle may
    // arrive after its views are built. The rows then make their texts again too.
    void showTexts();

    const char* titleKey_;
    const char* linkKey_;
    const char* tooltipKey_;
    std::shared_ptr<platform::Label> title_;
    std::shared_ptr<platform::Button> link_;
    std::shared_ptr<platform::List> list_;
    Subscription linkListener_;
    Subscription localeListener_;
    Subscription rowsListener_;
};

// The friends: the own friend list, in its order. Its header link opens the own profile's friends.
class FriendListView : public UserStreamBarListView {
public:
    static constexpr const char* OPEN_USER_FRIENDS = "openUserFriends";

    FriendListView();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The list shown: the own profile's friend list.
    void setFriends(std::shared_ptr<platform::ArrayCollection> friends);
};

// The ticker: what others did around the user, newest first. Its rows are the sorted and
// filtered entries of the ticker data, kept in step with every change of it; its header link
// opens the own stream.
class TickerView : public UserStreamBarListView {
public:
    static constexpr const char* OPEN_USER_STREAM = "openUserStream";

    TickerView();
    ~TickerView() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<platform::ListCollectionView>& tickerData() const { return tickerData_; }
    void setTickerData(std::shared_ptr<platform::ListCollectionView> data);
    // The rows as the list shows them.
    const std::shared_ptr<platform::ArrayCollection>& rows() const { return rows_; }

private:
    void followChange(const platform::CollectionEvent& change);
    void syncRows();

    std::shared_ptr<platform::ListCollectionView> tickerData_;
    std::shared_ptr<platform::ArrayCollection> rows_;
    Subscription dataListener_;
};

// The suggested users ("Do you know ..."), top row first. Its header link asks for others.
class MatchesView : public UserStreamBarListView {
public:
    static constexpr const char* REFRESH_MATCHES = "refreshMatches";

    MatchesView();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<MatchesData>& matchesData() const { return matchesData_; }
    void setMatchesData(std::shared_ptr<MatchesData> data);
    const std::shared_ptr<UserStreamBarSubViewDescriptor>& viewDescriptor() const { return viewDescriptor_; }
    void setViewDescriptor(std::shared_ptr<UserStreamBarSubViewDescriptor> d) { viewDescriptor_ = std::move(d); }

private:
    std::shared_ptr<MatchesData> matchesData_;
    std::shared_ptr<UserStreamBarSubViewDescriptor> viewDescriptor_;
};

}  // namespace kalvo
