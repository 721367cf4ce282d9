#pragma once

#include <memory>
#include <vector>

#include "domain/profile/EventInfo.gen.h"
#include "platform/ui/containers/Grid.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class IEventsViewHost;
class EventAdminInfo;
class EventGridItem;
class EventGridRow;
class EventHeaderRow;
class EventHeaderRowPortrait;
namespace platform {
class MouseEvent;
}

// The list of events of the page shown: a header and one row per event. In landscape six
// columns (time, date, title, confirmations, room, organiser); in portrait two, each with two
// values above each other. A click on a plain cell raises "eventRowClicked" on the grid; the
// room and organiser cells handle their own clicks. An administrator's Ctrl+Alt click on a
// plain cell shows the event's ids instead.
class EventGrid : public platform::Grid {
public:
    static constexpr uint32_t ROLL_OVER_COLOR = 0x0066CC;

    EventGrid();
    ~EventGrid() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // What the window's owner answers for the view and its parts (see IEventsViewHost).
    void setHost(std::shared_ptr<IEventsViewHost> host);

    const std::vector<std::shared_ptr<EventInfo>>& gridDataProvider() const { return events_; }
    void setGridDataProvider(std::vector<std::shared_ptr<EventInfo>> events);
    bool portrait() const { return portrait_; }
    void setPortrait(bool v);

    const std::shared_ptr<EventHeaderRowPortrait>& headerRowPortrait() const { return headerPortrait_; }
    // The data rows, in list order.
    std::vector<std::shared_ptr<EventGridRow>> rows() const;
    // The last administrator box opened; null before.

    const std::shared_ptr<EventAdminInfo>& adminInfo() const { return adminInfo_; }

protected:
    void createChildren() override;
    void commitProperties() override;
    platform::ContentSize measureContent() override;
    void layoutContent(double w, double h) override;

private:
    std::shared_ptr<EventGridRow> buildRow(const std::shared_ptr<EventInfo>& event);
    void fillRow(EventGridRow& row);
    void listenToRow(EventGridRow& row, std::size_t index);
    void landscapeClick(platform::Event& e, EventGridRow& row);
    void portraitClick(platform::Event& e);
    void rollOver(platform::Event& e, EventGridRow& row, bool over);
    void showAdminInfo(const std::shared_ptr<EventInfo>& event);
    void switchOrientation();

    std::vector<std::shared_ptr<EventInfo>> events_;
    std::shared_ptr<EventHeaderRow> header_;
    std::shared_ptr<EventHeaderRowPortrait> headerPortrait_;
    std::shared_ptr<EventAdminInfo> adminInfo_;
    bool portrait_ = false;
    bool portraitChanged_ = false;
    // Per data row: its click, and in landscape its roll-over listeners.
    std::vector<std::vector<Subscription>> rowListening_;
    Subscription texts_;
    std::shared_ptr<IEventsViewHost> host_;
};

}  // namespace kalvo
