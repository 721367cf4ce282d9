#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/smallworld/SmallWorld.h"
#include "support/tour/StageLook.h"
#include "support/world/TestWorld.h"

// Tours: whole clients against the small world, driven only as a user drives them.
//
// How to write a tour (one file per feature in tests/tours/, named <Feature>Tour.cpp):
//   - include only this header, the world side (support/world/, support/smallworld/), gtest and
//     std headers; scripts/check-tours refuses anything else, and any reach into the client
//     (member calls on its objects, dispatchEvent, Contexts::, .in( ...);
//   - make a Tour (the test world with the small world), plant on the world side what the feature
//     needs through tour.world() and tour.small() (rooms, items, a second user with
//     small().plantSecondUser(), scripted answers or faults: that is the server), then start a
//     client with tour.signOn() (in the start room) or tour.start() (before the sign-on ends),
//     and a second one for features between two users: while one client waits, the others run;
//   - press what the user presses: press("name or visible text"), pressAt(place, kFloor), type("text")
//     into the focused input (press the field first, as the user does), key(Key::Enter),
//     key('s', {.ctrl = true}), drag(...), scroll(...), hover(...), doubleClick(...);
//   - check what the user sees or what the server received: waitFor / waitGone / waitForText /
//     waitForTextOf / shows / textOf / centreOf / whyUnpressable, and waitForCall(destination,
//     operation, times) or waitForPublished(containing, times, subtopic), whose records carry the
//     call's arguments or the message as the codec prints them;
//   - no step waits for a stretch of time: each waits until the screen or the world's records
//     show what it asks for, and fails (naming what it looked for, listing the controls and texts
//     on the screen, writing the screenshot and stopping the tour) when they never do;
//   - a user's figure is "avatar_<profile id>", a pet's "pet_<profile id>", a chat bubble stack
//     over a figure "bubbles_<profile id>", a room's item "item_<its container's uid>" (the
//     room file's "L1", say); other names: the message of a failed step lists those on the screen.
// A control is found by its automation name (the display's name) or by the text it shows (a
// label's, a button's, a text field's); a press is refused when the control is not on stage,
// hidden along its parents, disabled, outside the screen, or when the stage's hit test at its
// centre reaches something else, such as a modal layer over it.
namespace kalvo::app {
class WorldClient;
}

namespace kalvo::tour {

// Keys by the stage's key codes (those the desktop host gives).
enum class Key : uint32_t {
    Backspace = 8,
    Tab = 9,
    Enter = 13,
    Escape = 27,
    Space = 32,
    PageUp = 33,
    PageDown = 34,
    End = 35,
    Home = 36,
    Left = 37,
    Up = 38,
    Right = 39,
    Down = 40,
    Delete = 46,
};

struct Modifiers {
    bool ctrl = false;
    bool alt = false;
    bool shift = false;
};

// How long a step may wait, in the client's clock: long enough for a sign-on under load, while
// network answers come in real time.
inline constexpr int64_t kWaitMs = 120000;
// And in real time, so that a step that never comes to pass fails within a minute.
inline constexpr int64_t kWaitRealMs = 60000;
// The layer of the room that takes presses on its floor (its walkable tiles).
inline constexpr std::string_view kFloor = "validation";

class Tour;

// One whole client of a tour, started as the run command starts the program.
class TourClient {
public:
    ~TourClient();
    TourClient(const TourClient&) = delete;
    TourClient& operator=(const TourClient&) = delete;

    const std::string& name() const { return name_; }

    // --- pressing
    // Waits until the control is on the screen and stands still, then presses and releases the
    // pointer at its centre. Fails when it never can be pressed, saying why.
    void press(std::string_view what);
    // Like press, at the part of the control that shows nearest its centre: a room's object that
    // a figure stands in front of is pressed where the user sees it.
    void pressShown(std::string_view what);
    // Presses a place of a control that has no names for its parts (the room's floor, say): refused
    // unless the stage's hit test at the place reaches that control or a part of it.
    void pressAt(Place at, std::string_view within);
    // Presses the control twice, quickly, as a double click.
    void doubleClick(std::string_view what);
    // The pointer rests over the control (roll-over, tool tips).
    void hover(std::string_view what);
    // Presses at the start, moves in steps and releases at the end.
    void drag(std::string_view from, std::string_view to);
    void drag(Place from, Place to);
    // The wheel over the control: delta lines, positive away from the user.
    void scroll(std::string_view what, int delta);

