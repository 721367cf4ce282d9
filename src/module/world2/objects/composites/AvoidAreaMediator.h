#pragma once

#include <memory>
#include <string_view>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

// Makes the clip of the object's first part an avoided area: once that part's resource is there,
// the clip's hit-area and wall shapes ("mcHitArea", "mcWall") are hidden and the clip takes no
// mouse input, so clicks go through it to the floor.
class AvoidAreaMediator : public Mediator {
public:
    static constexpr std::string_view NAME = "AvoidAreaComposite";
    static constexpr std::string_view HIT_AREA = "mcHitArea";
    static constexpr std::string_view WALL = "mcWall";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    void initialize() override;
    void dispose() override;

private:
    void contextComplete();
    void partLoaded();

    std::shared_ptr<DisplayObjectContainer> partDisplay_;
    Subscription onComplete_;
    Subscription onMember_;
    Subscription onLoaded_;
};

}  // namespace kalvo
