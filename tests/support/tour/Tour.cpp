/*
 * Drives the clients of one shared test world as their users would: it finds a control, waits
 * until it stands still, points at it and waits for what the screen or the world shows next.
 * Waiting goes through settle, which turns the client's loop, moves its clock on in small steps
 * and steps the tour's other clients alongside, so one user's act can reach another. A step that
 * cannot be done ends in fail, which records the reason with the state of the screen and throws,
 * so the lines after a step may rely on its success. The Tour owns its clients and each keeps a
 * reference to it, so a client must not outlive its tour.
 */
#include "support/tour/Tour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/loop/EventLoop.h"
#include "platform/render/PngCodec.h"
#include "platform/value/Runtime.h"
#include "support/PictureBytes.h"
#include "support/client/Pointer.h"
#include "support/client/WorldClient.h"
#include "support/render/RenderSupport.h"
#include "support/ui/UITestStage.h"
#include "uikit/controller/LocalFileRetriever.h"

namespace kalvo::tour {

namespace {

using platform::TextField;

std::string inQuotes(std::string_view what) {
    return "\"" + std::string(what) + "\"";
}

// Stops the tour at the step that failed; the failure itself is already recorded with its message.
struct TourStopped : std::runtime_error {
    // googletest prints this text when the exception leaves the test body, so it points back to
    // the failure with the real reason.
    TourStopped() : std::runtime_error("the tour stopped at the failed step reported above") {}
};

// The running test as "Suite.Case"; googletest has no current test outside a test's run, and then
// the name is "tour". A case "Moves/0" ends in "Moves_0".
std::string testName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info ? std::string(info->test_suite_name()) + "." + info->name() : std::string("tour");
    // A file name: a parameterised case's name holds "/".
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

}  // namespace

// client_ is built from name_, as the parameter has been moved from by then. Members are
// initialised in the order of their declaration, so name_ must be declared before client_.
TourClient::TourClient(Tour& tour, std::string name, std::string token)
    : tour_(tour),
      name_(std::move(name)),
      client_(std::make_unique<app::WorldClient>(tour.small_, name_, std::move(token))) {}

TourClient::~TourClient() = default;

// One turn of the loop and then the clock, inside this client's own runtime. settle calls it on
// the clients that are not waiting themselves.
void TourClient::step(int64_t ms) {
    Runtime::Scope scope(client_->runtime());
    client_->loop().runOnce(0);
    client_->loop().advance(ms);
}

// Runs pred until it holds or the time is up, and tells which. With maxMs 100 it looks at 0, 20,
// 40, 60, 80 and 100 and once more at the end, unless the real time runs out first. pred is thus
// called many times and must bear that.
bool TourClient::settle(const std::function<bool()>& pred, int64_t maxMs) {
    constexpr int64_t kStepMs = 20;
    // A look walks the whole stage, which under the sanitizers is slow: it runs once a step, not
    // after every turn of the loop, and a step that never comes to pass fails within a bounded
    // real time as well.
    const auto realEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitRealMs);
    for (int64_t t = 0; t <= maxMs && std::chrono::steady_clock::now() < realEnd; t += kStepMs) {
        if (client_->in(pred)) return true;
        {
            // The scope closes before the other clients take their step, as each of them enters
            // its own runtime. The predicate given to runUntil is never true, so the loop is not
            // left early.
            Runtime::Scope scope(client_->runtime());
            client_->loop().runUntil([] { return false; }, 10);
            client_->loop().advance(kStepMs);
        }
        // The other clients of the tour go on meanwhile: what one user does reaches the other.
        for (auto& other : tour_.clients_)
            if (other.get() != this) other->step(kStepMs);
    }
    // A last look, because the final step of this client or of another may just have brought the
    // change about.
    return client_->in(pred);
}

