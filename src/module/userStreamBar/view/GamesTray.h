#pragma once

#include <memory>

#include "platform/display/Sprite.h"
#include "platform/value/Object.h"
#include "platform/value/Value.h"

namespace kalvo {

class ActionBubbleDescription;
class UserStreamBarItemWrapper;

// A second row of buttons that an action of the bubble opens: its buttons and the key of the
// label shown above them in the bundle "userStreamBar".
class ITrayContent {
public:
    virtual ~ITrayContent() = default;
    virtual std::shared_ptr<ActionBubbleDescription> actions() = 0;
    virtual Text resource() const = 0;
};

// The choice of a game against the row's user: one button per game of the game library.
class GamesTray : public Object, public ITrayContent {
public:
    explicit GamesTray(std::shared_ptr<UserStreamBarItemWrapper> wrapper);
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // Built on the first read and kept: the links name the row's user as it was then.
    std::shared_ptr<ActionBubbleDescription> actions() override;
    Text resource() const override { return Text("gameChoiceDescription"); }

private:
    std::shared_ptr<UserStreamBarItemWrapper> wrapper_;
    std::shared_ptr<ActionBubbleDescription> actions_;
};

// The games' icons on the tray's buttons.
class IconRockPaperScissorsGame : public platform::Sprite {
public:
    IconRockPaperScissorsGame();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};
class IconFourWinsGame : public platform::Sprite {
public:
    IconFourWinsGame();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};
class IconFlirtGame : public platform::Sprite {
public:
    IconFlirtGame();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};
class IconMemoryGame : public platform::Sprite {
public:
    IconMemoryGame();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};
class IconPenaltyGame : public platform::Sprite {
public:
    IconPenaltyGame();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo
