#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/containers/Box.h"
#include "platform/util/Subscription.h"

namespace kalvo {

class TextWithPseudoSelectorsInHTML;
namespace platform {
class Button;
}

// The content of an information bubble of the top bar: the short text (levelInfoText) and,
// below it, the longer explanation (moreInfoText), both the client's own rich text. The fame
// kind adds a "More tasks" button, which raises "showMoreTasks"; a click on an "event:" link
// of either text raises a "link" text event. Both bubble to the bubble around it.
class LevelInfo : public platform::VBox {
public:
    static constexpr int32_t TYPE_FAME = 0;
    static constexpr int32_t TYPE_SOCIAL = 1;
    static constexpr int32_t TYPE_HELP = 2;
    static constexpr int32_t TYPE_GROUP = 3;
    static constexpr const char* SHOW_MORE_TASKS = "showMoreTasks";
    static constexpr double TEXT_WIDTH = 220;

    explicit LevelInfo(int32_t type);
    ~LevelInfo() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    int32_t type() const { return type_; }
    const Text& levelInfoText() const { return levelInfoText_; }
    void setLevelInfoText(Text html);
    const Text& moreInfoText() const { return moreInfoText_; }
    void setMoreInfoText(Text html);

    // Made with the children; the button only for the fame kind.
    const std::shared_ptr<TextWithPseudoSelectorsInHTML>& levelInfoField() const { return levelInfoField_; }
    const std::shared_ptr<TextWithPseudoSelectorsInHTML>& moreInfoField() const { return moreInfoField_; }

protected:
    void createChildren() override;
    void commitProperties() override;

private:
    int32_t type_;
    Text levelInfoText_;
    Text moreInfoText_;
    std::shared_ptr<TextWithPseudoSelectorsInHTML> levelInfoField_;
    std::shared_ptr<TextWithPseudoSelectorsInHTML> moreInfoField_;
    std::shared_ptr<platform::Button> moreTasksButton_;
    Subscription moreTasksClick_;
};

}  // namespace kalvo
