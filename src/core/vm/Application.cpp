/*
 * Answers launch parameter lookups and shows start-up failure texts under the display root,
 * stacking them downwards as text fields.
 */
#include "core/vm/Application.h"

#include "platform/display/TextField.h"

namespace kalvo {

Application::Application(std::shared_ptr<Stage> stage, std::map<std::string, std::string> parameters,
                         std::shared_ptr<PageHost> page)
    : stage_(std::move(stage)),
      systemManager_(std::make_shared<Sprite>()),
      parameters_(std::move(parameters)),
      page_(std::move(page)) {
    if (stage_) stage_->addChild(systemManager_);
}

Text Application::parameter(std::string_view name) const {
    auto it = parameters_.find(std::string(name));
    return it == parameters_.end() ? Text() : Text(it->second);
}

void Application::addText(const Text& text) {
    texts_.push_back(text);
    auto field = std::make_shared<TextField>();
    // Long failure texts wrap at the stage's edge, so they can be read in full.
    if (stage_ && stage_->stageWidth() > 8) {
        field->setMultiline(true);
        field->setWordWrap(true);
        // On a stage 800 wide the field is 792 wide, which leaves 4 free on each side.
        field->setFieldSize(stage_->stageWidth() - 8, 20);
    }
    field->setAutoSize(TextFieldAutoSize::Left);
    field->setText(text);
    field->setX(4);
    field->setY(nextTextY_);
    systemManager_->addChild(field);
    // The height is read after the text is set, since the field sizes itself to it: one 20 high at
    // 4 puts the next at 26.
    nextTextY_ += field->height() + 2;
}

}  // namespace kalvo
