#pragma once

#include <functional>
#include <vector>

#include "platform/display/DisplayObject.h"
#include "platform/util/Subscription.h"

namespace kalvo::platform {

class SystemManager;

// Priorities of cursors: the lower the number, the higher the priority.
struct CursorManagerPriority {
    static constexpr int HIGH = 1;
    static constexpr int MEDIUM = 2;
    static constexpr int LOW = 3;
};

// The cursor pictures of a system manager. Of the cursors set, the one of the highest priority
// (of those, the one set last) shows in the cursor layer with its top left at the pointer plus
// its offset, and follows the pointer; while one shows, the stage's pointer-hidden flag is set
// so the host hides its own pointer.
class CursorManager {
public:
    static constexpr int NO_CURSOR = 0;
    using CursorFactory = std::function<DisplayObjectPtr()>;

    explicit CursorManager(SystemManager& systemManager);
    CursorManager(const CursorManager&) = delete;
    CursorManager& operator=(const CursorManager&) = delete;
    ~CursorManager();

    // The cursor manager of the current runtime's top-level system manager; Error without one.
    static CursorManager& getInstance();

    // A cursor made by cursorClass (at once) or a given picture; gives its id (never NO_CURSOR).
    // Throws Error when there is no picture.
    int setCursor(const CursorFactory& cursorClass, int priority = CursorManagerPriority::MEDIUM, double xOffset = 0,
                  double yOffset = 0);
    int setCursor(DisplayObjectPtr picture, int priority = CursorManagerPriority::MEDIUM, double xOffset = 0,
                  double yOffset = 0);
    // An unknown id (NO_CURSOR included) changes nothing.
    void removeCursor(int id);
    void removeAllCursors();

    // The id of the cursor that shows, or NO_CURSOR.
    int currentCursorID() const;
    double currentCursorXOffset() const;
    double currentCursorYOffset() const;
    // The picture that shows, or null.
    DisplayObjectPtr currentCursor() const;

private:
    struct Cursor {
        int id;
        int priority;
        double xOffset;
        double yOffset;
        DisplayObjectPtr picture;
    };

    const Cursor* current() const;
    void show();
    void follow();

    SystemManager& sm_;
    std::vector<Cursor> cursors_;  // in the order set
    int nextId_ = 1;
    int shownId_ = NO_CURSOR;
    Subscription moves_;
    Subscription stageMoves_;
    bool following_ = false;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::CursorManager;
using platform::CursorManagerPriority;
}  // namespace kalvo
