#pragma once

namespace kalvo {

// What decides how an object's display takes the mouse: the editing host's request, the object's
// two explicit flags, and what the display and its part displays are.
struct InteractivityInputs {
    bool proxyNeedsInteractivity = false;  // an editing host wants the object as one piece
    bool explicitMousePassivity = false;
    bool explicitMouseInteractivity = false;
    bool displayIsInteractive = false;  // the kind's display class is marked interactive
    bool anInteractivePart = false;     // a part display is marked interactive
    bool aSeatPart = false;             // a part display is a seat part's
};

struct MouseTaking {
    bool mouseEnabled = false;   // the display itself
    bool mouseChildren = false;  // its part displays
    bool operator==(const MouseTaking&) const = default;
};

// The editing host's request wins; passivity silences everything; an interactive part takes the
// mouse for the whole object; otherwise the display takes it when it or the object says so, and
// the part displays only when a seat is among them, so that seated avatars stay clickable.
constexpr MouseTaking interactivityRule(const InteractivityInputs& in) {
    if (in.proxyNeedsInteractivity) return {true, false};
    if (in.explicitMousePassivity) return {false, false};
    if (in.anInteractivePart) return {false, true};
    return {in.displayIsInteractive || in.explicitMouseInteractivity, in.aSeatPart};
}

}  // namespace kalvo
