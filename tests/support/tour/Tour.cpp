#include "support/tour/Tour.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <stdexcept>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/InteractiveObject.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/render/PngCodec.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextInput.h"
#include "platform/value/Runtime.h"
#include "support/client/WorldClient.h"
#include "support/render/RenderSupport.h"
#include "support/tour/Pointer.h"
#include "support/ui/UITestStage.h"

namespace kalvo::tour {

namespace {

using platform::DisplayObject;
using platform::DisplayObjectContainer;
using platform::DisplayObjectPtr;
using platform::Stage;
using platform::TextField;

// Stops the tour at the step that failed; the failure itself is already recorded with its message.
struct TourStopped : std::runtime_error {
    TourStopped() : std::runtime_error("the tour stopped at the failed step reported above") {}
};

std::string trimmed(std::string_view s) {
    const auto begin = s.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos) return {};
    const auto end = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(begin, end - begin + 1));
}

// The text a display shows to the user: a text field's, a label's, a button's or an input's.
std::optional<std::string> shownText(const DisplayObject& d) {
    if (const auto* field = dynamic_cast<const TextField*>(&d)) return field->text().str();
    return std::nullopt;
}

// Every display below root, in the order they are painted (bottom first).
void paintOrder(const DisplayObjectPtr& root, std::vector<DisplayObjectPtr>& out) {
    const auto* container = dynamic_cast<const DisplayObjectContainer*>(root.get());
    if (!container) return;
    for (const auto& child : container->children()) {
        if (!child) continue;
        out.push_back(child);
        paintOrder(child, out);
    }
}

std::string describe(const DisplayObject& d) {
    std::string out;
    for (const DisplayObject* at = &d; at; at = at->parent().get()) {
        const std::string n = at->name().str();
        if (dynamic_cast<const Stage*>(at)) {
            out += out.empty() ? "the stage itself" : " on the stage";
            break;
        }
        out += out.empty() ? "" : " in ";
        out += n.empty() ? std::string("a ") + std::string(at->classInfo().qualifiedName()) : "\"" + n + "\"";
    }
    return out;
}

// Why the user cannot see d, empty when every display on its way to the stage shows.
std::string hiddenWhy(const DisplayObject& d) {
    for (const DisplayObject* at = &d; at; at = at->parent().get()) {
        if (!at->visible()) return "it is hidden (" + describe(*at) + " is not visible)";
        if (at->alpha() <= 0) return "it is hidden (" + describe(*at) + " is fully transparent)";
    }
    return {};
}

std::string disabledWhy(const DisplayObject& d) {
    for (const DisplayObject* at = &d; at; at = at->parent().get())
        if (const auto* c = dynamic_cast<const platform::UIComponent*>(at); c && !c->enabled())
            return "it is disabled (" + describe(*at) + " is not enabled)";
    return {};
}

bool isWithin(const DisplayObject* inner, const DisplayObject* outer) {
    for (const DisplayObject* at = inner; at; at = at->parent().get())
        if (at == outer) return true;
    return false;
}

std::string inQuotes(std::string_view what) {
    return "\"" + std::string(what) + "\"";
}

// A control looked for on one client's stage, and whether and where it can be pressed.
struct Look {
    DisplayObjectPtr object;
    Place centre;
    // Why it is not on the screen; empty when it is.
    std::string unseen;
    // Why a press cannot reach it; empty when it can.
    std::string unpressable;
};

bool matches(const DisplayObject& d, std::string_view what) {
    if (d.name().view() == what) return true;
    const auto text = shownText(d);
    return text && trimmed(*text) == what;
}

