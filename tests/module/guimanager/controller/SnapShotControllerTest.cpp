/*
 * Checks the picture the snapshot controller makes of the stage: its size, colours, blur and JPEG
 * form, which page is offered it, and what other contexts hear around the drawing. The fixture
 * puts the controller alone in a context named com.kalvo::SnapShot, and tests ask for pictures
 * through that context's interface or by firing the page's callback. The sandbox flag has to be
 * set before startController(), because it decides whether the callback is offered when the
 * context is created.
 */
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "core/emergency/ClientCloseDispatcher.h"
#include "core/user/UserHost.h"
#include "core/vm/Application.h"
#include "core/vm/KalvoVMGlobals.h"
#include "module/guimanager/controller/SnapShotController.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/media/ImageDecoder.h"
#include "platform/util/Base64.h"
#include "support/RecordingPageHost.h"
#include "support/ui/GuiManagerFixture.h"

namespace kalvo::testing {
namespace {

class InRoom : public Recording<IUserData> {
public:
    Text currentRoom() override { return Text("1-23-0"); }
};

// A member that does nothing, so a context exists.
class Idle : public ControllerMediator {
public:
    Text getMediatorName() const override { return Text("Idle"); }
    void initialize() override {}
    void dispose() override {}
};

// The controller in a context of its own, on the test stage, the client on its own page.
class SnapShotControllerTest : public GuiManagerTest {
protected:
    // The flag is static and one test turns it off, so each fixture sets it anew.
    SnapShotControllerTest() { ClientCloseDispatcher::setOwnSandbox(true); }
    ~SnapShotControllerTest() override {
        gui.reset();
        client.end();
        globals.reset();
    }
    void startController() {
        // The recording page is the application's host here, so the callback the controller offers
        // can be looked up and fired.
        auto app = std::make_shared<Application>(ui.stagePtr(), std::map<std::string, std::string>{}, page);
        globals = KalvoVMGlobals::create(app, sm, nullptr);
        client.facade().createContext(Text("com.kalvo::SnapShot"), Text(), {}, {controller});
    }
    ISnapShotController::Stub snapshots() { return Contexts::get("com.kalvo::SnapShot")->as<ISnapShotController>(); }
    // A filled rectangle at the bottom of the stage, beneath the client's screen.
    void addRect(double x, double y, double w, double h, uint32_t color) {
        auto s = std::make_shared<platform::Sprite>();
        s->graphics().beginFill(color);
        s->graphics().drawRect(x, y, w, h);
        s->graphics().endFill();
        ui.stagePtr()->addChildAt(s, 0);
    }
    // Compares red, green and blue apart, since the difference of two whole colours says little:
    // 0xFF0000 and 0xFEFFFF are one apart as numbers, yet green and blue differ by 255. The casts
    // to int keep a negative difference from wrapping.
    static bool near(uint32_t rgb, uint32_t expected, int tolerance) {
        for (int shift : {16, 8, 0})
            if (std::abs(int((rgb >> shift) & 0xFF) - int((expected >> shift) & 0xFF)) > tolerance) return false;
        return true;
    }

    std::shared_ptr<RecordingPageHost> page = std::make_shared<RecordingPageHost>();
    std::shared_ptr<KalvoVMGlobals> globals;
    std::shared_ptr<SnapShotController> controller = std::make_shared<SnapShotController>();
};

TEST_F(SnapShotControllerTest, TheStageIsFittedIntoTheBoxKeepingItsAspect) {
    // The expected sizes fit a box of 352 by 200, scaled by the smaller of the two ratios. For
    // 1000 by 600 these are 0.352 and 0.333, giving 333 by 200; for 1600 by 600 the width decides
    // with 0.22, giving 352 by 132.
    const struct {
        int stageWidth, stageHeight, width, height;
    } cases[] = {
        {1000, 600, 333, 200}, {1600, 600, 352, 132}, {352, 200, 352, 200}, {100, 1000, 20, 200}, {3520, 20, 352, 2},
    };
    startController();
    for (const auto& c : cases) {
        ui.stagePtr()->resize(c.stageWidth, c.stageHeight);
        auto picture = snapshots().getSnapShot(false);
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width(), c.width) << c.stageWidth << "x" << c.stageHeight;
        EXPECT_EQ(picture->height(), c.height) << c.stageWidth << "x" << c.stageHeight;
        EXPECT_FALSE(picture->transparent());
    }
}

TEST_F(SnapShotControllerTest, ThePageGetsAJpegOfTheStageInBase64) {
    startController();
    ui.stagePtr()->resize(1000, 600);
    ASSERT_TRUE(page->hasCallback("getSnapShot"));
    const Value answer = page->fire("getSnapShot");
    ASSERT_TRUE(answer.isText());
    const auto bytes = Base64::decode(answer.asText().view());
    ASSERT_TRUE(bytes) << "standard Base64";
    // The size is checked first because the next two lines index the bytes. 0xFF 0xD8 is the
    // marker that opens a JPEG.
    ASSERT_GT(bytes->size(), 2u);
    EXPECT_EQ((*bytes)[0], 0xFF);
    EXPECT_EQ((*bytes)[1], 0xD8);
    // JPEG is lossy, so the colours below are compared with a tolerance of 3, at the first, middle
    // and last pixel.
    auto picture = platform::ImageDecoder::decode(*bytes);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width(), 333);
    EXPECT_EQ(picture->height(), 200);
    // Nothing on the stage: the client's blue throughout.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{166, 100}, std::pair{332, 199}})
        EXPECT_TRUE(near(picture->getPixel(x, y), SnapShotController::BACKGROUND, 3))
            << x << "," << y << ": " << std::hex << picture->getPixel(x, y);
}

