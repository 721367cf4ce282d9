/*
 * Builds the tab list of a window and draws the icons its tabs use. An entry carries its icon as a
 * class, so the drawing code in a constructor runs only when an icon is instantiated.
 */
#include "module/tasks/model/TaskTabIds.h"

#include "module/tasks/Tasks.texts.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/ClassObject.h"
#include "texts/Texts.gen.h"
#include "uikit/view/controls/LocaleText.h"

namespace kalvo {

namespace {

constexpr double kSize = 24;

std::shared_ptr<TabConfig> tab(const char* label, const ClassInfo& icon, int32_t id) {
    auto config = std::make_shared<TabConfig>(Text(label));
    config->toolTip = findText(texts::tasks::BUNDLE, Text(label));
    config->tabIcon = Value(std::make_shared<ClassObject>(icon));
    config->id = id;
    return config;
}

}  // namespace

std::shared_ptr<TabConfigCollection> TaskTabIds::tabConfigs() {
    auto tabs = std::make_shared<TabConfigCollection>();
    // Added in id order, so that position and id agree: TASKS is 0, BADGES is 1.
    tabs->addItem(Value(tab("TabTitleTasks", IconTasks24x24::classInfoStatic(), TASKS)));
    tabs->addItem(Value(tab("TabTitleBadges", IconBadges24x24::classInfoStatic(), BADGES)));
    return tabs;
}

IconTasks24x24::IconTasks24x24() {
    auto& g = graphics();
    g.beginFill(0xF5A623);
    g.drawRoundRect(0, 0, kSize, kSize, 6);
    g.endFill();
    // Three ticked lines.
    for (int row = 0; row < 3; ++row) {
        // The rows start at y 5, 11 and 17; the last ends at 20, inside the 24 high tile.
        const double y = 5 + row * 6;
        g.beginFill(0xFFFFFF);
        g.drawRect(4, y, 3, 3);
        g.drawRect(9, y, 11, 3);
        g.endFill();
    }
}

IconBadges24x24::IconBadges24x24() {
    auto& g = graphics();
    g.beginFill(0x1ABC9C);
    g.drawRoundRect(0, 0, kSize, kSize, 6);
    g.endFill();
    // The ribbon, then the medal on it.
    g.beginFill(0xFFFFFF);
    g.drawRect(9, 3, 6, 8);
    g.endFill();
    g.beginFill(0xFFDD44);
    // Covers y 8 to 20 and so overlaps the ribbon, which ends at 11.
    g.drawCircle(kSize / 2, 14, 6);
    g.endFill();
}

}  // namespace kalvo
