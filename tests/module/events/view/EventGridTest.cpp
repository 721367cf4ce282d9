/*
 * Drives an EventGrid and a TopEventCanvas on a test stage and checks what they paint and what a
 * click sets off. The grid helper builds a grid from events, runs frames to lay it out and
 * attaches the click recorder, so it comes first in each grid test. Results are read in three
 * ways: stage pixels for the row colours, recorded row events for clicks passed on to the grid's
 * listeners, and logged calls for clicks that act by themselves. Recordings add up within a test,
 * so they are cleared between steps.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "domain/room/RoomDescriptions.gen.h"
#include "module/events/EventsFixture.h"
#include "module/events/events/EventRowClickedEvent.h"
#include "module/events/view/EventAdminInfo.h"
#include "module/events/view/EventGrid.h"
#include "module/events/view/EventGridItem.h"
#include "module/events/view/EventImage.h"
#include "module/events/view/EventRoomItemRenderer.h"
#include "module/events/view/OrganisatorCanvas.h"
#include "module/events/view/TopEventCanvas.h"
#include "platform/ui/controls/Label.h"
#include "support/ui/Named.h"
#include "uikit/view/controls/BaseProfileRenderer.h"

namespace kalvo::eventstest {
namespace {

// Noon UTC on 5 May 2027, in milliseconds since 1970. The local date is therefore 5 May in every
// zone less than twelve hours from UTC.
constexpr double kMay5 = 1809518400000.0;

class EventGridTest : public EventViewsTest {
protected:
    // Host and width are set before the data, and two frames run before the return, so the rows
    // are laid out and can be clicked or sampled. Each call points clicks at the new grid's
    // recorder; a test that built two grids would read the second one's clicks.
    std::shared_ptr<EventGrid> grid(std::vector<std::shared_ptr<EventInfo>> events) {
        auto g = ui.add(std::make_shared<EventGrid>());
        g->setHost(host);
        g->setWidth(700);
        g->setGridDataProvider(std::move(events));
        clicks = listen<EventRowClickedEvent>(*g, EventRowClickedEvent::EVENT_ROW_CLICKED);
        ui.runFrames(2);
        return g;
    }
    // The cell of a column type in a row.
    static EventGridItem& cell(const EventGridRow& row, std::string_view type) {
        // Types are compared whole. In portrait, where a cell has a type such as "timeDate|room",
        // asking for "room" finds nothing.
        for (const auto& c : row.cells())
            if (c->type() == type) return *c;
        // The method returns a reference, so it can't report a missing cell as null; throwing
        // fails the test instead.
        throw std::runtime_error("no cell");
    }
    std::shared_ptr<std::vector<std::shared_ptr<EventRowClickedEvent>>> clicks;
};

TEST_F(EventGridTest, ANewListReplacesTheRowsAndAnEmptyOneLeavesTheHeader) {
    auto g = grid({event(42, "Party", kMay5), event(43, "Quiz", kMay5)});
    ASSERT_EQ(g->rows().size(), 2u);
    EXPECT_EQ(g->rows()[1]->rowData()->id(), 43);
    // One event after two: the count must drop from 2 to 1 and the row left must carry id 44, so
    // old rows are neither kept nor added to.
    g->setGridDataProvider({event(44, "Dance", kMay5)});
    ASSERT_EQ(g->rows().size(), 1u);
    EXPECT_EQ(g->rows()[0]->rowData()->id(), 44);
    g->setGridDataProvider({});
    ui.runFrames(1);
    EXPECT_TRUE(g->rows().empty());
    // The header has to be the one child left. It is compared by pointer, so a leftover row in its
    // place would fail.
    ASSERT_EQ(g->numChildren(), 1);
    EXPECT_EQ(g->getChildAt(0), testing::named<EventHeaderRow>(*g, "header"));
}

// The top event's row is red; the four plain cells of a row turn blue under the mouse and
// clear again when it moves on to the room cell.
TEST_F(EventGridTest, TopEventsAreRedAndThePlainCellsHighlightUnderTheMouse) {
    // The extra true makes event 42 the top event; event 43 goes without it and serves as the
    // plain row.
    auto g = grid({event(42, "A", kMay5, true), event(43, "B", kMay5)});
    auto top = g->rows()[0], plain = g->rows()[1];
    // A point of the title cell right of its short text, in the lower part of the row.
    auto inTitle = [&](const EventGridRow& row) {
        // Bounds are taken in stage coordinates because ui.pixel reads the stage. Going 20 in from
        // the right and 4 up from the bottom misses the one-letter titles, so the sample is
        // background and not a glyph.
        const auto b = cell(row, "name").getBounds(&ui.stage());
        return std::pair<int, int>{static_cast<int>(b.x + b.width - 20), static_cast<int>(b.y + b.height - 4)};
    };
    auto [tx, ty] = inTitle(*top);
    EXPECT_EQ(ui.pixel(tx, ty), 0xFF0000u);
    auto [px, py] = inTitle(*plain);
    EXPECT_EQ(ui.pixel(px, py), testing::UITestStage::kStageColor);

    // The mouse is on the time cell while the sample stays in the title cell. Blue there shows
    // that the highlight covers the row's plain cells together, not just the one under the mouse.
    moveOnto(cell(*plain, "time"));
    ui.runFrames(1);
    EXPECT_EQ(ui.pixel(px, py), 0x0066CCu);
    const auto date = cell(*plain, "appointments").getBounds(&ui.stage());
    EXPECT_EQ(ui.pixel(static_cast<int>(date.x + 3), static_cast<int>(date.y + date.height - 4)), 0x0066CCu);
    const auto room = cell(*plain, "room").getBounds(&ui.stage());
    EXPECT_NE(ui.pixel(static_cast<int>(room.x + room.width - 4), static_cast<int>(room.y + room.height - 4)),
              0x0066CCu)
        << "the room cell is never the row's highlight";

    // The mouse stays within the same row here, so the highlight has to clear on entering the room
    // cell and not merely on leaving the row.
    moveOnto(cell(*plain, "room"));
    ui.runFrames(1);
    EXPECT_EQ(ui.pixel(px, py), testing::UITestStage::kStageColor);
    EXPECT_EQ(ui.pixel(tx, ty), 0xFF0000u) << "the other row keeps its colour";
}

TEST_F(EventGridTest, PlainCellsRaiseOneRowEventTheRoomAndOrganiserCellsActThemselves) {
    auto g = grid({event(42, "Party", kMay5)});
    auto row = g->rows()[0];
    for (const char* type : {"time", "date", "name", "appointments"}) {
        SCOPED_TRACE(type);
        // Cleared for each type, so a size of 1 below means that this one click gave exactly one
        // event.
        clicks->clear();
        clickOn(cell(*row, type));
        ASSERT_EQ(clicks->size(), 1u);
        EXPECT_EQ((*clicks)[0]->eventDataObject(), row->rowData());
        EXPECT_EQ((*clicks)[0]->clickedColumn(), EventRowClickedEvent::DEFAULT_COLUMN);
    }
    clicks->clear();

    // The room link, once it knows the room, changes rooms; the organiser opens the profile.
    auto* room = dynamic_cast<EventRoomItemRenderer*>(find(*row, "EventRoom_42"));
    ASSERT_NE(room, nullptr);
    auto description = std::make_shared<BaseRoomDescription>();
    description->setIsrn(Text("1-3100-0"));
    description->setName(Text("Small square"));
    room->setRoomInfo(description);
    clickOn(*room);
    auto* organiser = dynamic_cast<BaseProfileRenderer*>(find(*row, "EventOrganisator_42"));
    ASSERT_NE(organiser, nullptr);
    organiser->setProfileData(Value(std::static_pointer_cast<Object>(person(1002, "Bobba"))), organiser->data());
    ui.runFrames(1);
    clickOn(*organiser->profileLabel());
    // The recorder was emptied before the room and organiser clicks, so nothing in it means that
    // neither became a row event.
    EXPECT_TRUE(clicks->empty());
    EXPECT_EQ(calls("requestRoomChange"),
              (std::vector<std::string>{"requestRoomChange 1-3100-0 true false false false false"}));
    ASSERT_EQ(calls("showProfile").size(), 1u);
    // The 17 characters include the space after the id, so an id such as 10021 would not pass for
    // 1002.
    EXPECT_EQ(calls("showProfile")[0].substr(0, 17), "showProfile 1002 ");
}

TEST_F(EventGridTest, CtrlAltByAnAdministratorShowsTheIdsInsteadOfTheDetails) {
    auto g = grid({event(42, "Party", kMay5, false, 1234)});
    auto row = g->rows()[0];
    struct Case {
        std::vector<const char*> rights;
        platform::InputModifiers keys;
        bool adminBox;
    };
    // One full match, then one condition taken away at a time: the right, Alt, Ctrl. A click gives
    // either the box or the row event, so each case expects one of them and not the other.
    const Case cases[] = {
        {{"ADMIN"}, {.ctrl = true, .alt = true}, true},
        {{}, {.ctrl = true, .alt = true}, false},
        {{"ADMIN"}, {.ctrl = true}, false},
        {{"ADMIN"}, {.alt = true}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rights.size()) + (c.keys.ctrl ? " ctrl" : "") + (c.keys.alt ? " alt" : ""));
        // An empty list has to take the right of the first case away again, or the second case
        // would open the box.
        grant(c.rights);
        clicks->clear();
        log->clear();
        clickOn(cell(*row, "name"), c.keys);
        EXPECT_EQ(clicks->size(), c.adminBox ? 0u : 1u);
        EXPECT_EQ(calls("addChromelessWindow").size(), c.adminBox ? 1u : 0u);
    }
    // This box was opened by the first case; the later clicks, which open none, leave it
    // reachable.
    auto box = g->adminInfo();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(testing::named<platform::Label>(*box, "userId")->text(), "UserId: 1234");
    EXPECT_EQ(testing::named<platform::Label>(*box, "eventName")->text(), "Event Name: Party");
    EXPECT_EQ(testing::named<platform::Label>(*box, "eventId")->text(), "Event ID: 42");
    EXPECT_NEAR(box->x() + box->getExplicitOrMeasuredWidth() / 2, 400, 1) << "in the middle of the stage";
    EXPECT_NEAR(box->y() + box->getExplicitOrMeasuredHeight() / 2, 300, 1);
    box->close();
    // The log was last cleared at the start of the final case, which opened no box, so this one
    // call comes from close().
    EXPECT_EQ(calls("removeChromelessWindow").size(), 1u);
    EXPECT_EQ(calls("removeChromelessWindow")[0].substr(calls("removeChromelessWindow")[0].size() - 5), "false");
}

TEST_F(EventGridTest, CellsNameTheirContentAndTheDateHasTheYearOnlyForAnotherYear) {
    // 366 days, because 29 February 2028 lies in between: 5 May 2027 becomes 5 May 2028, the same
    // day in another year.
    const double nextYear = kMay5 + 366.0 * 24 * 3600 * 1000;
    auto g = grid({event(42, "Party", kMay5), event(43, "Later", nextYear)});
    for (const char* name : {"EventTime_42", "EventDate_42", "EventRoom_42", "EventOrganisator_42"})
        EXPECT_NE(find(*g, name), nullptr) << name;
    auto* thisYear = dynamic_cast<platform::Label*>(find(*g, "EventDate_42"));
    auto* otherYear = dynamic_cast<platform::Label*>(find(*g, "EventDate_43"));
    // The casts give null for a missing cell as well as for one of another type, so both are ruled
    // out before the texts are read.
    ASSERT_TRUE(thisYear && otherYear);
    EXPECT_EQ(thisYear->text().str().find("2027"), std::string::npos) << thisYear->text().str();
    EXPECT_NE(otherYear->text().str().find("2028"), std::string::npos) << otherYear->text().str();
    auto* time = dynamic_cast<platform::Label*>(find(*g, "EventTime_42"));
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->text().str().size(), 5u) << "hh:mm";
}

TEST_F(EventGridTest, InPortraitAClickOnTheCellCountsButNotOnTheRoomOrTheOrganiser) {
    auto g = grid({event(42, "Party", kMay5)});
    g->setPortrait(true);
    ui.runFrames(2);
    // The cells are read after the frames that follow the turn, since portrait merges the columns
    // into two cells whose types join the names of what they hold.
    auto row = g->rows()[0];
    ASSERT_EQ(row->cells().size(), 2u);
    EXPECT_EQ(row->cells()[0]->type(), "timeDate|room");
    auto* timeDate = find(*row, "EventTimeDate_42");
    ASSERT_NE(timeDate, nullptr);
    clickOn(*timeDate);
    EXPECT_EQ(clicks->size(), 1u);
    clicks->clear();
    clickOn(*find(*row, "EventRoom_42"));
    clickOn(*find(*row, "EventOrganisator_42"));
    EXPECT_TRUE(clicks->empty());
    EXPECT_EQ(g->rows()[0], row) << "turning refills the rows it has";
}

TEST_F(EventGridTest, TheBannerShowsTheBuiltInPictureAndEveryClickOpensTheDetails) {
    auto banner = ui.add(std::make_shared<TopEventCanvas>());
    banner->setHost(host);
    banner->setWidth(740);
    auto heard = listen<EventRowClickedEvent>(*banner, EventRowClickedEvent::EVENT_ROW_CLICKED);
    auto top = event(42, "Square dance", kMay5, true);
    banner->setFormatedEventData(top);
    ui.runFrames(2);
    EXPECT_TRUE(banner->picture()->showsPlaceholder());
    EXPECT_EQ(banner->title()->text(), "Square dance");
    // The casts give the list one pointer type, which the loop needs. Room and organiser act by
    // themselves in a grid row; in the banner each of these clicks must give a row event instead.
    for (const platform::DisplayObject* part :
         {static_cast<const platform::DisplayObject*>(banner->room().get()),
          static_cast<const platform::DisplayObject*>(testing::named<OrganisatorCanvas>(*banner, "organiser").get()),
          static_cast<const platform::DisplayObject*>(banner->picture().get())})
        clickOn(*part);
    ASSERT_EQ(heard->size(), 3u);
    for (const auto& e : *heard) EXPECT_EQ(e->eventDataObject(), top);
    EXPECT_TRUE(calls("requestRoomChange").empty());
    EXPECT_TRUE(calls("showProfile").empty());

    // Null is accepted and empties the banner: the title goes blank and the placeholder disappears
    // too.
    banner->setFormatedEventData(nullptr);
    EXPECT_FALSE(banner->picture()->showsPlaceholder());
    EXPECT_EQ(banner->title()->text(), "");
}

}  // namespace
}  // namespace kalvo::eventstest