Look look(Stage& stage, std::string_view what) {
    Look out;
    std::vector<DisplayObjectPtr> all;
    paintOrder(std::static_pointer_cast<DisplayObject>(stage.shared_from_this()), all);
    std::vector<DisplayObjectPtr> candidates;
    for (const auto& d : all)
        if (matches(*d, what)) candidates.push_back(d);
    if (candidates.empty()) {
        out.unseen = "there is no control named or showing " + inQuotes(what) + " on the stage";
        out.unpressable = out.unseen;
        return out;
    }
    // The topmost shown one is what the user sees.
    for (auto it = candidates.rbegin(); it != candidates.rend() && !out.object; ++it)
        if (hiddenWhy(**it).empty()) out.object = *it;
    if (!out.object) {
        out.object = candidates.back();
        out.unseen = inQuotes(what) + " is on the stage, but " + hiddenWhy(*out.object);
        out.unpressable = out.unseen;
        return out;
    }
    const auto b = out.object->getBounds(&stage);
    out.centre = {b.x + b.width / 2, b.y + b.height / 2};
    if (b.width <= 0 || b.height <= 0) {
        out.unseen = inQuotes(what) + " (" + describe(*out.object) + ") has no size on the screen";
    } else if (b.x + b.width <= 0 || b.y + b.height <= 0 || b.x >= stage.stageWidth() || b.y >= stage.stageHeight()) {
        out.unseen = inQuotes(what) + " (" + describe(*out.object) + ") stands outside the screen";
    }
    if (!out.unseen.empty()) {
        out.unpressable = out.unseen;
        return out;
    }
    // A press goes to the centre, which must be on the screen, not only a part of the control.
    if (out.centre.x < 0 || out.centre.y < 0 || out.centre.x >= stage.stageWidth() ||
        out.centre.y >= stage.stageHeight()) {
        out.unpressable = inQuotes(what) + " (" + describe(*out.object) + ") has its centre outside the screen, at (" +
                          std::to_string(int(out.centre.x)) + ", " + std::to_string(int(out.centre.y)) + ")";
        return out;
    }
    if (auto why = disabledWhy(*out.object); !why.empty()) {
        out.unpressable = inQuotes(what) + " is on the screen, but " + why;
        return out;
    }
    const auto hit = stage.hitTarget(out.centre.x, out.centre.y);
    const DisplayObject* target = hit.get();
    const bool reaches =
        target && target != &stage && (isWithin(target, out.object.get()) || isWithin(out.object.get(), target));
    if (!reaches)
        out.unpressable = "a press at the centre of " + inQuotes(what) + " (" + std::to_string(int(out.centre.x)) +
                          ", " + std::to_string(int(out.centre.y)) + ") reaches " +
                          (target ? describe(*target) : std::string("nothing")) + " instead of " +
                          describe(*out.object);
    return out;
}

bool holdsText(Stage& stage, std::string_view text) {
    std::vector<DisplayObjectPtr> all;
    paintOrder(std::static_pointer_cast<DisplayObject>(stage.shared_from_this()), all);
    for (const auto& d : all)
        if (auto shown = shownText(*d); shown && shown->find(text) != std::string::npos && hiddenWhy(*d).empty())
            return true;
    return false;
}

std::string testName() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return info ? std::string(info->test_suite_name()) + "." + info->name() : std::string("tour");
}

}  // namespace

TourClient::TourClient(Tour& tour, std::string name, std::string token)
    : tour_(tour),
      name_(std::move(name)),
      client_(std::make_unique<app::WorldClient>(tour.small_, name_, std::move(token))) {}

TourClient::~TourClient() = default;

void TourClient::step(int64_t ms) {
    Runtime::Scope scope(client_->runtime());
    client_->loop().runOnce(0);
    client_->loop().advance(ms);
}

bool TourClient::settle(const std::function<bool()>& pred, int64_t maxMs) {
    constexpr int64_t kStepMs = 20;
    for (int64_t t = 0; t <= maxMs; t += kStepMs) {
        {
            Runtime::Scope scope(client_->runtime());
            if (client_->loop().runUntil(pred, 10)) return true;
            client_->loop().advance(kStepMs);
        }
        // The other clients of the tour go on meanwhile: what one user does reaches the other.
        for (auto& other : tour_.clients_)
            if (other.get() != this) other->step(kStepMs);
    }
    return client_->in(pred);
}