// Never returns. The counter keeps apart the pictures of several failures of one client within a
// test.
void TourClient::fail(const std::string& message) {
    const std::string label = testName() + "-" + name_ + "-" + std::to_string(++shots_);
    std::string where;
    // Drawing and reading the screen can throw too. Each has its own try, so that such trouble
    // becomes a note in the report and does not replace the message of the failed step.
    try {
        auto shot = client_->in([&] { return platform::testing::drawStage(*client_->stage()); });
        const auto path = std::filesystem::temp_directory_path() / ("kalvo-tour-" + label + ".png");
        platform::PngCodec::writeFile(*shot, path.string());
        platform::testing::keepScreenshot(*shot, "tour-" + label);
        where = "\n  the screen then: " + path.string();
    } catch (const std::exception& e) {
        where = std::string("\n  (no screenshot: ") + e.what() + ")";
    }
    std::string seen;
    try {
        // seen first gathers the names and is then wrapped into the full sentence. If the reading
        // breaks off midway, the handler overwrites the half-made text.
        client_->in([&] {
            for (const auto& n : shownNames(*client_->stage())) seen += (seen.empty() ? "" : ", ") + n;
            seen = "\n  the screen shows the controls named: " + seen + "\n  and the texts:";
            for (const auto& t : shownTexts(*client_->stage())) seen += "\n    " + t;
        });
    } catch (const std::exception& e) {
        seen = std::string("\n  (the screen could not be read: ") + e.what() + ")";
    }
    // ADD_FAILURE only records and lets the code run on; the throw is what ends the step. It must
    // come second, or the message would be lost.
    ADD_FAILURE() << "[" << name_ << "] " << message << seen << where;
    throw TourStopped();
}

// The wait behind the pointer steps. aim turns a look into the point to use, or none while the
// control is not ready; why words the refusal for the message. find replaces the plain look by
// name, and what then serves the message alone.
Place TourClient::steady(std::string_view what, const std::function<std::optional<Place>(const Look&)>& aim,
                         const std::function<std::string(const Look&)>& why, const std::string& step,
                         const std::function<Look()>& find) {
    std::optional<Place> before, target;
    int64_t stillSince = 0;
    Look last;
    const bool ready = settle([&] {
        last = find ? find() : look(*client_->stage(), what);
        target = aim(last);
        if (!target) {
            // A control that is lost from sight or covered for a moment must stand still anew from
            // the start.
            before.reset();
            return false;
        }
        const int64_t now = client_->loop().clock().nowMs();
        // Compared with the place where the standstill began, not with the look before, so a slow
        // slide is noticed as well: at 0.3 pixels a step the second step is 0.6 away and starts
        // the count again. The 200 ms run on the client's clock, not in real time.
        if (!before || std::abs(before->x - last.centre.x) > 0.5 || std::abs(before->y - last.centre.y) > 0.5) {
            before = last.centre;
            stillSince = now;
            return false;
        }
        // Windows slide and fade in: the control stands still for a few frames before the press.
        return now - stillSince >= 200;
    });
    if (!ready || !target) {
        // A target from the last look means that the control was ready but kept moving; otherwise
        // the last look says what was wrong.
        const std::string reason = target ? std::string() : why(last);
        fail(step + " " + inQuotes(what) + ": " + (reason.empty() ? "it never stood still" : reason));
    }
    // The point from the latest look, so it fits the screen as it is now.
    return *target;
}

// toPress chooses how much is asked: that a press at the centre reaches the control, or only that
// the control is on the screen.
Place TourClient::still(std::string_view what, bool toPress, const std::string& step) {
    const auto why = [toPress](const Look& l) { return toPress ? l.unpressable : l.unseen; };
    return steady(
        what, [&](const Look& l) { return why(l).empty() ? std::optional<Place>(l.centre) : std::nullopt; }, why, step);
}

Place TourClient::pressable(std::string_view what, const char* stepName) {
    return still(what, true, stepName);
}

// The loop takes no turn between the last look and the click, so the control is still where it was
// found.
void TourClient::press(std::string_view what) {
    const Place at = pressable(what, "press");
    app::Pointer{*client_}.click(at.x, at.y);
}

