#pragma once

#include <cstdint>
#include <memory>

#include "platform/display/Sprite.h"
#include "uikit/model/TabConfigCollection.h"

namespace kalvo {

// The ids of the tasks window's tabs, in the order the window shows them.
struct TaskTabIds {
    static constexpr int32_t TASKS = 0;
    static constexpr int32_t BADGES = 1;

    // The window's tabs in order: "TabTitleTasks" with IconTasks24x24, then "TabTitleBadges"
    // with IconBadges24x24, their labels looked up in the bundle "tasks".
    static std::shared_ptr<TabConfigCollection> tabConfigs();
};

// The tasks tab's icon: a checklist, drawn by code.
class IconTasks24x24 : public platform::Sprite {
public:
    IconTasks24x24();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

// The badges tab's icon: a medal, drawn by code.
class IconBadges24x24 : public platform::Sprite {
public:
    IconBadges24x24();
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
};

}  // namespace kalvo
