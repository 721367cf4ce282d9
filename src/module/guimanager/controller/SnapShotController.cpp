/*
 * Answers a request for a picture in stages: snapShotForPage calls getSnapShotEncoded, which
 * compresses what getSnapShot returns, and getSnapShot sizes the bitmap with fit, has the video
 * hidden, lets drawStage paint and then blurs. The application and GUI manager these stages share
 * are fetched in initialize, which has to run first, since getSnapShot throws without an
 * application. Errors travel up as exceptions until snapShotForPage turns them into null, so a
 * direct caller of the two public methods has to expect them.
 */
#include "module/guimanager/controller/SnapShotController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "core/emergency/ClientCloseDispatcher.h"
#include "core/vm/Application.h"
#include "core/vm/KalvoVMGlobals.h"
#include "domain/room/RoomContextNames.h"
#include "platform/display/Stage.h"
#include "platform/events/Event.h"
#include "platform/host/PageHost.h"
#include "platform/log/Log.h"
#include "platform/render/FilterEngine.h"
#include "platform/render/JpegCodec.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/managers/PopUpManager.h"
#include "platform/util/Base64.h"
#include "platform/value/Error.h"
#include "runtime/context/Contexts.h"

namespace kalvo {

namespace {

platform::Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.module.guimanager.SnapShotController");
}

// Stands for a modal dialog while the screen is drawn: it shows nothing of its own.
class SnapShotVeil : public platform::UIComponent {};

}  // namespace
SnapShotController::~SnapShotController() = default;

void SnapShotController::initialize() {
    // Both references are taken before the page check below, because getSnapShot can also be
    // called directly when the page is offered no callback. Either may stay empty: without an
    // application there is no picture, without a GUI manager the picture is drawn without a veil.
    if (auto globals = KalvoVMGlobals::getInstance()) application_ = globals->application();
    guiManager_ = Contexts::available(contexts::GuiManager);
    const auto page = application_ ? application_->page() : nullptr;
    // Pages of partners embed the client too; the screen is shown to the operator's page only.
    if (!page || !page->available() || !ClientCloseDispatcher::isOwnSandbox()) return;
    // A page that refuses the callback costs a warning; initialize still completes and direct
    // calls keep working.
    try {
        // A controller that is gone answers nothing, as one that failed: null.
        pageCallback_ = page->addCallback(Text(PAGE_CALLBACK),
                                          [snap = weakly(&SnapShotController::snapShotForPage)](Args) mutable -> Value {
                                              const Value picture = snap();
                                              return picture.isUndefined() ? Value::null() : picture;
                                          });
    } catch (const Error& e) {
        logger().warn("the page callback getSnapShot could not be offered: {0}", {Value(e.message())});
    }
}

Value SnapShotController::snapShotForPage() {
    try {
        // The default argument applies here, so the page gets the modal look.
        return Value(getSnapShotEncoded());
    } catch (const Error& e) {
        // The page gets no picture; the client runs on.
        logger().warn("no snapshot for the page: {0}", {Value(e.message())});
        return Value::null();
    }
}

void SnapShotController::dispose() {
    // The callback's handle is given up before the references that a snapshot needs.
    pageCallback_ = Subscription();
    application_.reset();
    guiManager_.reset();
}

platform::Rectangle SnapShotController::fit(double boxWidth, double boxHeight, double contentWidth,
                                            double contentHeight) {
    // The negated comparisons also catch NaN, which a test for <= 0 would let through. The empty
    // rectangle returned here avoids a division by zero, and getSnapShot turns it into an error.
    if (!(contentWidth > 0) || !(contentHeight > 0)) return {0, 0, 0, 0};
    // The smaller ratio wins, so neither side leaves the box. A stage of 1600 x 900 in 352 x 200
    // has the ratios 0.22 and about 0.222; 0.22 gives 352 x 198.
    const double scale = std::min(boxWidth / contentWidth, boxHeight / contentHeight);
    return {0, 0, contentWidth * scale, contentHeight * scale};
}