    // --- keys, into what has the focus
    // Each character as a key press with its text, as a keyboard types.
    void type(std::string_view text);
    void key(Key key, Modifiers m = {});
    // A shortcut with a letter or digit key: key('S', {.ctrl = true}).
    void key(char letter, Modifiers m = {});

    // --- looking
    // Waits until the control (by name or text) is on the screen.
    void waitFor(std::string_view what, int64_t maxMs = kWaitMs);
    // Waits until the control itself takes the pointer and can be pressed: a button that greys
    // while a machine turns takes no pointer, and a press on it reaches what lies behind it.
    void waitForPointer(std::string_view what, int64_t maxMs = kWaitMs);
    // Waits until no such control is on the screen.
    void waitGone(std::string_view what, int64_t maxMs = kWaitMs);
    // Waits until a text on the screen holds this text.
    void waitForText(std::string_view text, int64_t maxMs = kWaitMs);
    // Waits until no text on the screen holds this text.
    void waitForTextGone(std::string_view text, int64_t maxMs = kWaitMs);
    // Waits until the control with this name shows exactly this text (an amount, a score).
    void waitForTextOf(std::string_view name, std::string_view text, int64_t maxMs = kWaitMs);
    // Whether the control (by name or text) is on the screen now.
    bool shows(std::string_view what);
    // Whether a text on the screen holds this text now.
    bool showsText(std::string_view text);
    // Why a press on the control, once it is on the screen, would not reach it (a window over it,
    // disabled, its centre off the screen); empty when it would. For checks that something blocks
    // the user; the press itself refuses in the same words.
    std::string whyUnpressable(std::string_view what, int64_t maxMs = kWaitMs);
    // Every text on the screen now, top to bottom (for a check's message, or to read a number).
    std::vector<std::string> texts();
    // The text the control with this name shows (a label, a button, a field), once it is on the
    // screen; fails when it never is.
    std::string textOf(std::string_view name);
    // Where the control stands on the screen (its centre), once it is there and still.
    Place centreOf(std::string_view what);

    // --- the server's side
    // Waits until the world received the call `times` times in all, running every client of the
    // tour meanwhile; the calls received so far, in order (their arguments as the codec prints them).
    std::vector<testing::TestWorld::Recorded> waitForCall(const std::string& destination, const std::string& operation,
                                                          int times = 1, int64_t maxMs = kWaitMs);
    // Waits until clients published `times` messages (chat lines, emotes, moves) whose printed form
    // holds `containing`, on subtopic when it is given, running every client meanwhile; those
    // messages, in order of arrival.
    std::vector<testing::TestWorld::Publication> waitForPublished(const std::string& containing, int times = 1,
                                                                  const std::string& subtopic = {},
                                                                  int64_t maxMs = kWaitMs);
    // Waits until the world's file host received `times` GET requests in all for path at host (a
    // picture or a look a client fetched), running every client meanwhile.
    void waitForFile(const std::string& host, const std::string& path, int times = 1, int64_t maxMs = kWaitMs);
    // Waits until a client of the tour listens on the destination's subtopic ("user.1001": the
    // user's channel, where the server pushes balances and offers), running every client meanwhile.
    void waitForSubscription(const std::string& destination, const std::string& subtopic, int64_t maxMs = kWaitMs);
    // Ends this run of the client and starts it again with its local stores (its settings).
    void restart();

    // Writes the screen as it is now (under $KALVO_TEST_SCREENSHOTS when set), for a look by eye.
    void keepScreenshot(const std::string& label);