// Like pressable, for a control whose centre is covered or off the screen, such as a figure behind
// furniture. A disabled control gets no place at all.
Place TourClient::shownPlace(std::string_view what, const std::string& step) {
    // Where the centre is covered, the points of a grid over the control, nearest the centre
    // first: the first the hit test gives to the control is where the user sees it.
    const auto aim = [&](const Look& l) -> std::optional<Place> {
        if (!l.unseen.empty() || !disabledWhy(*l.object).empty()) return std::nullopt;
        if (l.unpressable.empty()) return l.centre;
        auto& stage = *client_->stage();
        const auto b = l.object->getBounds(&stage);
        std::vector<Place> grid;
        // Tenths of the width and height without the edges, 81 points in all: a control 50 wide at
        // x 100 is tried from x 105 to 145.
        for (int i = 1; i < 10; ++i)
            for (int j = 1; j < 10; ++j) grid.push_back({b.x + b.width * i / 10, b.y + b.height * j / 10});
        // Points equally far from the centre keep their grid order, so an unchanged screen gives
        // the same point at each look.
        std::stable_sort(grid.begin(), grid.end(), [&](const Place& p, const Place& q) {
            return std::hypot(p.x - l.centre.x, p.y - l.centre.y) < std::hypot(q.x - l.centre.x, q.y - l.centre.y);
        });
        for (const auto& at : grid) {
            if (at.x < 0 || at.y < 0 || at.x >= stage.stageWidth() || at.y >= stage.stageHeight()) continue;
            const auto hit = stage.hitTarget(at.x, at.y);
            // Stricter than look: the hit must be the control or a part of it. A display round the
            // control does not count, since the point is to find where the control itself shows.
            if (hit && hit.get() != &stage && isWithin(hit.get(), l.object.get())) return at;
        }
        return std::nullopt;
    };
    const auto why = [](const Look& l) {
        return (l.unpressable.empty() ? std::string("it is not shown") : l.unpressable) +
               ", and no part of it that shows takes a press";
    };
    return steady(what, aim, why, step);
}

void TourClient::pressShown(std::string_view what) {
    const Place at = shownPlace(what, "press where it shows");
    app::Pointer{*client_}.click(at.x, at.y);
}

// Looks once and does not wait, so the screen must already be as the step needs it. The point must
// be on the screen, and the display it hits must be within or one of its parts.
void TourClient::pressAt(Place at, std::string_view within) {
    const std::string where =
        "press at (" + std::to_string(int(at.x)) + ", " + std::to_string(int(at.y)) + ") of " + inQuotes(within);
    const std::string refused = client_->in([&]() -> std::string {
        auto& stage = *client_->stage();
        if (at.x < 0 || at.y < 0 || at.x >= stage.stageWidth() || at.y >= stage.stageHeight())
            return "outside the screen";
        const Look l = look(stage, within);
        if (!l.unseen.empty()) return l.unseen;
        const auto hit = stage.hitTarget(at.x, at.y);
        if (!hit || hit.get() == &stage || !isWithin(hit.get(), l.object.get()))
            return "it reaches " + (hit ? describe(*hit) : std::string("nothing")) + " instead";
        return {};
    });
    if (!refused.empty()) fail(where + ": " + refused);
    app::Pointer{*client_}.click(at.x, at.y);
}

void TourClient::doubleClick(std::string_view what) {
    const Place at = pressable(what, "double-click");
    app::Pointer pointer{*client_};
    // Only the first click is preceded by a look. Asking pressable again would take at least
    // another 200 ms of the client's clock between the two clicks.
    pointer.click(at.x, at.y);
    pointer.press(at.x, at.y);
    pointer.release(at.x, at.y);
    client_->advance(20);
}

void TourClient::hover(std::string_view what) {
    const Place at = pressable(what, "hover over");
    app::Pointer{*client_}.moveTo(at.x, at.y);
}

// The start must take a press, while the end need only be on the screen: what is dropped on may be
// covered or disabled. Both places are settled before the button goes down.
void TourClient::drag(std::string_view from, std::string_view to) {
    const Place start = pressable(from, "drag");
    const Place end = centreOf(to);
    drag(start, end);
}

