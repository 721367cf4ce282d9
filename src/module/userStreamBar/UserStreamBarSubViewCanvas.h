#pragma once

#include "platform/ui/containers/Canvas.h"

namespace kalvo {

// The view of one sub-view of the side bar. The bar sets its orientation and, in the desktop
// layout, its share of the bar's height by kind.
class UserStreamBarSubViewCanvas : public platform::Canvas {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    bool portrait() const { return portrait_; }
    void setPortrait(bool v) {
        if (portrait_ == v) return;
        portrait_ = v;
        invalidateDisplayList();
    }

private:
    bool portrait_ = true;
};

// The kinds of sub-view whose height share the bar sets: the ticker of recent events, the
// friends list and the profile matches. Their rows are filled by their own mediators.
class TickerView : public UserStreamBarSubViewCanvas {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

class FriendListView : public UserStreamBarSubViewCanvas {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

class MatchesView : public UserStreamBarSubViewCanvas {
public:
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo
