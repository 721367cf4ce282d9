/*
 * Shows two rich texts and, for the fame kind, a button below them. The setters only store a text
 * and invalidate; commitProperties later writes it into the fields that createChildren made, so
 * texts may be set before the fields exist.
 */
#include "module/tasks/view/LevelInfo.h"

#include "module/tasks/Tasks.texts.h"
#include "platform/events/Event.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "texts/Texts.gen.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/PatchedText.h"

namespace kalvo {

namespace {

std::shared_ptr<TextWithPseudoSelectorsInHTML> richText() {
    auto field = std::make_shared<TextWithPseudoSelectorsInHTML>();
    field->setWidth(LevelInfo::TEXT_WIDTH);
    field->setSelectable(false);
    return field;
}

}  // namespace

LevelInfo::LevelInfo(int32_t type) : type_(type) {}

LevelInfo::~LevelInfo() = default;

void LevelInfo::setLevelInfoText(Text html) {
    levelInfoText_ = std::move(html);
    invalidateProperties();
}

void LevelInfo::setMoreInfoText(Text html) {
    moreInfoText_ = std::move(html);
    invalidateProperties();
}

void LevelInfo::createChildren() {
    VBox::createChildren();
    // A second call must not add the fields and the button again.
    if (levelInfoField_) return;
    levelInfoField_ = richText();
    addChild(levelInfoField_);
    moreInfoField_ = richText();
    addChild(moreInfoField_);
    if (type_ != TYPE_FAME) return;
    auto button = std::make_shared<Button>();
    button->setName(Text("moreTasksButton"));
    button->setLabel(texts::tasks::moreTasks());
    // The handler holds this object weakly, so the button, which is its child, does not keep it
    // alive. The event is made with bubbling on, so that a parent can listen for it.
    moreTasksClick_ = button->addEventListener(
        Text("click"), weakly(this, [](LevelInfo* info) {
            info->dispatchEvent(std::make_shared<platform::Event>(Text(SHOW_MORE_TASKS), true));
        }));
    moreTasksButton_ = button;
    addChild(button);
}

void LevelInfo::commitProperties() {
    VBox::commitProperties();
    if (levelInfoField_) levelInfoField_->setHtmlText(levelInfoText_.isNull() ? Text("") : levelInfoText_);
    if (!moreInfoField_) return;
    const bool more = !moreInfoText_.isNull() && !moreInfoText_.empty();
    moreInfoField_->setHtmlText(more ? moreInfoText_ : Text(""));
    // No empty line under the short text.
    moreInfoField_->setVisible(more);
    // Hiding alone would leave the field's space reserved; it has to leave the layout as well.
    moreInfoField_->setIncludeInLayout(more);
}

}  // namespace kalvo
