#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalvo::platform {
class DisplayObject;
class Stage;
}  // namespace kalvo::platform

// What a user sees of a stage, as the tour harness looks at it: controls found by their automation
// name or their text, whether they show and whether a press at their centre reaches them.
namespace kalvo::tour {

// A point of the stage, in stage pixels.
struct Place {
    double x = 0;
    double y = 0;
};

// A control looked for on a stage, and whether and where it can be pressed.
struct Look {
    std::shared_ptr<platform::DisplayObject> object;
    Place centre;
    // Why it is not on the screen; empty when it is.
    std::string unseen;
    // Why a press cannot reach it; empty when it can.
    std::string unpressable;
};

// The topmost shown display named `what` or showing `what` as its whole text (a text field's, so a
// label's, a button's or an input's): on the screen when some part of it is inside the stage and
// nothing along its parents hides it; pressable when, besides, nothing along its parents is
// disabled, its centre is on the screen, and the stage's hit test at the centre reaches it (or a
// part of it, or the control it is a part of), not something over it.
Look look(platform::Stage& stage, std::string_view what);
// Whether a shown text on the stage holds `text`.
bool holdsText(platform::Stage& stage, std::string_view text);
// Every shown, non-empty text of the stage, top to bottom, then left to right.
std::vector<std::string> shownTexts(platform::Stage& stage);
// The automation names of the shown displays, in the order they are painted (for a failure's
// message: what a tour could have looked for).
std::vector<std::string> shownNames(platform::Stage& stage);
// The text the shown control called `name` shows; none when it is not on the screen or shows none.
std::optional<std::string> controlText(platform::Stage& stage, std::string_view name);
// "\"sendButton\" in \"chatPanel\" ... on the stage": a display by its names along its parents.
std::string describe(const platform::DisplayObject& d);
// Why the user cannot press d for its state, "it is disabled (...)"; empty when nothing along its
// parents is disabled.
std::string disabledWhy(const platform::DisplayObject& d);
// Whether inner is outer or one of its parts.
bool isWithin(const platform::DisplayObject* inner, const platform::DisplayObject* outer);

// Like look, among the parts of the control `within` (found as look finds it): a control named
// by a bare digit or word that other controls on the screen show as their text.
Look lookWithin(platform::Stage& stage, std::string_view within, std::string_view what);

// Like holdsText, for a text that shows whole: its field is as wide as its text, and the field
// lies inside every pane that scrolls it and inside the screen.
bool holdsWholeText(platform::Stage& stage, std::string_view text);

}  // namespace kalvo::tour
