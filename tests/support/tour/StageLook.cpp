/*
 * Finds the display a user means by a name or a text, and tells whether it shows and whether a
 * press reaches it. A query starts at the stage, lists the tree in paint order, keeps the displays
 * that match and judges them from the topmost down. Nothing is kept between queries, so an answer
 * holds for the moment it was asked. Reasons travel as strings, and an empty one means that
 * nothing stands in the way. The walks along the parents, which name a display or explain why it
 * is hidden or disabled, supply the wording for the failure messages.
 */
#include "support/tour/StageLook.h"

#include <algorithm>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/controls/Button.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/controls/TextInput.h"

namespace kalvo::tour {

using platform::DisplayObject;
using platform::DisplayObjectContainer;
using platform::DisplayObjectPtr;
using platform::Stage;
using platform::TextField;

namespace {

// Strips blanks at both ends and keeps those inside. For "  Play\n" begin is 2 and end is 5, so
// four characters stay: "Play". A text of nothing but blanks gives an empty string.
std::string trimmed(std::string_view s) {
    const auto begin = s.find_first_not_of(" \t\r\n");
    if (begin == std::string_view::npos) return {};
    const auto end = s.find_last_not_of(" \t\r\n");
    return std::string(s.substr(begin, end - begin + 1));
}

// The text a display shows to the user: a text field's, a label's, a button's or an input's.

std::optional<std::string> shownText(const DisplayObject& d) {
    // A TextField alone yields text here, an empty one included. A Button or Label given directly
    // yields none; searches by text find the field painted inside it.
    if (const auto* field = dynamic_cast<const TextField*>(&d)) return field->text().str();
    return std::nullopt;
}

// Every display below root, in the order they are painted (bottom first).

void paintOrder(const DisplayObjectPtr& root, std::vector<DisplayObjectPtr>& out) {
    // Depth first: a child goes in before its own parts, which are painted over it, so the last
    // entry is the topmost. The root itself is left out, and hidden displays are kept so that a
    // look can say why they do not show.
    const auto* container = dynamic_cast<const DisplayObjectContainer*>(root.get());
    if (!container) return;
    for (const auto& child : container->children()) {
        if (!child) continue;
        out.push_back(child);
        paintOrder(child, out);
    }
}

// Goes from d up to the top, since a hidden parent hides everything in it, and names the nearest
// one at fault. Each alpha is tested alone: two parents at 0.1 still count as showing.
std::string hiddenWhy(const DisplayObject& d) {
    for (const DisplayObject* at = &d; at; at = at->parent().get()) {
        if (!at->visible()) return "it is hidden (" + describe(*at) + " is not visible)";
        if (at->alpha() <= 0) return "it is hidden (" + describe(*at) + " is fully transparent)";
    }
    return {};
}

}  // namespace

// The same walk for the enabled state, which UIComponents alone have; other displays on the way
// are passed over. A button that is itself enabled is thus refused when the panel round it is
// disabled.
std::string disabledWhy(const DisplayObject& d) {
    for (const DisplayObject* at = &d; at; at = at->parent().get())
        if (const auto* c = dynamic_cast<const platform::UIComponent*>(at); c && !c->enabled())
            return "it is disabled (" + describe(*at) + " is not enabled)";
    return {};
}

// A display counts as within itself. A null inner gives false, whatever outer is.
bool isWithin(const DisplayObject* inner, const DisplayObject* outer) {
    for (const DisplayObject* at = inner; at; at = at->parent().get())
        if (at == outer) return true;
    return false;
}

namespace {

std::string inQuotes(std::string_view what) {
    return "\"" + std::string(what) + "\"";
}

// Names compare exactly. A text must be the whole text of a field, with the blanks round it
// ignored on the field's side only. By text the match is the inner field, not the button that
// holds it, which is why lookAmong also accepts a hit on a display round the match.
bool matches(const DisplayObject& d, std::string_view what) {
    if (d.name().view() == what) return true;
    const auto text = shownText(d);
    return text && trimmed(*text) == what;
}

}  // namespace

std::string describe(const DisplayObject& d) {
    std::string out;
    for (const DisplayObject* at = &d; at; at = at->parent().get()) {
        const std::string n = at->name().str();
        // Tested before the name is used, so the path ends in plain words whatever the stage is
        // called: "send" in "chat" on the stage. A display that hangs on no stage gets the path
        // without that ending.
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

namespace {

// The topmost shown one of the candidates (in paint order), and whether a press reaches it.
Look lookAmong(Stage& stage, const std::vector<DisplayObjectPtr>& candidates, std::string_view what) {
    // The checks run in order and the first refusal ends the look. Whatever sets unseen sets
    // unpressable as well, so an empty unpressable also means that the control shows. Callers rely
    // on this and test only the one they need.
    Look out;
    if (candidates.empty()) {
        out.unseen = "there is no control named or showing " + inQuotes(what) + " on the stage";
        out.unpressable = out.unseen;
        return out;
    }
    // The topmost shown one is what the user sees.
    for (auto it = candidates.rbegin(); it != candidates.rend() && !out.object; ++it)
        if (hiddenWhy(**it).empty()) out.object = *it;
    if (!out.object) {
        // With every candidate hidden, the topmost still goes back as the object, so that the
        // message can name what hides it. Its centre stays at 0, 0.
        out.object = candidates.back();
        out.unseen = inQuotes(what) + " is on the stage, but " + hiddenWhy(*out.object);
        out.unpressable = out.unseen;
        return out;
    }
    // Bounds in the stage's coordinates, whatever the parents' offsets: x 100, y 20, width 40 and
    // height 30 give the centre (120, 35).
    const auto b = out.object->getBounds(&stage);
    out.centre = {b.x + b.width / 2, b.y + b.height / 2};
    if (b.width <= 0 || b.height <= 0) {
        out.unseen = inQuotes(what) + " (" + describe(*out.object) + ") has no size on the screen";
    } else if (b.x + b.width <= 0 || b.y + b.height <= 0 || b.x >= stage.stageWidth() || b.y >= stage.stageHeight()) {
        // Touching the edge is not enough: a control 40 wide at x -40 ends at 0 and is outside,
        // while at x -39 one pixel of it shows.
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
    // Asked before the hit test, so that a disabled control is reported as such and not by
    // whatever the press would have reached.
    if (auto why = disabledWhy(*out.object); !why.empty()) {
        out.unpressable = inQuotes(what) + " is on the screen, but " + why;
        return out;
    }
    const auto hit = stage.hitTarget(out.centre.x, out.centre.y);
    const DisplayObject* target = hit.get();
    // The hit may be a part of the control, such as a button's text, or a display round it, such
    // as the button when the match was its text. The stage is ruled out first: every control lies
    // within it, so a press on an empty spot would otherwise count as reaching them all.
    const bool reaches =
        target && target != &stage && (isWithin(target, out.object.get()) || isWithin(out.object.get(), target));
    if (!reaches)
        out.unpressable = "a press at the centre of " + inQuotes(what) + " (" + std::to_string(int(out.centre.x)) +
                          ", " + std::to_string(int(out.centre.y)) + ") reaches " +
                          (target ? describe(*target) : std::string("nothing")) + " instead of " +
                          describe(*out.object);
    return out;
}

}  // namespace

Look look(Stage& stage, std::string_view what) {
    // The stage must be owned by a shared_ptr, as shared_from_this requires. It cannot be found
    // itself, since paintOrder leaves out its root.
    std::vector<DisplayObjectPtr> all;
    paintOrder(std::static_pointer_cast<DisplayObject>(stage.shared_from_this()), all);
    std::vector<DisplayObjectPtr> candidates;
    for (const auto& d : all)
        if (matches(*d, what)) candidates.push_back(d);
    return lookAmong(stage, candidates, what);
}

// Looks for a part of the text, case and blanks as given. Only hiding along the parents rules a
// field out, so a text that is covered or scrolled out of view still counts; holdsWholeText is the
// stricter question.
bool holdsText(Stage& stage, std::string_view text) {
    std::vector<DisplayObjectPtr> all;
    paintOrder(std::static_pointer_cast<DisplayObject>(stage.shared_from_this()), all);
    for (const auto& d : all)
        if (auto shown = shownText(*d); shown && shown->find(text) != std::string::npos && hiddenWhy(*d).empty())
            return true;
    return false;
}

// The text a control shows, none when it is not on the screen or shows none.

std::optional<std::string> controlText(Stage& stage, std::string_view name) {
    const Look l = look(stage, name);
    // Only unseen matters here: a disabled or covered control can still be read.
    if (!l.object || !l.unseen.empty()) return std::nullopt;
    if (auto text = shownText(*l.object)) return *text;
    if (auto* button = dynamic_cast<const platform::Button*>(l.object.get())) return button->label().str();
    if (auto* label = dynamic_cast<const platform::Label*>(l.object.get())) return label->text().str();
    if (auto* input = dynamic_cast<const platform::TextInput*>(l.object.get())) return input->text().str();
    // For other controls, the lowest painted text field inside that shows. Its text is returned
    // untrimmed, and even when it is empty.
    std::vector<DisplayObjectPtr> inner;
    paintOrder(l.object, inner);
    for (const auto& d : inner)
        if (auto text = shownText(*d); text && hiddenWhy(*d).empty()) return *text;
    return std::nullopt;
}

std::vector<std::string> shownNames(Stage& stage) {
    std::vector<DisplayObjectPtr> all;
    paintOrder(std::static_pointer_cast<DisplayObject>(stage.shared_from_this()), all);
    std::vector<std::string> out;
    for (const auto& d : all) {
        const std::string n = d->name().str();
        // Unnamed displays carry their generated "instanceN" names.
        if (n.empty() || n.rfind("instance", 0) == 0 || !hiddenWhy(*d).empty()) continue;
        // A name borne by several displays is listed once, at its lowest place in the paint order.
        if (std::find(out.begin(), out.end(), n) == out.end()) out.push_back(n);
    }
    return out;
}

std::vector<std::string> shownTexts(Stage& stage) {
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
    // Rows compare by their exact y, so fields half a pixel apart are separate rows. Places (y 10,
    // x 50), (10, 5) and (4, 90) come out as (4, 90), (10, 5), (10, 50); the stable sort leaves
    // texts at the same place in paint order.
    std::stable_sort(shown.begin(), shown.end(),
                     [](const Shown& a, const Shown& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    std::vector<std::string> out;
    for (auto& s : shown) out.push_back(std::move(s.text));
    return out;
}

Look lookWithin(Stage& stage, std::string_view within, std::string_view what) {
    // The outer control need only be on the screen; its being disabled or covered is left to the
    // judgement of the inner one.
    const Look outer = look(stage, within);
    if (!outer.unseen.empty()) {
        Look out;
        out.unseen = out.unpressable = outer.unseen;
        return out;
    }
    std::vector<DisplayObjectPtr> all;
    paintOrder(std::static_pointer_cast<DisplayObject>(stage.shared_from_this()), all);
    std::vector<DisplayObjectPtr> candidates;
    for (const auto& d : all)
        if (d != outer.object && isWithin(d.get(), outer.object.get()) && matches(*d, what)) candidates.push_back(d);
    // The outer control was left out of the candidates, so a part with the same name or text can
    // be found. When nothing matched, the reason is worded anew to name the control searched.
    Look out = lookAmong(stage, candidates, what);
    if (candidates.empty())
        out.unseen = out.unpressable =
            "there is no control named or showing " + inQuotes(what) + " in " + describe(*outer.object);
    return out;
}

bool holdsWholeText(Stage& stage, std::string_view text) {
    std::vector<DisplayObjectPtr> all;
    paintOrder(std::static_pointer_cast<DisplayObject>(stage.shared_from_this()), all);
    // A pixel's slack for rounding.
    constexpr double kSlack = 1;
    const auto whole = [&](const TextField& field) {
        // Compares the text with its field in the field's own units: a field 100 wide may hold a
        // text of 101, not one of 102.
        if (field.textWidth() > field.width() + kSlack) return false;
        const auto b = field.getBounds(&stage);
        if (b.x < -kSlack || b.y < -kSlack || b.x + b.width > stage.stageWidth() + kSlack ||
            b.y + b.height > stage.stageHeight() + kSlack)
            return false;
        // Every display above the field may cut it off with a scroll rectangle. That rectangle is
        // in the display's own coordinates, so its corners are brought to the stage's before they
        // are compared with the field's bounds.
        for (const DisplayObject* at = field.parentRaw(); at; at = at->parentRaw()) {
            const auto& shown = at->scrollRect();
            if (!shown) continue;
            const auto topLeft = at->localToGlobal({shown->x, shown->y});
            const auto bottomRight = at->localToGlobal({shown->x + shown->width, shown->y + shown->height});
            if (b.x < topLeft.x - kSlack || b.y < topLeft.y - kSlack || b.x + b.width > bottomRight.x + kSlack ||
                b.y + b.height > bottomRight.y + kSlack)
                return false;
        }
        return true;
    };
    // One whole copy is enough: a cut-off or hidden field with the same text does not end the
    // search.
    for (const auto& d : all) {
        const auto* field = dynamic_cast<const TextField*>(d.get());
        if (field && field->text().str().find(text) != std::string::npos && hiddenWhy(*d).empty() && whole(*field))
            return true;
    }
    return false;
}

}  // namespace kalvo::tour
