/*
 * Shows a game's outcome as a panel with a picture, a headline and a text. setGameResult only
 * stores the result and marks it as changed; commitProperties later turns it into bundle keys and
 * fills the children, which createChildren must have built by then.
 */
#include "framework/games/GameResultOverlay.h"

#include <string>

#include "framework/games/GameResult.h"
#include "framework/games/GamesSiegerPokal.h"
#include "platform/ui/controls/Label.h"
#include "platform/ui/resources/ResourceManager.h"
#include "texts/Texts.gen.h"

namespace kalvo {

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
    if (!resultChanged_) return;
    resultChanged_ = false;
    auto& bundles = texts::resources();
    const bool won = gameResult_.view() == GameResult::WON;
    // The source is emptied for every other outcome, so an overlay used again after a win drops
    // the trophy.
    wonImage_->setSource(won ? Value(std::static_pointer_cast<Object>(std::make_shared<GamesSiegerPokal>())) : Value());
    wonImage_->setVisible(won);
    // A result "x" reads the texts "game_xHeader" and "game_xText". A null result has no key,
    // which empties both labels instead of looking up a text.
    const std::string key = gameResult_.isNull() ? std::string() : "game_" + gameResult_.str();
    headline_->setText(key.empty() ? Text() : bundles.getString(Text(texts::world::BUNDLE), Text(key + "Header")));
    text_->setText(key.empty() ? Text() : bundles.getString(Text(texts::world::BUNDLE), Text(key + "Text")));
}

}  // namespace kalvo