std::shared_ptr<platform::BitmapData> SnapShotController::getSnapShot(bool modal) {
    const auto stage = application_ ? application_->stage() : nullptr;
    if (!stage) throw Error("no stage to take a snapshot of");
    // The stage, fitted into the largest snapshot size.
    const double stageWidth = stage->stageWidth();
    const double stageHeight = stage->stageHeight();
    const platform::Rectangle fitted = fit(MAX_WIDTH, MAX_HEIGHT, stageWidth, stageHeight);
    const int width = static_cast<int>(fitted.width);
    const int height = static_cast<int>(fitted.height);
    // A very flat stage ends here too: 10000 x 10 is scaled by 0.0352, and its height of 0.352 is
    // cut to 0.
    if (width <= 0 || height <= 0) throw Error("no stage to take a snapshot of");
    const double scaleX = std::round(fitted.width) / stageWidth;
    const double scaleY = std::round(fitted.height) / stageHeight;
    // The picture, on the background colour.
    auto picture = std::make_shared<platform::BitmapData>(width, height, false, 0xFF000000 | BACKGROUND);
    // The stage is drawn without the video content.
    tellVideoContent("hideVideoContent");
    // The video is hidden just for the drawing; the blur works on the finished bitmap, so it can
    // wait until the video is back.
    drawStage(*picture, scaleX, scaleY, modal);
    tellVideoContent("showVideoContent");
    FilterEngine::blur(*picture, BLUR, BLUR, BLUR_PASSES);
    return picture;
}

Text SnapShotController::getSnapShotEncoded(bool modal) {
    auto picture = getSnapShot(modal);
    const std::vector<uint8_t> jpeg = JpegCodec::encode(*picture, JPEG_QUALITY);
    // The JPEG bytes are a separate vector and the bitmap was made for this call alone, so its
    // pixels can go now.
    picture->dispose();
    // An encoder that yields no bytes gives an empty text, not an exception, so the page then gets
    // that text and not null.
    if (jpeg.empty()) return Text();
    return Text(Base64::encode(jpeg));
}

void SnapShotController::tellVideoContent(const char* type) const {
    // The targets are collected as shared pointers first, which keeps each context alive until its
    // event has been dispatched. Without a user or a current room, the billing context is still
    // told.
    std::vector<std::shared_ptr<CallProxy>> targets;
    if (auto user = Contexts::available(contexts::User))
        if (auto authUser = user->as<IUserHost>().authUser()) {
            const Text room = authUser->currentRoom();
            if (!room.empty())
                if (auto context = Contexts::available(RoomContextNames::roomContextName(room.view())))
                    targets.push_back(std::move(context));
        }
    if (auto billing = Contexts::available(contexts::Billing)) targets.push_back(std::move(billing));
    for (const auto& target : targets) target->dispatchEvent(std::make_shared<platform::Event>(Text(type)));
}

void SnapShotController::drawStage(platform::BitmapData& picture, double scaleX, double scaleY, bool modal) {
    // application_ is used unchecked: getSnapShot has already found a stage through it, so call
    // this from there.
    const auto& stage = application_->stage();
    std::shared_ptr<SnapShotVeil> veil;
    if (modal && guiManager_) {
        auto stub = guiManager_->as<IGuiManager>();
        // A dialog that is already open serves as it is; a veil is added just when there is none,
        // and it has to be taken away again below.
        if (!stub.hasModalDialog()) {
            veil = std::make_shared<SnapShotVeil>();
            stub.addModalDialog(veil);
            // The picture shows the screen as it looks once the veil has faded in.
            if (auto shade = PopUpManagerImpl::getInstance().modalWindow(veil.get()))
                shade->setAlpha(std::clamp(
                    veil->getStyleNumber("modalTransparency", PopUpManagerImpl::kDefaultModalTransparency), 0.0, 1.0));
        }
    }
    try {
        // The matrix scales without moving. With a stage 1600 wide, scaleX is 352 / 1600 = 0.22,
        // so a point at x 800 lands at 176.
        picture.draw(*stage, platform::Matrix{scaleX, 0, 0, scaleY, 0, 0});
    } catch (const SecurityError&) {
        // Content of another origin cannot be read: the picture keeps what was drawn before it.
        logger().warn("snapShotBitmapData.draw error: " + platform::errorStackTrace(std::current_exception()));
    }
    // Standing after the catch, this also runs when the drawing stopped at a SecurityError, so the
    // operator is not left behind an invisible dialog.
    if (veil && guiManager_) guiManager_->as<IGuiManager>().removeModalDialog(veil);
}

}  // namespace kalvo
