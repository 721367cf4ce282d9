/*
 * Checks how a stage window drives a stage from an event loop: frames ticked, input delivered,
 * pixels drawn, and state shared with SDL kept in step. The first tests run headless, where a
 * frame limit or a failed screenshot ends the run; those built on the fixture open a real SDL
 * window through the dummy driver. In the window tests an SDL event is queued or handed straight
 * to the window, a frame is run, and then the stage, the last drawn frame or SDL itself is asked
 * for the result. The window picks its mode when it is constructed, so the environment has to be
 * set before that.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/display/Clipboard.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/NativeWindows.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/host/StageWindow.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/ManualClock.h"
#include "platform/render/PngCodec.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"

namespace kalvo::platform {
namespace {

// Sets or clears an environment variable for one test, then puts it back.
class EnvOverride {
public:
    // A null value removes the variable, which differs from setting it to an empty string. The old
    // value is copied into a string before the change, because the pointer from getenv may not
    // survive a later setenv or unsetenv.
    EnvOverride(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // A variable that was unset before is removed again rather than left empty, so later tests in
    // this process see the environment as it was.
    ~EnvOverride() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    // A copy would restore the same variable a second time, at a moment of its own.
    EnvOverride(const EnvOverride&) = delete;
    EnvOverride& operator=(const EnvOverride&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass string
    // literals.
    const char* name_;
    // No value means the variable was not set, which an empty string could not tell apart from set
    // but empty.
    std::optional<std::string> old_;
};

// The process id keeps test processes running at the same time off each other's files. Only the
// path is built here; nothing is created on disk.
std::filesystem::path tempFile(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("kalvo-host-" + std::to_string(::getpid()) + "-" + name);
}

StageWindowOptions headlessOptions(uint64_t frames = 0, std::string screenshotPath = {}) {
    StageWindowOptions o;
    o.headless = true;
    o.frames = frames;
    o.screenshotPath = std::move(screenshotPath);
    return o;
}

// A 64 x 48 stage: dark blue, with a red sprite at 10,10 (20 x 10).
struct Scene {
    StagePtr stage = std::make_shared<Stage>(64, 48);
    std::shared_ptr<Sprite> red = std::make_shared<Sprite>();
    Scene() {
        stage->setColor(0x204060);
        stage->setFrameRate(1000);  // real-time loops run their frames quickly
        red->graphics().beginFill(0xFF0000);
        // Placed at 10,10, the rectangle covers the pixels x 10 to 29 and y 10 to 19, which the
        // pixel and click checks below rely on.
        red->graphics().drawRect(0, 0, 20, 10);
        red->setX(10);
        red->setY(10);
        stage->addChild(red);
    }
};

TEST(StageWindowTest, DisplayIsThereWithAServerOrAChosenDriver) {
    struct Case {
        const char* display;
        const char* wayland;
        const char* driver;
        bool available;
    };
    // One non-empty value out of the three is enough, and an empty string counts the same as a
    // variable that is not set.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, false}, {"", "", "", false},
        {":0", nullptr, nullptr, true},     {nullptr, "wayland-0", nullptr, true},
        {nullptr, nullptr, "dummy", true},  {"", nullptr, "offscreen", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StageWindow::displayAvailable(c.display, c.wayland, c.driver), c.available)
            << (c.display ? c.display : "-") << " " << (c.wayland ? c.wayland : "-") << " "
            << (c.driver ? c.driver : "-");
}

TEST(StageWindowTest, HeadlessTicksFramesAndWritesTheStageAfterTheLastOne) {
    Scene scene;
    int enterFrames = 0;
    // The third frame moves the sprite: the screenshot must show the stage after it.
    auto sub = scene.stage->addEventListener(Event::ENTER_FRAME, [&](Event&) {
        if (++enterFrames == 3) scene.red->setX(30);
    });
    scene.stage->addChild(std::make_shared<Sprite>());  // enterFrame goes to every object; count one
    const auto path = tempFile("headless.png");
    // A file left by an earlier run with the same process id would otherwise let the read below
    // pass without a new screenshot.
    std::filesystem::remove(path);

    EventLoop loop;
    StageWindow window(loop, scene.stage, headlessOptions(3, path.string()));
    EXPECT_TRUE(window.headless());
    EXPECT_EQ(window.headlessReason(), "headless requested");
    loop.run();  // returns: the window stops the loop after its frames

    EXPECT_EQ(window.frameCount(), 3u);
    EXPECT_EQ(enterFrames, 3);
    // Headless frames are ticked without keeping a drawn picture; the pixels are checked through
    // the screenshot file instead.
    EXPECT_EQ(window.lastFrame(), nullptr);
    auto shot = PngCodec::readFile(path.string());
    ASSERT_EQ(shot->width(), 64);
    ASSERT_EQ(shot->height(), 48);
    EXPECT_EQ(shot->getPixel32(0, 0), 0xFF204060u);
    EXPECT_EQ(shot->getPixel32(15, 15), 0xFF204060u);  // where the sprite was
    EXPECT_EQ(shot->getPixel32(35, 15), 0xFFFF0000u);
    // At x 30 the sprite covers 30 to 49 across and 10 to 19 down, so 49,19 is its last pixel and
    // 50,20 the first one diagonally outside it.
    EXPECT_EQ(shot->getPixel32(49, 19), 0xFFFF0000u);
    EXPECT_EQ(shot->getPixel32(50, 20), 0xFF204060u);
    std::filesystem::remove(path);
}

TEST(StageWindowTest, LoopFrameRateFollowsTheStage) {
    Scene scene;
    scene.stage->setFrameRate(30);
    auto clock = std::make_shared<ManualClock>();
    EventLoop loop(clock, 1);
    StageWindow window(loop, scene.stage, headlessOptions());
    // Constructing the window is enough to give the loop the stage's rate; no frame has run yet.
    EXPECT_EQ(loop.frameRate(), 30);
    loop.runFrames(2);
    EXPECT_EQ(window.frameCount(), 2u);
    scene.stage->setFrameRate(60);
    // The new rate is checked only after a frame has run, since the window carries it over to the
    // loop as it ticks.
    loop.runFrames(1);
    EXPECT_EQ(loop.frameRate(), 60);
    // Without a frame limit nothing stops the loop: it keeps ticking.
    loop.runFrames(5);
    // The count adds up over the separate runs: 2 + 1 + 5 = 8.
    EXPECT_EQ(window.frameCount(), 8u);
}

TEST(StageWindowTest, WithoutADisplayItRunsHeadless) {
    // All three have to go, as any one of them left set would count as a display. They are
    // declared before the window, so they are put back only after it is destroyed.
    EnvOverride display("DISPLAY", nullptr);
    EnvOverride wayland("WAYLAND_DISPLAY", nullptr);
    EnvOverride driver("SDL_VIDEODRIVER", nullptr);
    Scene scene;
    EventLoop loop(std::make_shared<ManualClock>(), 1);
    StageWindow window(loop, scene.stage);
    EXPECT_TRUE(window.headless());
    EXPECT_EQ(window.headlessReason(), "no display");
    loop.runFrames(1);
    EXPECT_EQ(window.frameCount(), 1u);
}

TEST(StageWindowTest, AScreenshotThatCannotBeWrittenFailsTheRun) {
    Scene scene;
    EventLoop loop;
    // The folder in this path is never created, so writing the picture is bound to fail.
    const auto path = tempFile("missing-dir") / "shot.png";
    StageWindow window(loop, scene.stage, headlessOptions(0, path.string()));
    EXPECT_THROW(loop.run(), Error);
    EXPECT_FALSE(std::filesystem::exists(path));
}

// SDL's dummy video driver opens a window without a display server: the whole path from the
// event queue to the presented pixels runs as with a real window.
class DummyWindowTest : public ::testing::Test {
protected:
    // As a member of the fixture it is set before the test body starts and put back after the
    // body's window is gone.
    EnvOverride driver{"SDL_VIDEODRIVER", "dummy"};
};

// SDL copies the event into its queue, so callers can change and push the same struct again.
// SDL_PushEvent returns 1 when the event was queued, 0 when it was filtered out and a negative
// value on error.
void push(SDL_Event e) {
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

TEST_F(DummyWindowTest, QueuedEventsReachTheStageAndFramesAreDrawn) {
    Scene scene;
    std::vector<std::string> log;
    auto click = scene.red->addEventListener(MouseEvent::CLICK, [&](Event& e) {
        auto& m = static_cast<MouseEvent&>(e);
        // Local coordinates are relative to the sprite: a press at 15,12 on a sprite at 10,10
        // gives 5,2.
        log.push_back("click " + std::to_string(int(m.localX)) + "," + std::to_string(int(m.localY)));
    });
    EventLoop loop;
    StageWindow window(loop, scene.stage);
    ASSERT_FALSE(window.headless()) << window.headlessReason();
    EXPECT_EQ(window.input().windowWidth(), 64);

    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 15;
    e.button.y = 12;
    push(e);
    // Only the type changes; button and position stay, so press and release land on the same
    // sprite and make a click.
    e.type = SDL_MOUSEBUTTONUP;
    push(e);
    // Running one frame by hand takes both queued events and draws, without starting the loop.
    window.frame();
    EXPECT_EQ(log, std::vector<std::string>{"click 5,2"});
    const BitmapData* frame = window.lastFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->width(), 64);
    EXPECT_EQ(frame->getPixel32(0, 0), 0xFF204060u);
    EXPECT_EQ(frame->getPixel32(15, 15), 0xFFFF0000u);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    loop.run();  // the close request stops the loop after the frame that saw it
    // One frame was run by hand above and one by the loop.
    EXPECT_EQ(window.frameCount(), 2u);
    EXPECT_TRUE(window.input().quitRequested());
}

TEST_F(DummyWindowTest, ResizingTheWindowResizesANoScaleStage) {
    Scene scene;
    scene.stage->setScaleMode(StageScaleMode::NoScale);
    EventLoop loop;
    StageWindow window(loop, scene.stage);
    ASSERT_FALSE(window.headless()) << window.headlessReason();
    int resized = 0;
    auto sub = scene.stage->addEventListener(Event::RESIZE, [&](Event&) { ++resized; });
    SDL_SetWindowSize(window.sdlWindow(), 120, 90);
    window.frame();
    EXPECT_EQ(resized, 1);
    EXPECT_EQ(scene.stage->stageWidth(), 120);
    EXPECT_EQ(scene.stage->stageHeight(), 90);
    ASSERT_NE(window.lastFrame(), nullptr);
    EXPECT_EQ(window.lastFrame()->width(), 120);  // drawn at the new size in the same frame
    // This point lies outside the first 64 x 48 area, so it has the background colour only if the
    // larger area was really drawn.
    EXPECT_EQ(window.lastFrame()->getPixel32(100, 80), 0xFF204060u);
}

TEST_F(DummyWindowTest, TheWindowCoversTheScreenWhileTheStageIsFullScreenAndEscapeLeaves) {
    Scene scene;
    EventLoop loop;
    StageWindow window(loop, scene.stage);
    ASSERT_FALSE(window.headless()) << window.headlessReason();
    // SDL_WINDOW_FULLSCREEN_DESKTOP is made of more than one bit, so this is true if any of them
    // is set.
    auto covers = [&] { return (SDL_GetWindowFlags(window.sdlWindow()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; };
    int changes = 0;
    auto sub = scene.stage->addEventListener(Event::FULLSCREEN, [&](Event&) { ++changes; });
    // The order matters: the last state is full screen, which the Escape part below starts from.
    for (auto state :
         {StageDisplayState::FullScreenInteractive, StageDisplayState::Normal, StageDisplayState::FullScreen}) {
        scene.stage->setDisplayState(state);
        window.frame();
        EXPECT_EQ(covers(), state != StageDisplayState::Normal) << int(state);
    }
    std::vector<uint32_t> keys;
    auto down = scene.stage->addEventListener(
        KeyboardEvent::KEY_DOWN, [&](Event& e) { keys.push_back(static_cast<KeyboardEvent&>(e).keyCode); });
    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    escape.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    push(escape);
    window.frame();
    EXPECT_EQ(scene.stage->displayState(), StageDisplayState::Normal);
    EXPECT_FALSE(covers());
    EXPECT_TRUE(keys.empty()) << "the key that left full screen reaches no content";
    // Three changes come from the loop above and the fourth from Escape.
    EXPECT_EQ(changes, 4);
    push(escape);
    window.frame();
    EXPECT_EQ(keys.size(), 1u) << "in a window Escape is a key like any other";
}

TEST_F(DummyWindowTest, ThePointerHidesWhileTheStageAsks) {
    Scene scene;
    EventLoop loop;
    StageWindow window(loop, scene.stage);
    ASSERT_FALSE(window.headless()) << window.headlessReason();
    window.frame();
    // SDL_QUERY reads the cursor state without changing it.
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    scene.stage->setPointerHidden(true);
    window.frame();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    scene.stage->setPointerHidden(false);
    window.frame();
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
}

TEST_F(DummyWindowTest, TextFieldsUseTheSystemClipboardWhileTheWindowIsOpen) {
    // Declared outside the inner block so that it outlives the window and can still be asked for
    // the clipboard afterwards.
    Runtime rt;
    Scene scene;
    {
        EventLoop loop;
        StageWindow window(loop, scene.stage);
        ASSERT_FALSE(window.headless()) << window.headlessReason();
        Clipboard::current()->setText("to the system");
        char* got = SDL_GetClipboardText();
        EXPECT_STREQ(got, "to the system");
        // SDL hands over an allocated copy that the caller must release with SDL_free.
        SDL_free(got);
        SDL_SetClipboardText("from the system");
        EXPECT_EQ(Clipboard::current()->text(), "from the system");
    }
    EXPECT_EQ(rt.instance<Clipboard>(), nullptr);  // gone with the window
}

// A further stage beside the main one, in a window of its own (off screen headless): events
// addressed to it reach it alone, a close request goes to its owner, and it runs its frames.
TEST_F(DummyWindowTest, FurtherStagesTakeTheEventsAddressedToThemAndCloseOnRequest) {
    for (bool headless : {true, false}) {
        SCOPED_TRACE(headless ? "headless" : "dummy window");
        Runtime rt;
        Scene main, editor;
        std::vector<std::string> log;
        auto mainDown = main.stage->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event&) { log.push_back("main"); });
        auto editorDown =
            editor.stage->addEventListener(MouseEvent::MOUSE_DOWN, [&](Event&) { log.push_back("editor"); });
        int editorFrames = 0;
        auto ticks = editor.stage->addEventListener(Event::ENTER_FRAME, [&](Event& e) {
            // The sprite in the scene gets the event too, so only the one aimed at the stage
            // itself is counted, once per frame.
            if (e.target() == editor.stage.get()) ++editorFrames;
        });
        EventLoop loop;
        StageWindow window(loop, main.stage, headless ? headlessOptions() : StageWindowOptions{});
        ASSERT_EQ(window.headless(), headless) << window.headlessReason();
        NativeWindows& natives = window.nativeWindows();
        EXPECT_EQ(rt.instance<NativeWindows>(), &natives) << "modules reach it through the runtime";
        int closeRequests = 0;
        natives.open(editor.stage, "Editor", [&] { ++closeRequests; });
        const uint32_t id = natives.windowId(*editor.stage);
        EXPECT_NE(id, 0u);
        EXPECT_NE(id, natives.windowId(*main.stage));
        // Headless, the further stage still gets an id for addressing events, but no SDL window
        // stands behind it.
        EXPECT_EQ(SDL_GetWindowFromID(id) != nullptr, !headless);

        SDL_Event down{};
        down.type = SDL_MOUSEBUTTONDOWN;
        down.button.button = SDL_BUTTON_LEFT;
        down.button.x = 15;
        down.button.y = 12;
        // The events go straight to the window, not through SDL's queue, so both modes take the
        // same path. The further stage comes first, which gives the log its order.
        for (uint32_t to : {id, natives.windowId(*main.stage)}) {
            down.button.windowID = to;
            window.handleEvent(down);
        }
        EXPECT_EQ(log, (std::vector<std::string>{"editor", "main"}));

        SDL_Event close{};
        close.type = SDL_WINDOWEVENT;
        close.window.event = SDL_WINDOWEVENT_CLOSE;
        close.window.windowID = id;
        window.handleEvent(close);
        EXPECT_EQ(closeRequests, 1);
        EXPECT_FALSE(window.input().quitRequested()) << "closing a further window does not end the client";
        EXPECT_TRUE(natives.isOpen(*editor.stage)) << "its owner decides";
        window.frame();
        EXPECT_EQ(editorFrames, 1);

        natives.close(*editor.stage);
        EXPECT_FALSE(natives.isOpen(*editor.stage));
        EXPECT_EQ(SDL_GetWindowFromID(id), nullptr);
        // The main window keeps running frames after the close, while the count of the closed
        // stage stays at 1.
        window.frame();
        EXPECT_EQ(editorFrames, 1);
    }
}

}  // namespace
}  // namespace kalvo::platform