    // --- the desktop's file dialog
    // The file the user picks in the file dialog that a press opens next (a picture to upload):
    // the dialog hands these bytes over in a later turn, as the desktop's does. Once, then the
    // dialog asks again.
    void chooseFile(std::vector<uint8_t> bytes);
    // The file dialogs this client opened so far.
    int fileDialogsOpened();
    // A JPEG picture of that size in one colour (0xRRGGBB), as a file the user picks.
    static std::vector<uint8_t> pictureFile(int width, int height, uint32_t rgb);
    // Rests the pointer over the control until a text on the screen holds text, moving it off the
    // control and back between looks, as a user does when a roll-over's panel comes late (a
    // figure whose name is not in yet). Fails when the text never shows.
    void hoverUntilText(std::string_view what, std::string_view text, int64_t maxMs = kWaitMs);
    // Steps the own figure aside, as a user does when it stands in front of what she wants to
    // press (a pet it hides): a press on the floor a little behind the control, where the figure
    // walks and no longer covers it.
    void stepBehind(std::string_view what);
    // Waits until one of the controls (by name or text) is on the screen: where what shows
    // depends on the other side (who begins a game, whose turn it is); the index of the first
    // that shows.
    std::size_t waitForOneOf(const std::vector<std::string>& whats, int64_t maxMs = kWaitMs);
    // Like press, for the control `what` among the parts of the control `within` (a board's
    // column "0" among the many zeros on the screen).
    void pressWithin(std::string_view within, std::string_view what);
    // Waits until a text on the screen holds this text and shows whole: not cut at its field's
    // width, nor by a pane that scrolls it, nor by the screen's edge.
    void waitForWholeText(std::string_view text, int64_t maxMs = kWaitMs);

private:
    friend class Tour;
    TourClient(Tour& tour, std::string name, std::string token);
    struct Found;
    // Runs every client of the tour until pred holds in this one, for at most maxMs of clock.
    bool settle(const std::function<bool()>& pred, int64_t maxMs = kWaitMs);
    // Waits until what is on the screen (toPress: pressable) and stands still; its centre. Fails,
    // naming the step, otherwise.
    Place still(std::string_view what, bool toPress, const std::string& step);
    // Where the control shows nearest its centre (see pressShown), once it stands still there.
    Place shownPlace(std::string_view what, const std::string& step);
    // Waits until aim finds the place to take the control at and the control stands still; that
    // place. Fails with why of the last look, naming the step, otherwise. find looks for the
    // control (by default: what on the stage).
    Place steady(std::string_view what, const std::function<std::optional<Place>(const Look&)>& aim,
                 const std::function<std::string(const Look&)>& why, const std::string& step,
                 const std::function<Look()>& find = {});
    Place pressable(std::string_view what, const char* step);
    [[noreturn]] void fail(const std::string& message);
    // One step of this client's loop and clock.
    void step(int64_t ms);

    Tour& tour_;
    std::string name_;
    std::unique_ptr<app::WorldClient> client_;
    int shots_ = 0;
    std::shared_ptr<struct TourFileDialog> fileDialog_;
};

// The test world with the small world, and the clients of one tour. The world outlives them.
class Tour {
public:
    explicit Tour(testing::SmallWorldOptions options = {});
    ~Tour();
    Tour(const Tour&) = delete;
    Tour& operator=(const Tour&) = delete;

    testing::TestWorld& world() { return world_; }
    testing::SmallWorld& small() { return small_; }

    // Starts a whole client signed on with the token (Smalla by default; the second user after
    // small().plantSecondUser()).
    TourClient& start(std::string name = "smalla", std::string token = testing::SmallWorld::kSignOnToken);
    // Starts Smalla's client and waits until her start room shows with the toolbar.
    TourClient& signOn(std::string name = "smalla", std::string token = testing::SmallWorld::kSignOnToken);
    // A further service of the world (the storage, say), made on it and kept until the clients
    // have ended, so that no call of theirs reaches a service that is gone.
    template <class Service>
    Service& addService() {
        auto service = std::make_shared<Service>(world_);
        services_.push_back(service);
        return *service;
    }

private:
    friend class TourClient;
    testing::TestWorld world_;
    testing::SmallWorld small_;
    std::vector<std::shared_ptr<void>> services_;
    std::vector<std::unique_ptr<TourClient>> clients_;

public:
    // A further service as addService makes one, for a service made of other arguments than the
    // world alone (the world's other services it answers with, say).
    template <class Service, class... Args>
    Service& addServiceWith(Args&&... args) {
        auto service = std::make_shared<Service>(std::forward<Args>(args)...);
        services_.push_back(service);
        return *service;
    }
};

}  // namespace kalvo::tour
