#pragma once

#include <memory>
#include <vector>

#include "callproxy/interfaces/gui/Gui.gen.h"
#include "platform/display/BitmapData.h"
#include "platform/geom/Rectangle.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class Application;
class CallProxy;

// A small, softened picture of the whole screen for the hosting page: the stage fitted into
// 352 x 200 on the client's blue, drawn as it looks under a modal dialog, blurred, and handed
// to the page as JPEG in Base64 through its callback "getSnapShot". The picture can show private
// chats, so only the client's own page is offered the callback.
class SnapShotController : public ControllerMediator, public ISnapShotController {
public:
    static constexpr const char* NAME = "SnapShotController";
    static constexpr const char* PAGE_CALLBACK = "getSnapShot";
    static constexpr int MAX_WIDTH = 352;
    static constexpr int MAX_HEIGHT = 200;
    static constexpr uint32_t BACKGROUND = 0x557799;
    static constexpr int JPEG_QUALITY = 80;
    static constexpr double BLUR = 2;
    static constexpr int BLUR_PASSES = 3;

    ~SnapShotController() override;

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text(NAME); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&ISnapShotController::desc};
    }
    void initialize() override;
    void dispose() override;

    std::shared_ptr<platform::BitmapData> getSnapShot(bool modal = true) override;
    Text getSnapShotEncoded(bool modal = true) override;

    // The largest rectangle of the content's aspect that fits the box, at the box's origin;
    // its sizes may have fractions.
    static platform::Rectangle fit(double boxWidth, double boxHeight, double contentWidth, double contentHeight);

private:
    Value snapShotForPage();
    // Dispatches a video event on the current room's context and on the billing context.
    void tellVideoContent(const char* type) const;
    void drawStage(platform::BitmapData& picture, double scaleX, double scaleY, bool modal);

    std::shared_ptr<Application> application_;
    std::shared_ptr<CallProxy> guiManager_;
    Subscription pageCallback_;
};

}  // namespace kalvo
