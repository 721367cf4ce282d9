/*
 * Supplies a fixed list of game requests for one user and draws the icon of each game. actions()
 * pairs a link with an icon class for every game, and each icon's constructor paints a coloured
 * tile with white shapes on it.
 */
#include "module/userStreamBar/view/GamesTray.h"

#include <string>

#include "module/userStreamBar/model/ActionBubbleActionDescription.h"
#include "module/userStreamBar/model/ActionBubbleDescription.h"
#include "module/userStreamBar/view/UserStreamBarItemWrapper.h"

namespace kalvo {

namespace {

constexpr double kIconSize = 24;

// A rounded tile of the game's colour with a white mark of the given shape drawn by the caller.
void tile(platform::Graphics& g, uint32_t colour) {
    g.beginFill(colour);
    g.drawRoundRect(0, 0, kIconSize, kIconSize, 6);
    g.endFill();
    // The white fill stays open on return, so each caller adds its shapes and then has to call
    // endFill().
    g.beginFill(0xFFFFFF);
}

}  // namespace

GamesTray::GamesTray(std::shared_ptr<UserStreamBarItemWrapper> wrapper) : wrapper_(std::move(wrapper)) {}

std::shared_ptr<ActionBubbleDescription> GamesTray::actions() {
    // Built on the first call and shared afterwards, so the links keep the profile id read then.
    if (actions_) return actions_;
    struct Game {
        const char* id;
        const ClassInfo& icon;
    };
    const Game games[] = {
        {"RockPaperScissors", IconRockPaperScissorsGame::classInfoStatic()},
        {"FourWins", IconFourWinsGame::classInfoStatic()},
        {"FlirtGame", IconFlirtGame::classInfoStatic()},
        {"Memory", IconMemoryGame::classInfoStatic()},
        {"PenaltyGame", IconPenaltyGame::classInfoStatic()},
    };
    const std::string profileId = std::to_string(wrapper_ ? wrapper_->profileId() : 0);
    ActionBubbleDescription::Actions list;
    for (const auto& game : games)
        list.push_back(std::make_shared<ActionBubbleActionDescription>(
            Text("action://requestGame/" + std::string(game.id) + "/" + profileId), &game.icon));
    actions_ = std::make_shared<ActionBubbleDescription>();
    actions_->setActions(std::move(list));
    return actions_;
}

IconRockPaperScissorsGame::IconRockPaperScissorsGame() {
    auto& g = graphics();
    tile(g, 0xE74C3C);
    g.drawCircle(kIconSize / 2, kIconSize / 2, 7);
    g.endFill();
}

IconFourWinsGame::IconFourWinsGame() {
    auto& g = graphics();
    tile(g, 0x2980B9);
    // i % 2 picks the column and i / 2 the row: i = 1 lands at (18, 6), i = 2 at (6, 18).
    for (int i = 0; i < 4; ++i) g.drawCircle(6 + (i % 2) * 12, 6 + (i / 2) * 12, 3);
    g.endFill();
}

IconFlirtGame::IconFlirtGame() {
    auto& g = graphics();
    tile(g, 0xE84393);
    g.drawCircle(9, 10, 4);
    g.drawCircle(15, 10, 4);
    g.drawRect(7, 12, 10, 5);
    g.endFill();
}

IconMemoryGame::IconMemoryGame() {
    auto& g = graphics();
    tile(g, 0x27AE60);
    // The two cards span x 4 to 11 and 13 to 20, leaving a gap of 2 and equal margins of 4.
    g.drawRect(4, 5, 7, 14);
    g.drawRect(13, 5, 7, 14);
    g.endFill();
}

IconPenaltyGame::IconPenaltyGame() {
    auto& g = graphics();
    tile(g, 0x8E44AD);
    g.drawRect(3, 5, 18, 2);
    g.drawCircle(kIconSize / 2, 16, 4);
    g.endFill();
}

}  // namespace kalvo