// Uses the places as given, without a look. The pointer moves to the start first, so it is over
// the control before the button goes down, and the loop gets time after the release for what the
// drop sets off.
void TourClient::drag(Place from, Place to) {
    app::Pointer pointer{*client_};
    pointer.moveTo(from.x, from.y);
    pointer.press(from.x, from.y);
    pointer.drag(from.x, from.y, to.x, to.y);
    pointer.release(to.x, to.y);
    client_->advance(20);
}

void TourClient::scroll(std::string_view what, int delta) {
    const Place at = pressable(what, "scroll");
    app::Pointer{*client_}.wheel(at.x, at.y, delta);
}

// Typing goes to the field that has the focus, so a step before must have given it one, by a press
// for example. Without an input field in focus the step fails here, instead of later at a text
// that never came.
void TourClient::type(std::string_view text) {
    const std::string refusal = client_->in([&]() -> std::string {
        auto* focus = client_->stage()->focus();
        if (!focus) return "nothing has the focus";
        const auto* field = dynamic_cast<const TextField*>(focus);
        if (!field || field->type() != platform::TextFieldType::Input)
            return "the focus is on " + describe(*focus) + ", which takes no typing";
        return {};
    });
    if (!refusal.empty()) fail("type " + inQuotes(text) + ": " + refusal);
    client_->in([&] {
        testing::UITestStage::typeOn(*client_->stage(), text);
        client_->loop().runOnce(0);
    });
}

void TourClient::key(Key key, Modifiers m) {
    // The value of Key is the key code itself. For the five editing keys the same number is sent
    // as the character; any other key sends 0.
    const auto code = uint32_t(key);
    // The editing keys carry their character, as the host gives them.
    const bool hasChar =
        key == Key::Backspace || key == Key::Tab || key == Key::Enter || key == Key::Escape || key == Key::Space;
    const uint32_t charCode = hasChar ? code : 0;
    client_->in([&] {
        client_->stage()->keyDown(code, charCode, {m.ctrl, m.alt, m.shift});
        client_->stage()->keyUp(code, charCode, {m.ctrl, m.alt, m.shift});
        client_->loop().runOnce(0);
    });
    client_->advance(20);
}

void TourClient::key(char letter, Modifiers m) {
    // The key code is that of the capital letter whatever the case, and only the character follows
    // Shift: 'a' gives code 65 and character 97, with Shift 65 and 65.
    const auto code = uint32_t(std::toupper(static_cast<unsigned char>(letter)));
    const auto charCode = uint32_t(static_cast<unsigned char>(m.shift ? std::toupper(letter) : std::tolower(letter)));
    client_->in([&] {
        client_->stage()->keyDown(code, charCode, {m.ctrl, m.alt, m.shift});
        client_->stage()->keyUp(code, charCode, {m.ctrl, m.alt, m.shift});
        client_->loop().runOnce(0);
    });
    client_->advance(20);
}

// Asks only that the control is on the screen; it may still be moving, covered or disabled. The
// steps that press wait for the rest themselves.
void TourClient::waitFor(std::string_view what, int64_t maxMs) {
    Look last;
    if (!settle([&] { return (last = look(*client_->stage(), what)).unseen.empty(); }, maxMs))
        fail("wait for " + inQuotes(what) + ": " + last.unseen);
}

// Goes further than a pressable look, which also accepts a hit on a display round the control.
// Reading the mouse settings shows whether the control itself would get the pointer.
void TourClient::waitForPointer(std::string_view what, int64_t maxMs) {
    Look last;
    std::string why;
    const bool ready = settle(
        [&] {
            last = look(*client_->stage(), what);
            why = last.unpressable;
            if (!why.empty()) return false;
            // Null for a display that is no InteractiveObject; it has no setting of its own, and
            // its parents alone decide.
            const auto* own = dynamic_cast<const platform::InteractiveObject*>(last.object.get());
            if (own && !own->mouseEnabled()) {
                why = inQuotes(what) + " takes no pointer";
                return false;
            }
            // One container on the way up that keeps the pointer from its children is enough to
            // shut the control off, however deep it lies.
            for (const DisplayObject* at = last.object->parent().get(); at; at = at->parent().get())
                if (const auto* box = dynamic_cast<const DisplayObjectContainer*>(at); box && !box->mouseChildren()) {
                    why = describe(*at) + " gives the pointer to none of its children";
                    return false;
                }
            return true;
        },
        maxMs);
    if (!ready) fail("wait until " + inQuotes(what) + " takes the pointer: " + why);
}

