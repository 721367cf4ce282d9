#include "app/PlaceholderScene.h"

#include <cmath>

namespace kalvo::app {

PlaceholderScene::PlaceholderScene(const StagePtr& stage)
    : panel_(std::make_shared<Sprite>()), title_(std::make_shared<TextField>()) {
    stage->setColor(kBackground);
    TextFormat format;
    format.font = Text("_sans");
    format.size = 48;
    format.bold = true;
    format.color = kTextColor;
    title_->setDefaultTextFormat(format);
    title_->setAutoSize(TextFieldAutoSize::Left);
    title_->setSelectable(false);
    title_->setText("Kalvo");
    title_->setName("title");
    panel_->setName("placeholder");
    panel_->addChild(title_);
    stage->addChild(panel_);
    layout(*stage, *panel_, *title_);
    resized_ = stage->addEventListener(Event::RESIZE,
                                       [stage = std::weak_ptr<Stage>(stage), panel = std::weak_ptr<Sprite>(panel_),
                                        title = std::weak_ptr<TextField>(title_)](Event&) {
                                           auto s = stage.lock();
                                           auto p = panel.lock();
                                           auto t = title.lock();
                                           if (s && p && t) layout(*s, *p, *t);
                                       });
}

void PlaceholderScene::layout(const Stage& stage, Sprite& panel, TextField& title) {
    const double padX = 40;
    const double padY = 20;
    const double w = std::ceil(title.fieldWidth()) + 2 * padX;
    const double h = std::ceil(title.fieldHeight()) + 2 * padY;
    Graphics& g = panel.graphics();
    g.clear();
    g.beginFill(kPanel);
    g.drawRoundRect(0, 0, w, h, 24);
    g.endFill();
    title.setX(padX);
    title.setY(padY);
    // Whole pixels keep the text sharp.
    panel.setX(std::round((stage.stageWidth() - w) / 2));
    panel.setY(std::round((stage.stageHeight() - h) / 2));
}

}  // namespace kalvo::app