TEST_F(SnapShotControllerTest, OnlyTheClientsOwnPageIsOfferedThePicture) {
    ClientCloseDispatcher::setOwnSandbox(false);
    startController();
    EXPECT_FALSE(page->hasCallback("getSnapShot"));
    // The context is deleted before another is created under the same name, and a new controller
    // replaces the fixture's, which was started while the flag was off.
    client.facade().deleteContext(Text("com.kalvo::SnapShot"));
    ClientCloseDispatcher::setOwnSandbox(true);
    controller = std::make_shared<SnapShotController>();
    client.facade().createContext(Text("com.kalvo::SnapShot"), Text(), {}, {controller});
    EXPECT_TRUE(page->hasCallback("getSnapShot"));
    client.facade().deleteContext(Text("com.kalvo::SnapShot"));
    EXPECT_FALSE(page->hasCallback("getSnapShot")) << "withdrawn with the controller";
}

TEST_F(SnapShotControllerTest, EdgesAreSoftenedByTheBlur) {
    startController();
    ui.stagePtr()->resize(1000, 600);
    addRect(0, 0, 501, 600, 0xFF0000);  // the left half, its edge at 167 in the picture
    auto picture = snapshots().getSnapShot(false);
    EXPECT_EQ(picture->getPixel(100, 100), 0xFF0000u);
    EXPECT_TRUE(near(picture->getPixel(250, 100), SnapShotController::BACKGROUND, 1));
    // At a third of the size the 501 pixels become 167, so the edge runs between pixels 166 and
    // 167. Without a blur 165 and 166 would be plain red and 167 and 168 plain background; all
    // four have to be mixtures.
    for (int x = 165; x <= 168; ++x) {
        const uint32_t p = picture->getPixel(x, 100);
        EXPECT_NE(p, 0xFF0000u) << x;
        EXPECT_FALSE(near(p, SnapShotController::BACKGROUND, 8)) << x;
        EXPECT_GT(p >> 16, 0x55u) << x << ": some red";
    }
}

TEST_F(SnapShotControllerTest, WithoutAnOpenDialogThePictureShowsTheScreenUnderTheModalVeil) {
    // The other tests here do without start(); this one needs the GUI manager's screen on the
    // stage, where the modal dialog and its veil appear.
    start();
    startController();
    ui.stagePtr()->resize(800, 600);
    addRect(0, 0, 800, 600, 0xFFFFFF);  // a white screen, which the veil darkens
    auto plain = snapshots().getSnapShot(false);
    auto veiled = snapshots().getSnapShot(true);
    const int x = plain->width() / 2, y = plain->height() / 2;
    EXPECT_TRUE(near(plain->getPixel(x, y), 0xFFFFFF, 1)) << std::hex << plain->getPixel(x, y);
    // The low byte is blue. White has 0xFF there, and under the veil it has to fall below 0xC0.
    EXPECT_LT(veiled->getPixel(x, y) & 0xFF, 0xC0u) << std::hex << veiled->getPixel(x, y);
    EXPECT_FALSE(proxy().hasModalDialog()) << "the stand-in dialog is gone again";
}

TEST_F(SnapShotControllerTest, VideoContentHidesWhileTheScreenIsDrawn) {
    std::vector<std::string> heard;
    std::vector<Subscription> subs;
    auto host = std::make_shared<UserHost>();
    // The user's current room, 1-23-0, supplies the end of the world context's name,
    // com.kalvo.world::Room1-23-0.
    host->setAuthUser(std::make_shared<InRoom>());
    client.context(contexts::User, host);
    startController();
    snapshots().getSnapShot(false);  // neither context there: drawn all the same

    for (const char* name : {"com.kalvo.world::Room1-23-0", contexts::Billing.data()}) {
        client.facade().createContext(Text(name), Text(), {}, {std::make_shared<Idle>()});
        for (const char* type : {"hideVideoContent", "showVideoContent"}) {
            // The listener captures name and type by value because the loop variables are gone
            // when an event arrives; heard outlives the loops and is captured by reference.
            subs.push_back(Contexts::get(name)->facade()->addEventListener(
                Text(type),
                [&heard, name, type](platform::Event&) { heard.push_back(std::string(type) + " " + name); }));
        }
    }
    snapshots().getSnapShot(false);
    // Both contexts hear the hide before either hears the show, the room first each time.
    EXPECT_EQ(heard, (std::vector<std::string>{
                         "hideVideoContent com.kalvo.world::Room1-23-0", "hideVideoContent com.kalvo::Billing",
                         "showVideoContent com.kalvo.world::Room1-23-0", "showVideoContent com.kalvo::Billing"}));
}

}  // namespace
}  // namespace kalvo::testing