// Holds at once when the control is not there yet, so a tour that means to see it go must first
// have seen it. Being hidden or outside the screen counts as gone. On failure the last look found
// the control showing, so it has an object to describe.
void TourClient::waitGone(std::string_view what, int64_t maxMs) {
    Look last;
    if (!settle([&] { return !(last = look(*client_->stage(), what)).unseen.empty(); }, maxMs))
        fail("wait until " + inQuotes(what) + " goes: it stays on the screen (" + describe(*last.object) + ")");
}

void TourClient::waitForText(std::string_view text, int64_t maxMs) {
    if (!settle([&] { return holdsText(*client_->stage(), text); }, maxMs))
        fail("wait for the text " + inQuotes(text) + ": no text on the screen holds it");
}

// Also true before the text has ever shown. It must be gone from every shown field, not from one
// only.
void TourClient::waitForTextGone(std::string_view text, int64_t maxMs) {
    if (!settle([&] { return !holdsText(*client_->stage(), text); }, maxMs))
        fail("wait until the text " + inQuotes(text) + " goes: it stays on the screen");
}

// Waits for the control to show, then answers from that same look, without waiting for it to
// become pressable or stand still. Empty means that a press would reach it.
std::string TourClient::whyUnpressable(std::string_view what, int64_t maxMs) {
    Look last;
    if (!settle([&] { return (last = look(*client_->stage(), what)).unseen.empty(); }, maxMs))
        fail("whether " + inQuotes(what) + " can be pressed: " + last.unseen);
    return last.unpressable;
}

// The screen as it is now: no waiting and no failure, so a tour can ask it to choose its way.
bool TourClient::shows(std::string_view what) {
    return client_->in([&] { return look(*client_->stage(), what).unseen.empty(); });
}

bool TourClient::showsText(std::string_view text) {
    return client_->in([&] { return holdsText(*client_->stage(), text); });
}

std::vector<std::string> TourClient::texts() {
    return client_->in([&] { return shownTexts(*client_->stage()); });
}

// Returns the first text found once the control shows, which may be an older one than the tour
// expects. waitForTextOf is for a certain value.
std::string TourClient::textOf(std::string_view name) {
    std::optional<std::string> found;
    if (!settle([&] { return (found = controlText(*client_->stage(), name)).has_value(); }))
        fail("the text of " + inQuotes(name) + ": it is not on the screen or shows no text");
    return *found;
}

void TourClient::waitForTextOf(std::string_view name, std::string_view text, int64_t maxMs) {
    // Stays empty while the control shows no text, and an empty optional equals no string, not
    // even an empty one. The text must match in full, blanks included.
    std::optional<std::string> found;
    if (!settle([&] { return (found = controlText(*client_->stage(), name)) == std::string(text); }, maxMs))
        fail("wait until " + inQuotes(name) + " shows " + inQuotes(text) + ": " +
             (found ? "it shows " + inQuotes(*found) : std::string("it is not on the screen or shows no text")));
}

// The control may be covered or disabled; it only has to be on the screen and stand still.
Place TourClient::centreOf(std::string_view what) {
    return still(what, false, "where is");
}

// The world belongs to the whole tour, so a call counts whichever client made it. More calls than
// asked for also satisfy the wait, so the returned list can be longer than times.
std::vector<testing::TestWorld::Recorded> TourClient::waitForCall(const std::string& destination,
                                                                  const std::string& operation, int times,
                                                                  int64_t maxMs) {
    auto& world = tour_.world_;
    if (!settle([&] { return world.callCount(destination, operation) >= times; }, maxMs))
        fail("wait for the server call " + destination + "." + operation + " (" + std::to_string(times) +
             " in all): the world received it " + std::to_string(world.callCount(destination, operation)) + " times");
    return world.calls(destination, operation);
}

