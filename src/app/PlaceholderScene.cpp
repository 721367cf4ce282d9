/*
 * Builds a rounded panel holding a title and an optional status line, puts it at the bottom of the
 * stage's display list and centres it again on resize. The constructor fills the fields, lays them
 * out once and then gives the same static layout function to the resize listener. That listener
 * holds weak pointers, so the subscription keeps neither the stage nor the panel alive. The
 * destructor takes the panel off the stage.
 */
#include "app/PlaceholderScene.h"

#include <algorithm>
#include <cmath>

#include "app/App.texts.h"

namespace kalvo::app {

namespace {

std::shared_ptr<TextField> label(const char* name, double size, bool bold) {
    auto field = std::make_shared<TextField>();
    TextFormat format;
    format.font = Text("_sans");
    format.size = size;
    format.bold = bold;
    format.color = PlaceholderScene::kTextColor;
    field->setDefaultTextFormat(format);
    field->setAutoSize(TextFieldAutoSize::Left);
    field->setSelectable(false);
    field->setName(name);
    return field;
}

}  // namespace

PlaceholderScene::PlaceholderScene(const StagePtr& stage, const std::string& status)
    : stage_(stage),
      panel_(std::make_shared<Sprite>()),
      title_(label("title", 48, true)),
      status_(label("status", 16, false)) {
    stage->setColor(kBackground);
    title_->setText(texts::toolbar::placeholderTitle());
    status_->setText(Text(status));
    status_->setVisible(!status.empty());
    panel_->setName("placeholder");
    panel_->addChild(title_);
    // Without a status the panel holds the name alone, so it stays centred on it.
    if (!status.empty()) panel_->addChild(status_);
    stage->addChildAt(panel_, 0);
    // Must come after the texts and the status visibility are set, because the layout measures the
    // former and reads the latter.
    layout(*stage, *panel_, *title_, *status_);
    resized_ = stage->addEventListener(
        Event::RESIZE, [stage = std::weak_ptr<Stage>(stage), panel = std::weak_ptr<Sprite>(panel_),
                        title = std::weak_ptr<TextField>(title_), line = std::weak_ptr<TextField>(status_)](Event&) {
            auto s = stage.lock();
            auto p = panel.lock();
            auto t = title.lock();
            auto l = line.lock();
            if (s && p && t && l) layout(*s, *p, *t, *l);
        });
}

PlaceholderScene::~PlaceholderScene() {
    // The panel is removed only while this stage is still its parent, as it may have been taken
    // off or moved before.
    if (auto stage = stage_.lock(); stage && panel_->parent().get() == stage.get()) stage->removeChild(panel_);
}

void PlaceholderScene::layout(const Stage& stage, Sprite& panel, TextField& title, TextField& status) {
    const double padX = 40;
    const double padY = 20;
    const double gap = 6;
    const bool withStatus = status.visible();
    const double contentWidth = std::max(title.fieldWidth(), withStatus ? status.fieldWidth() : 0.0);
    // A content width of 200.3 gives 201 + 80 = 281, so rounding up never eats into the padding.
    const double w = std::ceil(contentWidth) + 2 * padX;
    const double h =
        std::ceil(title.fieldHeight()) + (withStatus ? gap + std::ceil(status.fieldHeight()) : 0) + 2 * padY;
    Graphics& g = panel.graphics();
    g.clear();
    g.beginFill(kPanel);
    g.drawRoundRect(0, 0, w, h, 24);
    g.endFill();
    // Whole pixels keep the text sharp.
    title.setX(std::round((w - title.fieldWidth()) / 2));
    title.setY(padY);
    status.setX(std::round((w - status.fieldWidth()) / 2));
    status.setY(padY + std::ceil(title.fieldHeight()) + gap);
    panel.setX(std::round((stage.stageWidth() - w) / 2));
    panel.setY(std::round((stage.stageHeight() - h) / 2));
}

}  // namespace kalvo::app
