/*
 * Drives the playlist window through its own controls and checks what arrives in the
 * VideoScreenConfig it edits; in the other direction it changes the configuration and checks that
 * the controls follow. The configuration is the shared state: titles() and mode() read it, while
 * labels() and the button helpers read the window. Clicks and typed text are sent as events to
 * controls found by name, so those names are part of what the tests depend on. Most of the setup
 * is in the fixture, which attaches a filled configuration to an initialized window.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/TypeBridge.h"
#include "core/bridges/CoreTypeBridges.h"
#include "domain/DomainTypeBridges.h"
#include "domain/room/VideoScreens.gen.h"
#include "module/world2/persistence/videoPlaylist/VideoPlaylistPanel.h"
#include "platform/display/MouseEvent.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/value/ArrayCollection.h"
#include "support/client/CoreTest.h"
#include "support/ui/Named.h"
#include "uikit/ClientTypeBridges.h"

namespace kalvo::testing {
namespace {

// The window on a configuration of three entries, editable, in manual mode.
class VideoPlaylistPanelTest : public CoreTest {
protected:
    // The loop and the type bridges are installed before the window is initialized, and the
    // configuration is filled before the window gets it, so the first display already shows the
    // three entries and the MANUAL mode.
    VideoPlaylistPanelTest() {
        platform::EventLoop::install(runtime, loop);
        registerDomainTypeBridges(TypeBridges::of(runtime));
        registerCoreTypeBridges(TypeBridges::of(runtime));
        registerClientTypeBridges(TypeBridges::of(runtime));
        window->initialize();
        auto playlist = std::make_shared<VideoPlaylist>();
        playlist->setEntries(std::make_shared<ArrayCollection>());
        // NAN stands for a length that is not known; such an entry is listed by its title alone.
        for (const auto& [title, length] : {std::pair{"Sunset", 200.0}, {"Rain", 65.0}, {"Dawn", NAN}}) {
            auto entry = std::make_shared<VideoPlaylistEntry>();
            entry->setTitle(Text(title));
            entry->setLength(length);
            playlist->entries()->addItem(Value(entry));
        }
        config->setPlaylist(playlist);
        config->setMode(std::make_shared<VideoScreenMode>(Text("MANUAL")));
        window->setVideoScreenConfig(config);
        window->setHasEditRight(true);
    }
    // Detaches the window from the configuration while both still exist, as members are destroyed
    // only after this body.
    ~VideoPlaylistPanelTest() override { window->setVideoScreenConfig(nullptr); }

    // Read from the configuration and not from the list, so a check on it proves that the edit
    // reached the data.
    std::string titles() const {
        std::string out;
        for (const Value& item : config->playlist()->entries()->items())
            out += (out.empty() ? "" : " ") + item.as<VideoPlaylistEntry>()->title().str();
        return out;
    }
    // Goes through the list's own itemToLabel, so this is the text a user sees, with the length
    // formatted.
    std::string labels() const {
        std::string out;
        const auto& list = *entryList(*window);
        for (std::size_t i = 0; i < list.dataProvider()->length(); ++i)
            out += (out.empty() ? "" : " | ") + list.itemToLabel(list.dataProvider()->getItemAt(i)).str();
        return out;
    }
    static std::shared_ptr<platform::List> entryList(const VideoPlaylistPanel& w) {
        return named<platform::List>(w, "videoPlaylistEntries");
    }
    static std::shared_ptr<platform::TextInput> epgUrl(const VideoPlaylistPanel& w) {
        return named<platform::TextInput>(w, "videoPlaylistEpgUrl");
    }
    static std::shared_ptr<platform::TextInput> epgInterval(const VideoPlaylistPanel& w) {
        return named<platform::TextInput>(w, "videoPlaylistEpgInterval");
    }
    // The mode switch: one toggle per mode, MANUAL, PLAYLIST and EPG, in that order.
    static std::vector<std::shared_ptr<platform::Button>> modeButtons(const VideoPlaylistPanel& w) {
        std::vector<std::shared_ptr<platform::Button>> out;
        for (const char* mode : {"MANUAL", "PLAYLIST", "EPG"})
            out.push_back(named<platform::Button>(w, std::string("videoPlaylistMode") + mode));
        return out;
    }
    static void click(platform::Button& button) {
        button.dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::CLICK)));
    }
    void select(int row) { entryList(*window)->setSelectedIndex(row); }
    std::string mode() const { return config->mode()->val().str(); }
    // Setting the text from code is followed by a CHANGE event sent by hand, as typing would do.
    // The two fields report one after the other, so the configuration is checked after both.
    void typeEpg(const char* url, const char* interval) {
        epgUrl(*window)->setText(Text(url));
        epgUrl(*window)->dispatchEvent(std::make_shared<Event>(Text(Event::CHANGE)));
        epgInterval(*window)->setText(Text(interval));
        epgInterval(*window)->dispatchEvent(std::make_shared<Event>(Text(Event::CHANGE)));
    }

    std::shared_ptr<platform::EventLoop> loop =
        std::make_shared<platform::EventLoop>(std::make_shared<platform::ManualClock>(), 3);
    std::shared_ptr<VideoPlaylistPanel> window = std::make_shared<VideoPlaylistPanel>();
    std::shared_ptr<VideoScreenConfig> config = std::make_shared<VideoScreenConfig>();
};

TEST_F(VideoPlaylistPanelTest, TheEntriesAreListedRemovedAndMovedWithTheSelection) {
    // The list shows the configuration's own collection, not a copy, which is why an entry added
    // there appears without another call.
    EXPECT_EQ(entryList(*window)->dataProvider(), config->playlist()->entries());
    // Lengths are in seconds: 200 is 3 * 60 + 20 and shows as 3:20, and 65 shows as 1:05 with the
    // seconds padded to two digits.
    EXPECT_EQ(labels(), "Sunset (3:20) | Rain (1:05) | Dawn");
    struct Step {
        int selected;
        const char* button;
        const char* titles;
        int selectedAfter;
    };
    // The rows build on each other, each starting from the order the row before left. The first
    // moves Dawn above Rain and the selection goes with it, from 2 to 1. Removing the last of
    // three entries selects the new last one, removing the first keeps row 0, and emptying the
    // list leaves -1.
    const Step steps[] = {
        {2, "videoPlaylistUp", "Sunset Dawn Rain", 1},
        {0, "videoPlaylistUp", "Sunset Dawn Rain", 0},    // the first cannot go higher
        {2, "videoPlaylistDown", "Sunset Dawn Rain", 2},  // nor the last lower
        {0, "videoPlaylistDown", "Dawn Sunset Rain", 1},
        {-1, "videoPlaylistRemove", "Dawn Sunset Rain", -1},  // nothing selected
        {2, "videoPlaylistRemove", "Dawn Sunset", 1},
        {0, "videoPlaylistRemove", "Sunset", 0},
        {0, "videoPlaylistRemove", "", -1},
    };
    for (const Step& s : steps) {
        select(s.selected);
        click(*named<platform::Button>(*window, s.button));
        EXPECT_EQ(titles(), s.titles) << s.button << " at " << s.selected;
        EXPECT_EQ(entryList(*window)->selectedIndex(), s.selectedAfter) << s.titles;
    }
    // An entry the mediator adds at the top shows at once.
    auto added = std::make_shared<VideoPlaylistEntry>();
    // No length is set, and the label is again just the title. The steps above emptied the list,
    // so this entry stands alone.
    added->setTitle(Text("New"));
    config->playlist()->entries()->addItemAt(Value(added), 0);
    EXPECT_EQ(labels(), "New");
}

TEST_F(VideoPlaylistPanelTest, TheModeSwitchFollowsTheConfigurationAndTheGuideIsAnAdvancedOption) {
    const auto& modes = modeButtons(*window);
    ASSERT_EQ(modes.size(), 3u);
    // One digit per button in the order MANUAL, PLAYLIST, EPG, so "100" also proves that the other
    // two are off.
    const auto selected = [&] {
        std::string out;
        for (const auto& b : modes) out += b->selected() ? "1" : "0";
        return out;
    };
    EXPECT_EQ(selected(), "100");
    EXPECT_FALSE(modes[2]->visible());
    EXPECT_FALSE(epgUrl(*window)->visible());
    click(*modes[1]);
    EXPECT_EQ(mode(), "PLAYLIST");
    EXPECT_EQ(selected(), "010");
    // Clicking the selected mode again keeps it.
    click(*modes[1]);
    EXPECT_EQ(mode(), "PLAYLIST");
    EXPECT_EQ(selected(), "010");
    // The mediator's switch to the playlist after an added video, and back, shows.
    config->setMode(std::make_shared<VideoScreenMode>(Text("MANUAL")));
    EXPECT_EQ(selected(), "100");
    window->setShowAdvancedOptions(true);
    EXPECT_TRUE(modes[2]->visible());
    EXPECT_TRUE(epgInterval(*window)->visible());
    click(*modes[2]);
    EXPECT_EQ(mode(), "EPG");
    // A screen already in the guide's mode shows it to a user without the advanced options.
    window->setShowAdvancedOptions(false);
    EXPECT_TRUE(modes[2]->visible());
    EXPECT_EQ(selected(), "001");
}

TEST_F(VideoPlaylistPanelTest, TheGuideFieldsWriteTheGuideConfiguration) {
    window->setShowAdvancedOptions(true);
    // There is no guide configuration until something is typed; the first CHANGE event creates it.
    EXPECT_FALSE(config->epgConfig());
    struct Case {
        const char* url;
        const char* interval;
        double period;  // NaN: not given
    };
    // An empty interval becomes NaN while "0" stays 0, so "not given" and "zero" remain distinct.
    // The whole text has to be a number: "1.5." is not read as 1.5.
    const Case cases[] = {
        {"https://guide.test/epg", "30", 30},
        {"https://guide.test/epg", "", NAN},
        {"", "0", 0},
        {"", "1.5.", NAN},  // not a number
    };
    for (const Case& c : cases) {
        typeEpg(c.url, c.interval);
        ASSERT_TRUE(config->epgConfig());
        EXPECT_EQ(config->epgConfig()->url().str(), c.url) << c.interval;
        const double period = config->epgConfig()->refreshPeriod();
        // NaN compares unequal to itself, so EXPECT_EQ could not confirm it.
        if (std::isnan(c.period))
            EXPECT_TRUE(std::isnan(period)) << c.interval << " " << period;
        else
            EXPECT_EQ(period, c.period) << c.interval;
    }
    // A configuration given later fills the fields.
    auto other = std::make_shared<VideoScreenConfig>();
    other->setEpgConfig(std::make_shared<EPGConfig>());
    other->epgConfig()->setUrl(Text("https://other.test/g"));
    other->epgConfig()->setRefreshPeriod(15);
    // From here the window shows the other configuration; the period 15 appears as "15", without
    // decimals.
    window->setVideoScreenConfig(other);
    EXPECT_EQ(epgUrl(*window)->text().str(), "https://other.test/g");
    EXPECT_EQ(epgInterval(*window)->text().str(), "15");
}

// No edit without the right, while a request runs, or after the configuration failed to load;
// after another error the user edits on.
TEST_F(VideoPlaylistPanelTest, NothingIsEditedWithoutTheRightWhileARequestRunsOrAfterTheLoadFailed) {
    window->setShowAdvancedOptions(true);
    struct Case {
        const char* name;
        std::function<void(VideoPlaylistPanel&)> arrange;
        bool edits;
    };
    // The last two rows share the ERROR state and differ only in errorIsFatal: with the flag set
    // editing is blocked, without it the user can go on.
    const Case cases[] = {
        {"no right", [](VideoPlaylistPanel& w) { w.setHasEditRight(false); }, false},
        {"progress", [](VideoPlaylistPanel& w) { w.setCurrentState(Text(VideoPlaylistPanel::PROGRESS)); }, false},
        {"load failed",
         [](VideoPlaylistPanel& w) {
             // Set before the state, so that whatever reacts to the state change already finds the
             // flag.
             w.errorIsFatal = true;
             w.setCurrentState(Text(VideoPlaylistPanel::ERROR));
         },
         false},
        {"refused link", [](VideoPlaylistPanel& w) { w.setCurrentState(Text(VideoPlaylistPanel::ERROR)); }, true},
    };
    for (const Case& c : cases) {
        // A new window for each row keeps the right, the state and the fatal flag of one case out
        // of the next.
        auto fresh = std::make_shared<VideoPlaylistPanel>();
        fresh->initialize();
        fresh->setVideoScreenConfig(config);
        fresh->setHasEditRight(true);
        fresh->setShowAdvancedOptions(true);
        c.arrange(*fresh);
        // The mode and the guide are put back, since all rows share one configuration. The entries
        // are not, which is why the titles are compared with those taken just before the edits.
        config->setMode(std::make_shared<VideoScreenMode>(Text("MANUAL")));
        config->setEpgConfig(nullptr);
        const std::string before = titles();
        EXPECT_EQ(named<platform::Button>(*fresh, "videoPlaylistRemove")->enabled(), c.edits) << c.name;
        // Direct calls get past a disabled button, so this shows that the methods refuse by
        // themselves. Where editing is allowed, Sunset is removed and the remaining two change
        // places, leaving "Dawn Rain".
        fresh->removeEntry(0);
        fresh->moveEntry(0, 1);
        fresh->selectMode("PLAYLIST");
        epgUrl(*fresh)->setText(Text("https://guide.test"));
        epgUrl(*fresh)->dispatchEvent(std::make_shared<Event>(Text(Event::CHANGE)));
        EXPECT_EQ(titles() != before, c.edits) << c.name;
        EXPECT_EQ(mode() == "PLAYLIST", c.edits) << c.name;
        EXPECT_EQ(config->epgConfig() != nullptr, c.edits) << c.name;
        // A refused edit leaves the controls showing the configuration.
        EXPECT_EQ(modeButtons(*fresh)[1]->selected(), c.edits) << c.name;
        // The guide configuration is still null in these cases, so the typed address has to be
        // replaced by an empty field.
        if (!c.edits) {
            EXPECT_EQ(epgUrl(*fresh)->text().str(), "") << c.name;
        }
        // The configuration outlives this window, so the window is detached before it goes out of
        // scope.
        fresh->setVideoScreenConfig(nullptr);
    }
}

}  // namespace
}  // namespace kalvo::testing
