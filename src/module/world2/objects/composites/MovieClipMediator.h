#pragma once

#include <memory>
#include <string_view>

#include "callproxy/interfaces/world/World.gen.h"
#include "platform/display/DisplayObject.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

// The clip helper: lets the object's scripts hide, show, enable and disable the object and read
// where its view stands. Outside a live room (a preview) it leaves the context at once.
class MovieClipMediator : public Mediator, public IMovieClipHelper {
public:
    static constexpr std::string_view NAME = "MovieClipComposite";

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IMovieClipHelper::desc}; }
    void initialize() override;
    void dispose() override;

    // Before the view is known only remembered, and applied once it is.
    void hide() override;
    void show() override;
    void enable() override;
    void disable() override;
    // Stores on the context's handle, under propertyName, the top centre of the view in its
    // parent's coordinates, for the context's scripts.
    void setCurrentPosition(Text propertyName) override;

    const std::shared_ptr<DisplayObject>& view() const { return view_; }

private:
    void takeView();

    std::shared_ptr<DisplayObject> view_;
    bool visible_ = true;
    Subscription onComplete_;
    Subscription onMember_;
};

}  // namespace kalvo
