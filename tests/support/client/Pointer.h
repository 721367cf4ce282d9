#pragma once

#include <cstdint>

#include "platform/display/DisplayObject.h"
#include "platform/display/Stage.h"
#include "platform/geom/Point.h"
#include "support/client/WorldClient.h"

namespace kalvo::app {

// The pointer through the client's stage, on its clock: the stage's own input entry points, which
// the desktop host feeds from the window, so the stage's hit test and bubbling decide who gets it.
struct Pointer {
    WorldClient& client;
    void moveTo(double x, double y) {
        client.in([&] { client.stage()->mouseMove(x, y); });
        client.advance(20);
    }
    void press(double x, double y) {
        client.in([&] { client.stage()->mouseDown(x, y, double(client.loop().clock().nowMs())); });
    }
    void release(double x, double y) {
        client.in([&] { client.stage()->mouseUp(x, y, double(client.loop().clock().nowMs())); });
    }
    // Moves there and keeps still for ms.
    void rest(double x, double y, int64_t ms) {
        client.in([&] { client.stage()->mouseMove(x, y); });
        client.advance(ms);
    }
    // Moves in four steps, a frame apart.
    void drag(double x0, double y0, double x1, double y1) {
        for (int i = 1; i <= 4; ++i) moveTo(x0 + (x1 - x0) * i / 4, y0 + (y1 - y0) * i / 4);
    }
    void click(double x, double y) {
        moveTo(x, y);
        press(x, y);
        release(x, y);
        client.advance(20);
    }
    // The wheel over a point, as the host gives a notch: delta lines, positive away from the user.
    void wheel(double x, double y, int delta) {
        moveTo(x, y);
        client.in([&] { client.stage()->mouseWheel(x, y, delta); });
        client.advance(20);
    }
    // The middle of a display on the stage.
    static platform::Point middleOf(const platform::DisplayObject& d) {
        const auto b = d.getBounds(d.stage());
        return {b.x + b.width / 2, b.y + b.height / 2};
    }
};

}  // namespace kalvo::app
