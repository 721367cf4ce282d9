/*
 * Shows how a game ended as a panel with a picture, a headline and a text. Setting a result only
 * stores it and marks it as changed; the next property pass turns it into picture and words. That
 * pass uses the children without a null check, so createChildren has to run before a changed
 * result is committed.
 */
#include "framework/games/view/GameResultOverlay.h"

#include <optional>
#include <string>
#include <string_view>

#include "framework/games/Games.texts.h"
#include "framework/games/model/GameResult.h"
#include "framework/games/view/GamesSiegerPokal.h"
#include "platform/ui/controls/Label.h"

namespace kalvo {

namespace {

// The result dialog's headline and text of a result ("game_" + the result + "Header" / "Text").
struct ResultTexts {
    texts::TextRef<0> headline, text;
};

// A value other than the three known ones gives nullopt, and commitProperties then clears both
// labels instead of keeping the words of an earlier result.
std::optional<ResultTexts> resultTexts(std::string_view result) {
    if (result == GameResult::WON) return ResultTexts{texts::world::game_wonGameHeader, texts::world::game_wonGameText};
    if (result == GameResult::LOST)
        return ResultTexts{texts::world::game_lostGameHeader, texts::world::game_lostGameText};
    if (result == GameResult::DRAW)
        return ResultTexts{texts::world::game_drawGameHeader, texts::world::game_drawGameText};
    return std::nullopt;
}

}  // namespace

GameResultOverlay::GameResultOverlay() {
    setWidth(PANEL_WIDTH);
    setMinHeight(MIN_PANEL_HEIGHT);
    setStyle(Text("top"), Value(TOP));
    setStyle(Text("horizontalCenter"), Value(0));
    setStyleName(Text("blackBackgroundWithRoundedBorder"));
}

GameResultOverlay::~GameResultOverlay() = default;

void GameResultOverlay::setGameResult(const Text& result) {
    gameResult_ = result;
    resultChanged_ = true;
    invalidateProperties();
}

void GameResultOverlay::createChildren() {
    Canvas::createChildren();
    wonImage_ = std::make_shared<ResourceImage>();
    wonImage_->setName(Text("wonImage"));
    addChild(wonImage_);
    headline_ = std::make_shared<platform::Label>();
    headline_->setName(Text("headline"));
    headline_->setStyleName(Text("yellowFont16Bold"));
    headline_->setStyle(Text("top"), Value(10));
    headline_->setStyle(Text("horizontalCenter"), Value(0));
    addChild(headline_);
    text_ = std::make_shared<PatchedText>();
    text_->setName(Text("text"));
    text_->setSelectable(false);
    text_->setStyle(Text("top"), Value(40));
    text_->setStyle(Text("right"), Value(20));
    addChild(text_);
}

void GameResultOverlay::commitProperties() {
    Canvas::commitProperties();
    // Property passes also come for other reasons; without this flag each of them would build a
    // new cup and set both texts again.
    if (!resultChanged_) return;
    resultChanged_ = false;
    const bool won = gameResult_.view() == GameResult::WON;
    // A result other than a win clears the source as well as hiding the image, so no cup from an
    // earlier win is kept.
    wonImage_->setSource(won ? Value(std::static_pointer_cast<Object>(std::make_shared<GamesSiegerPokal>())) : Value());
    wonImage_->setVisible(won);
    const auto shown = resultTexts(gameResult_.view());
    headline_->setText(shown ? shown->headline() : Text());
    text_->setText(shown ? shown->text() : Text());
}

}  // namespace kalvo