void TourClient::fail(const std::string& message) {
    const std::string label = testName() + "-" + name_ + "-" + std::to_string(++shots_);
    std::string where;
    try {
        auto shot = client_->in([&] { return platform::testing::drawStage(*client_->stage()); });
        const auto path = std::filesystem::temp_directory_path() / ("kalvo-tour-" + label + ".png");
        platform::PngCodec::writeFile(*shot, path.string());
        platform::testing::keepScreenshot(*shot, "tour-" + label);
        where = "\n  the screen then: " + path.string();
    } catch (const std::exception& e) {
        where = std::string("\n  (no screenshot: ") + e.what() + ")";
    }
    ADD_FAILURE() << "[" << name_ << "] " << message << where;
    throw TourStopped();
}

Place TourClient::pressable(std::string_view what, const char* stepName) {
    std::optional<Place> before;
    int64_t stillSince = 0;
    Look last;
    const bool ready = settle([&] {
        last = look(*client_->stage(), what);
        if (!last.unpressable.empty()) {
            before.reset();
            return false;
        }
        const int64_t now = client_->loop().clock().nowMs();
        if (!before || std::abs(before->x - last.centre.x) > 0.5 || std::abs(before->y - last.centre.y) > 0.5) {
            before = last.centre;
            stillSince = now;
            return false;
        }
        // Windows slide and fade in: the control stands still for a few frames before the press.
        return now - stillSince >= 200;
    });
    if (!ready)
        fail(std::string(stepName) + " " + inQuotes(what) + ": " +
             (last.unpressable.empty() ? "it never stood still" : last.unpressable));
    return last.centre;
}

void TourClient::press(std::string_view what) {
    const Place at = pressable(what, "press");
    app::Pointer{*client_}.click(at.x, at.y);
}

void TourClient::pressShown(std::string_view what) {
    std::optional<Place> before;
    int64_t stillSince = 0;
    Look last;
    std::optional<Place> target;
    const bool ready = settle([&] {
        last = look(*client_->stage(), what);
        target.reset();
        const bool coveredOnly = last.unseen.empty() && disabledWhy(*last.object).empty();
        if (!coveredOnly) {
            before.reset();
            return false;
        }
        if (last.unpressable.empty()) {
            target = last.centre;
        } else {
            // The points of a grid over the control, nearest the centre first: the first the hit
            // test gives to the control is where the user sees it.
            auto& stage = *client_->stage();
            const auto b = last.object->getBounds(&stage);
            std::vector<Place> grid;
            for (int i = 1; i < 10; ++i)
                for (int j = 1; j < 10; ++j) grid.push_back({b.x + b.width * i / 10, b.y + b.height * j / 10});
            std::stable_sort(grid.begin(), grid.end(), [&](const Place& p, const Place& q) {
                return std::hypot(p.x - last.centre.x, p.y - last.centre.y) <
                       std::hypot(q.x - last.centre.x, q.y - last.centre.y);
            });
            for (const auto& at : grid) {
                if (at.x < 0 || at.y < 0 || at.x >= stage.stageWidth() || at.y >= stage.stageHeight()) continue;
                const auto hit = stage.hitTarget(at.x, at.y);
                if (hit && hit.get() != &stage && isWithin(hit.get(), last.object.get())) {
                    target = at;
                    break;
                }
            }
        }
        if (!target) {
            before.reset();
            return false;
        }
        const int64_t now = client_->loop().clock().nowMs();
        if (!before || std::abs(before->x - last.centre.x) > 0.5 || std::abs(before->y - last.centre.y) > 0.5) {
            before = last.centre;
            stillSince = now;
            return false;
        }
        return now - stillSince >= 200;
    });
    if (!ready || !target)
        fail("press where it shows " + inQuotes(what) + ": " +
             (last.unpressable.empty() ? std::string("it never stood still") : last.unpressable) +
             ", and no part of it that shows takes a press");
    app::Pointer{*client_}.click(target->x, target->y);
}

void TourClient::pressAt(Place at) {
    const auto [w, h] = client_->in([&] {
        return std::pair{client_->stage()->stageWidth(), client_->stage()->stageHeight()};
    });
    if (at.x < 0 || at.y < 0 || at.x >= w || at.y >= h)
        fail("press at (" + std::to_string(int(at.x)) + ", " + std::to_string(int(at.y)) + "): outside the screen");
    app::Pointer{*client_}.click(at.x, at.y);
}

void TourClient::doubleClick(std::string_view what) {
    const Place at = pressable(what, "double-click");
    app::Pointer pointer{*client_};
    pointer.click(at.x, at.y);
    pointer.press(at.x, at.y);
    pointer.release(at.x, at.y);
    client_->advance(20);
}

void TourClient::hover(std::string_view what) {
    const Place at = pressable(what, "hover over");
    app::Pointer{*client_}.moveTo(at.x, at.y);
}

void TourClient::drag(std::string_view from, std::string_view to) {
    const Place start = pressable(from, "drag");
    const Place end = centreOf(to);
    drag(start, end);
}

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
    const auto code = uint32_t(std::toupper(static_cast<unsigned char>(letter)));
    const auto charCode = uint32_t(static_cast<unsigned char>(m.shift ? std::toupper(letter) : std::tolower(letter)));
    client_->in([&] {
        client_->stage()->keyDown(code, charCode, {m.ctrl, m.alt, m.shift});
        client_->stage()->keyUp(code, charCode, {m.ctrl, m.alt, m.shift});
        client_->loop().runOnce(0);
    });
    client_->advance(20);
}

void TourClient::waitFor(std::string_view what, int64_t maxMs) {
    Look last;
    if (!settle([&] { return (last = look(*client_->stage(), what)).unseen.empty(); }, maxMs))
        fail("wait for " + inQuotes(what) + ": " + last.unseen);
}

void TourClient::waitForPointer(std::string_view what, int64_t maxMs) {
    Look last;
    std::string why;
    const bool ready = settle(
        [&] {
            last = look(*client_->stage(), what);
            why = last.unpressable;
            if (!why.empty()) return false;
            const auto* own = dynamic_cast<const platform::InteractiveObject*>(last.object.get());
            if (own && !own->mouseEnabled()) {
                why = inQuotes(what) + " takes no pointer";
                return false;
            }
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

void TourClient::waitGone(std::string_view what, int64_t maxMs) {
    Look last;
    if (!settle([&] { return !(last = look(*client_->stage(), what)).unseen.empty(); }, maxMs))
        fail("wait until " + inQuotes(what) + " goes: it stays on the screen (" + describe(*last.object) + ")");
}

void TourClient::waitForText(std::string_view text, int64_t maxMs) {
    if (!settle([&] { return holdsText(*client_->stage(), text); }, maxMs)) {
        std::string seen;
        for (const auto& t : texts()) seen += "\n    " + t;
        fail("wait for the text " + inQuotes(text) + ": no text on the screen holds it; the screen shows:" + seen);
    }
}

void TourClient::waitForTextGone(std::string_view text, int64_t maxMs) {
    if (!settle([&] { return !holdsText(*client_->stage(), text); }, maxMs))
        fail("wait until the text " + inQuotes(text) + " goes: it stays on the screen");
}

bool TourClient::shows(std::string_view what) {
    return client_->in([&] { return look(*client_->stage(), what).unseen.empty(); });
}

bool TourClient::showsText(std::string_view text) {
    return client_->in([&] { return holdsText(*client_->stage(), text); });
}

std::vector<std::string> TourClient::texts() {
    return client_->in([&] {
        auto& stage = *client_->stage();
        std::vector<DisplayObjectPtr> all;
        paintOrder(std::static_pointer_cast<DisplayObject>(stage.shared_from_this()), all);
        struct Shown {
            double y, x;
            std::string text;
        };
        std::vector<Shown> shown;
        for (const auto& d : all) {
            auto text = shownText(*d);
            if (!text || trimmed(*text).empty() || !hiddenWhy(*d).empty()) continue;
            const auto b = d->getBounds(&stage);
            shown.push_back({b.y, b.x, trimmed(*text)});
        }
        std::stable_sort(shown.begin(), shown.end(),
                         [](const Shown& a, const Shown& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
        std::vector<std::string> out;
        for (auto& s : shown) out.push_back(std::move(s.text));
        return out;
    });
}

namespace {

// The text the control with this name shows, none when it is not on the screen or shows none.
std::optional<std::string> textShownBy(Stage& stage, std::string_view name) {
    const Look l = look(stage, name);
    if (!l.object || !l.unseen.empty()) return std::nullopt;
    if (auto text = shownText(*l.object)) return *text;
    if (auto* button = dynamic_cast<const platform::Button*>(l.object.get())) return button->label().str();
    if (auto* label = dynamic_cast<const platform::Label*>(l.object.get())) return label->text().str();
    if (auto* input = dynamic_cast<const platform::TextInput*>(l.object.get())) return input->text().str();
    std::vector<DisplayObjectPtr> inner;
    paintOrder(l.object, inner);
    for (const auto& d : inner)
        if (auto text = shownText(*d); text && hiddenWhy(*d).empty()) return *text;
    return std::nullopt;
}

}  // namespace

void TourClient::waitForTextOf(std::string_view name, std::string_view text, int64_t maxMs) {
    std::optional<std::string> last;
    if (!settle([&] { return (last = textShownBy(*client_->stage(), name)) && trimmed(*last) == text; }, maxMs))
        fail("wait until " + inQuotes(name) + " shows " + inQuotes(text) + ": " +
             (last ? "it shows " + inQuotes(*last) : std::string("it is not on the screen or shows no text")));
}

std::string TourClient::textOf(std::string_view name) {
    const auto found = client_->in([&] { return textShownBy(*client_->stage(), name); });
    if (!found) fail("the text of " + inQuotes(name) + ": it is not on the screen or shows no text");
    return *found;
}

Place TourClient::centreOf(std::string_view what) {
    std::optional<Place> before;
    int64_t stillSince = 0;
    Look last;
    const bool ready = settle([&] {
        last = look(*client_->stage(), what);
        if (!last.unseen.empty()) return false;
        const int64_t now = client_->loop().clock().nowMs();
        if (!before || std::abs(before->x - last.centre.x) > 0.5 || std::abs(before->y - last.centre.y) > 0.5) {
            before = last.centre;
            stillSince = now;
            return false;
        }
        return now - stillSince >= 200;
    });
    if (!ready)
        fail("where is " + inQuotes(what) + ": " + (last.unseen.empty() ? "it never stood still" : last.unseen));
    return last.centre;
}

std::vector<testing::TestWorld::Recorded> TourClient::waitForCall(const std::string& destination,
                                                                  const std::string& operation, int times,
                                                                  int64_t maxMs) {
    auto& world = tour_.world_;
    if (!settle([&] { return world.callCount(destination, operation) >= times; }, maxMs))
        fail("wait for the server call " + destination + "." + operation + " (" + std::to_string(times) +
             " in all): the world received it " + std::to_string(world.callCount(destination, operation)) + " times");
    return world.calls(destination, operation);
}

std::vector<testing::TestWorld::Publication> TourClient::waitForPublished(const std::string& containing, int times,
                                                                          const std::string& subtopic, int64_t maxMs) {
    auto& world = tour_.world_;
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
    return matching();
}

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

Tour::Tour(testing::SmallWorldOptions options)
    : small_(world_, /*roomChat=*/true, testing::SmallWorld::savedLooksFolder(), options) {}

Tour::~Tour() {
    // Newest first: a second user's client goes before the first's.
    while (!clients_.empty()) clients_.pop_back();
}

TourClient& Tour::start(std::string name, std::string token) {
    clients_.push_back(std::unique_ptr<TourClient>(new TourClient(*this, std::move(name), std::move(token))));
    return *clients_.back();
}

TourClient& Tour::signOn(std::string name, std::string token) {
    TourClient& client = start(std::move(name), std::move(token));
    client.waitFor("toolbar");
    client.waitFor("roomName");
    return client;
}

}  // namespace kalvo::tour