void TourClient::waitForFile(const std::string& host, const std::string& path, int times, int64_t maxMs) {
    auto& world = tour_.world_;
    if (!settle([&] { return world.requestCount(host, path) >= times; }, maxMs))
        fail("wait for " + std::to_string(times) + " request(s) of the file " + host + path + ": the world received " +
             std::to_string(world.requestCount(host, path)));
}

std::vector<testing::TestWorld::Publication> TourClient::waitForPublished(const std::string& containing, int times,
                                                                          const std::string& subtopic, int64_t maxMs) {
    auto& world = tour_.world_;
    // An empty subtopic lets every subtopic through, and an empty containing every message. The
    // list is built anew at each look, as messages arrive while the loop turns.
    const auto matching = [&] {
        std::vector<testing::TestWorld::Publication> found;
        for (auto& p : world.published())
            if ((subtopic.empty() || p.subtopic == subtopic) && p.message.find(containing) != std::string::npos)
                found.push_back(std::move(p));
        return found;
    };
    if (!settle([&] { return int(matching().size()) >= times; }, maxMs))
        fail("wait for " + std::to_string(times) + " published message(s) holding " + inQuotes(containing) +
             (subtopic.empty() ? std::string() : " on " + subtopic) + ": the world received " +
             std::to_string(matching().size()));
    // settle gives only yes or no, so the messages are gathered once more for the caller.
    return matching();
}

// A message published before anyone listens would be lost, so a tour waits here before one user
// sends to another. Any client's subscription counts.
void TourClient::waitForSubscription(const std::string& destination, const std::string& subtopic, int64_t maxMs) {
    auto& world = tour_.world_;
    if (!settle([&] { return world.subscriberCount(destination, subtopic) > 0; }, maxMs))
        fail("wait for a subscription to " + destination + " on " + subtopic + ": none came");
}

void TourClient::restart() {
    client_->restart();
}

void TourClient::keepScreenshot(const std::string& label) {
    auto shot = client_->in([&] { return platform::testing::drawStage(*client_->stage()); });
    platform::testing::keepScreenshot(*shot, "tour-" + testName() + "-" + name_ + "-" + label);
}

// The desktop's file dialog of a tour's client: each opening hands over the file the tour chose
// for it, in a later turn of the loop as the desktop's dialog does; with none chosen, the user
// cancels it.
struct TourFileDialog : LocalFileRetriever {
    void retrieveFileLocally(Callback callback, std::vector<Filter>) override {
        // Counts the cancelled openings too.
        ++opened;
        if (!next) return;
        // Shared with the later turn of the loop, which runs after this call has returned and may
        // find another file chosen in next.
        auto bytes = std::make_shared<ByteArray>(std::move(*next));
        // Moving from an optional leaves it holding an emptied value. Without the reset the next
        // opening would hand over an empty file instead of being cancelled.
        next.reset();
        platform::EventLoop::current().later([callback = std::move(callback), bytes] {
            if (callback) callback(bytes);
        });
    }
    // Serves one opening. A file chosen before the last one was handed over takes its place.
    std::optional<std::vector<uint8_t>> next;
    int opened = 0;
};

// Must come before the press that opens the dialog. The same dialog object is kept for the life of
// the client, so its count goes on over restarts.
void TourClient::chooseFile(std::vector<uint8_t> bytes) {
    if (!fileDialog_) fileDialog_ = std::make_shared<TourFileDialog>();
    fileDialog_->next = std::move(bytes);
    // Into the client's runtime each time: a restart begins a new one.
    client_->in([&] { LocalFileRetriever::setInstance(fileDialog_); });
}

// Counting begins with the first chooseFile, which puts the dialog in place; until then this is 0.
int TourClient::fileDialogsOpened() {
    return fileDialog_ ? fileDialog_->opened : 0;
}

std::vector<uint8_t> TourClient::pictureFile(int width, int height, uint32_t rgb) {
    return testing::makeJpeg(width, height, rgb);
}

