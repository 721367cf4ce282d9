#pragma once

namespace kalvo {

// A room display that its owner disposes explicitly: it lets go of its loads, listeners and
// children.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void dispose() = 0;
};

// Lets an editing host make a whole object take the mouse as one piece.
class IInteractivityHost {
public:
    virtual ~IInteractivityHost() = default;
    virtual void setProxyNeedsInteractivity(bool value) = 0;
};

}  // namespace kalvo
