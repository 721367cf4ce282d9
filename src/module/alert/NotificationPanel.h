#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "domain/content/NotificationEnvelopes.gen.h"
#include "platform/ui/containers/Box.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/util/Subscription.h"
#include "platform/value/ArrayCollection.h"
#include "texts/Texts.gen.h"
#include "uikit/model/TabConfigCollection.h"
#include "uikit/view/controls/IconToggleButtonBar.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

class MessagingData;

// One page of the panel that lists envelopes: a row per envelope of its list in the list's order,
// unread ones bold. A click on a row asks for it to be read; pages that allow it have a delete
// button per row. The page follows the list's changes.
class NotificationListPage : public platform::VBox {
public:
    NotificationListPage(int32_t tabId, const char* deleteEvent);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    int32_t tabId() const { return tabId_; }
    const std::shared_ptr<ArrayCollection>& list() const { return list_; }
    void setList(std::shared_ptr<ArrayCollection> list);
    // What draws an envelope as a notice (its text and its buttons, as its alert shows them);
    // where it draws none, the row reads the envelope's kind.
    using Drawer =
        std::function<std::shared_ptr<platform::DisplayObject>(const std::shared_ptr<NotificationEnvelope>&)>;
    void setDrawer(Drawer drawer);
    // The rows shown now, in order.
    const std::vector<std::shared_ptr<platform::HBox>>& rows() const { return rows_; }

private:
    void rebuild();
    void raise(const char* type, const std::weak_ptr<NotificationEnvelope>& envelope);

    int32_t tabId_;
    const char* deleteEvent_;
    std::shared_ptr<ArrayCollection> list_;
    Drawer drawer_;
    std::vector<std::shared_ptr<platform::HBox>> rows_;
    std::vector<Subscription> rowClicks_;
    Subscription listChanges_;
    std::vector<Subscription> envelopeChanges_;
};

// The page of recent visitors: the visitors of the own room and of the own profile, each a row
// with the visitor's id and the time of the visit, and a loading line while they load.
class NotificationTracesPage : public platform::VBox {
public:
    NotificationTracesPage();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    void show(const std::shared_ptr<ArrayCollection>& room, const std::shared_ptr<ArrayCollection>& profile,
              bool loading, bool vip);
    std::size_t roomRowCount() const { return roomRows_; }
    std::size_t profileRowCount() const { return profileRows_; }

protected:
    void createChildren() override;

private:
    std::size_t fill(const std::shared_ptr<platform::VBox>& box, const std::shared_ptr<ArrayCollection>& traces);

    LabelPtr loading_;
    LabelPtr vipHint_;
    std::shared_ptr<platform::VBox> room_;
    std::shared_ptr<platform::VBox> profile_;
    std::size_t roomRows_ = 0;
    std::size_t profileRows_ = 0;
    std::shared_ptr<ArrayCollection> shownRoom_;
    std::shared_ptr<ArrayCollection> shownProfile_;
    bool shownLoading_ = false;
    bool shownVip_ = false;
};

// The notification panel: a tab bar over one page per tab (the own activity stream, five lists of
// envelopes, the traces). It shows what it is given and reports what the user does as events:
// the window's close, "getTraces" when the traces tab is chosen, "activityStreamCreated" once its
// activity container exists, and AlertEvents for reading and deleting entries. An item-click
// event sent to its tab bar with a tab configuration shows that tab as a user's click does.
class NotificationPanel : public KalvoWindow {
public:
    static constexpr const char* GET_TRACES = "getTraces";
    static constexpr const char* ACTIVITY_STREAM_CREATED = "activityStreamCreated";
    static constexpr std::string_view BUNDLE = texts::alert::BUNDLE;
    static constexpr double WIDTH = 420;
    static constexpr double HEIGHT = 470;

    NotificationPanel();
    ~NotificationPanel() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    const std::shared_ptr<MessagingData>& alertProxy() const { return alertProxy_; }
    void setAlertProxy(std::shared_ptr<MessagingData> data);
    // What draws the envelopes of the list pages.
    void setNoticeDrawer(NotificationListPage::Drawer drawer);
    const std::shared_ptr<TabConfigCollection>& tabConfigs() const { return tabConfigs_; }
    void setTabConfigs(std::shared_ptr<TabConfigCollection> tabs);
    int32_t selectedIdOfTabNavigation() const { return selectedId_; }
    void setSelectedIdOfTabNavigation(int32_t id);
    bool userIsVip() const { return userIsVip_; }
    void setUserIsVip(bool vip);
    bool isLoadingTraces() const { return isLoadingTraces_; }
    void setIsLoadingTraces(bool loading);
    const std::shared_ptr<ArrayCollection>& tracesRoom() const { return tracesRoom_; }
    void setTracesRoom(std::shared_ptr<ArrayCollection> traces);
    const std::shared_ptr<ArrayCollection>& tracesProfile() const { return tracesProfile_; }
    void setTracesProfile(std::shared_ptr<ArrayCollection> traces);

    // Null until the children exist.
    const IconToggleButtonBarPtr& toggleButtonBar() const { return bar_; }
    const std::shared_ptr<platform::Canvas>& activityStreamContainer() const { return activityStreamContainer_; }
    std::shared_ptr<NotificationListPage> listPage(int32_t tabId) const;

    // Shows the tab as the user's choice does (the traces tab then asks for the traces).
    void changeView(int32_t tabId);
    // The tab's position in tabConfigs; -1 when it is not there.
    int32_t getTabIndexForId(int32_t tabId) const;
    void dispose();

protected:
    void createChildren() override;

private:
    void tabClicked(Event& e);
    void showSelected();
    void showLists();
    void showTraces();

    std::shared_ptr<MessagingData> alertProxy_;
    NotificationListPage::Drawer noticeDrawer_;
    std::shared_ptr<TabConfigCollection> tabConfigs_;
    int32_t selectedId_ = 0;
    bool userIsVip_ = false;
    bool isLoadingTraces_ = false;
    std::shared_ptr<ArrayCollection> tracesRoom_;
    std::shared_ptr<ArrayCollection> tracesProfile_;

    IconToggleButtonBarPtr bar_;
    std::shared_ptr<platform::Canvas> pages_;
    std::shared_ptr<platform::Canvas> activityStreamContainer_;
    std::map<int32_t, std::shared_ptr<NotificationListPage>> listPages_;
    std::shared_ptr<NotificationTracesPage> tracesPage_;
    Subscription tabClicks_;
};

}  // namespace kalvo