// small_ is built from world_, so world_ must be declared before it in the class.
Tour::Tour(testing::SmallWorldOptions options)
    : small_(world_, /*roomChat=*/true, testing::SmallWorld::savedLooksFolder(), options) {}

// A vector promises no such order when it is destroyed, hence the loop. It also ends the clients
// while world_ and small_ still live, as members go only after this body.
Tour::~Tour() {
    // Newest first: a second user's client goes before the first's.
    while (!clients_.empty()) clients_.pop_back();
}

TourClient& Tour::start(std::string name, std::string token) {
    // Each client is held by its own pointer, so the references handed out stay valid when the
    // vector grows for the next one.
    clients_.push_back(std::unique_ptr<TourClient>(new TourClient(*this, std::move(name), std::move(token))));
    return *clients_.back();
}

// start returns at once; this waits until the toolbar and the room's name show, so that the tour
// can begin inside a room.
TourClient& Tour::signOn(std::string name, std::string token) {
    TourClient& client = start(std::move(name), std::move(token));
    client.waitFor("toolbar");
    client.waitFor("roomName");
    return client;
}

// The place is found once, before the wait, so the control must stay where it is. It may be partly
// covered.
void TourClient::hoverUntilText(std::string_view what, std::string_view text, int64_t maxMs) {
    const Place at = shownPlace(what, "hover over");
    app::Pointer pointer{*client_};
    pointer.moveTo(at.x, at.y);
    if (!settle(
            [&] {
                if (holdsText(*client_->stage(), text)) return true;
                // Moves away to the corner and back at each look without the text, so the control
                // sees the pointer leave and enter again. A pointer that stays put would bring no
                // new event.
                pointer.moveTo(0, 0);
                pointer.moveTo(at.x, at.y);
                return false;
            },
            maxMs))
        fail("hover over " + inQuotes(what) + " until the text " + inQuotes(text) +
             " shows: no text on the screen holds it");
}

// Presses the floor 180 pixels above the control's centre, y growing downwards: a centre at (300,
// 400) gives a press at (300, 220). pressAt fails the step when something other than the floor is
// there.
void TourClient::stepBehind(std::string_view what) {
    const Place at = centreOf(what);
    pressAt({at.x, at.y - 180}, kFloor);
}

std::size_t TourClient::waitForOneOf(const std::vector<std::string>& whats, int64_t maxMs) {
    // The size of the list stands for none and is not returned, as fail throws. When several show
    // in one look, the earliest in the list wins, not the one that appeared first.
    std::size_t found = whats.size();
    const bool shown = settle(
        [&] {
            for (std::size_t i = 0; i < whats.size(); ++i)
                if (look(*client_->stage(), whats[i]).unseen.empty()) {
                    found = i;
                    return true;
                }
            return false;
        },
        maxMs);
    if (!shown) {
        std::string names;
        for (const auto& what : whats) names += (names.empty() ? "" : " or ") + inQuotes(what);
        fail("wait for " + names + ": none is on the screen");
    }
    return found;
}

void TourClient::pressWithin(std::string_view within, std::string_view what) {
    // Only for the message, as "panel / 5"; the search itself is the lookWithin handed to steady.
    // It is repeated at each look, so the outer control may open or move during the wait.
    const std::string name = std::string(within) + " / " + std::string(what);
    const auto why = [](const Look& l) { return l.unpressable; };
    const Place at = steady(
        name, [&](const Look& l) { return why(l).empty() ? std::optional<Place>(l.centre) : std::nullopt; }, why,
        "press", [&] { return lookWithin(*client_->stage(), within, what); });
    app::Pointer{*client_}.click(at.x, at.y);
}

// Where waitForText is content with a field that is cut off, this one is not. holdsWholeText does
// not say which limit cut the text, so the message names them all.
void TourClient::waitForWholeText(std::string_view text, int64_t maxMs) {
    if (!settle([&] { return holdsWholeText(*client_->stage(), text); }, maxMs))
        fail("wait for the whole text " + inQuotes(text) +
             ": no text on the screen holds it, or it is cut off (at its field's width, by a scrolled pane or the "
             "screen's edge)");
}

}  // namespace kalvo::tour
