/*
 * Feeds hand-made SDL events to StageInput and checks what comes out on the stage: mouse, keyboard
 * and text events, sizes and coordinates. The small builders at the top fill in just the event
 * fields the tests need, so no window or real input device is involved. setWindowSize has to come
 * before pointer events, because it fixes the mapping from window units to stage coordinates. Keys
 * and typed text arrive as separate SDL events, and several tests depend on that separation.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/display/KeyboardEvent.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/display/TextEvent.h"
#include "platform/display/TextField.h"
#include "platform/host/StageInput.h"

namespace kalvo::platform {
namespace {

// Coordinates are in window units, as SDL reports them; StageInput converts them.
SDL_Event motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// The time is passed in because double clicks are judged by the event's own timestamp, which keeps
// the tests independent of how fast they run.
SDL_Event button(bool down, int x, int y, uint32_t timeMs, uint8_t which = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = which;
    e.button.x = x;
    e.button.y = y;
    e.button.timestamp = timeMs;
    return e;
}

// The pointer position travels in the wheel event itself, so a test needs no motion event before
// it.
SDL_Event wheel(int notches, int x, int y, bool flipped = false) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.y = notches;
    e.wheel.direction = flipped ? SDL_MOUSEWHEEL_FLIPPED : SDL_MOUSEWHEEL_NORMAL;
    e.wheel.mouseX = x;
    e.wheel.mouseY = y;
    return e;
}

// mod is the modifier state SDL reports along with the key. It is not derived from sym, so a test
// pressing Shift has to pass the Shift flag too.
SDL_Event key(bool down, SDL_Keycode sym, SDL_Scancode sc, uint16_t mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = sc;
    e.key.keysym.mod = mod;
    return e;
}

// Copies at most one byte less than the event's buffer holds, so longer text is cut off; the
// composition test therefore sends its commit in two pieces.
SDL_Event text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    return e;
}

// For a size change data1 and data2 are the new width and height in window units.
SDL_Event windowEvent(SDL_WindowEventID id, int data1 = 0, int data2 = 0) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

// The filled rectangle gives the sprite an area for the pointer to hit. It is drawn from 0,0 and
// the sprite is then moved, so local coordinates count from its top left corner.
std::shared_ptr<Sprite> box(const char* name, double x, double y, double w, double h) {
    auto s = std::make_shared<Sprite>();
    s->setName(name);
    s->graphics().beginFill(0x336699);
    s->graphics().drawRect(0, 0, w, h);
    s->setX(x);
    s->setY(y);
    return s;
}

TEST(StageInputTest, ViewportAndPointMappingFollowTheScaleMode) {
    struct Case {
        StageScaleMode mode;
        const char* align;
        int windowW, windowH, pixelW, pixelH;
        // In pixels, not window units. It can begin at a negative position when the stage is
        // larger than the window.
        StageViewport viewport;
        Point window;  // a window point (window units) ...
        Point stage;   // ... and where it lands on the 200 x 100 stage
    };
    // ShowAll takes the smaller of the two scales and NoBorder the larger. In the first case that
    // is min(2, 4) = 2, so the stage covers 400 x 200 with (400 - 200) / 2 = 100 above it, and
    // window y 150 becomes (150 - 100) / 2 = 25. The first NoBorder case scales by 4 to 800 x 400
    // and starts at x -200, so window x 200 becomes (200 + 200) / 4 = 100.
    const Case cases[] = {
        // Whole stage, letterboxed top and bottom, centred.
        {StageScaleMode::ShowAll, "", 400, 400, 400, 400, {0, 100, 400, 200}, {200, 150}, {100, 25}},
        {StageScaleMode::ShowAll, "T", 400, 400, 400, 400, {0, 0, 400, 200}, {200, 150}, {100, 75}},
        {StageScaleMode::ShowAll, "BR", 600, 200, 600, 200, {200, 0, 400, 200}, {200, 0}, {0, 0}},
        // A window with twice as many pixels as units (a high-density screen).
        {StageScaleMode::ShowAll, "", 200, 200, 400, 400, {0, 100, 400, 200}, {100, 75}, {100, 25}},
        {StageScaleMode::ExactFit, "", 400, 300, 400, 300, {0, 0, 400, 300}, {100, 150}, {50, 50}},
        // Fills the window, the sides cut off.
        {StageScaleMode::NoBorder, "", 400, 400, 400, 400, {-200, 0, 800, 400}, {200, 200}, {100, 50}},
        {StageScaleMode::NoBorder, "L", 400, 400, 400, 400, {0, 0, 800, 400}, {200, 200}, {50, 50}},
    };
    for (const Case& c : cases) {
        auto stage = std::make_shared<Stage>(200, 100);
        stage->setScaleMode(c.mode);
        stage->setAlign(Text(c.align));
        StageInput input(stage);
        // Units first, then pixels. Their ratio is the density: with 200 units over 400 pixels,
        // window point 100,75 counts as pixel 200,150.
        input.setWindowSize(c.windowW, c.windowH, c.pixelW, c.pixelH);
        SCOPED_TRACE(std::string("align ") + c.align + " mode " + std::to_string(int(c.mode)));
        EXPECT_EQ(input.viewport(), c.viewport);
        EXPECT_EQ(input.toStage(c.window.x, c.window.y), c.stage);
        // The way back must land on the point we started from. Only the position is compared; the
        // size of 10 x 10 is there to make a rectangle.
        const Rectangle back = input.toWindow({c.stage.x, c.stage.y, 10, 10});
        EXPECT_DOUBLE_EQ(back.x, c.window.x);
        EXPECT_DOUBLE_EQ(back.y, c.window.y);
        EXPECT_EQ(stage->stageWidth(), 200);  // scaled modes keep the stage's own size
    }
}

TEST(StageInputTest, NoScaleStageTakesTheWindowsPixelSize) {
    auto stage = std::make_shared<Stage>(200, 100);
    stage->setScaleMode(StageScaleMode::NoScale);
    int resizes = 0;
    // Subscribed before StageInput exists, so a resize raised by its construction would be counted
    // as well.
    auto sub = stage->addEventListener(Event::RESIZE, [&](Event&) { ++resizes; });
    StageInput input(stage);
    input.setWindowSize(320, 240, 640, 480);
    EXPECT_EQ(stage->stageWidth(), 640);
    EXPECT_EQ(stage->stageHeight(), 480);
    EXPECT_EQ(input.viewport(), (StageViewport{0, 0, 640, 480}));
    // Without scaling one stage unit is one pixel, and at two pixels per unit window point 10,20
    // becomes 20,40.
    EXPECT_EQ(input.toStage(10, 20), (Point{20, 40}));

    // The event gives window units alone, so the new pixel size comes from the known ratio: 400 *
    // 2 = 800 by 300 * 2 = 600.
    input.handle(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 400, 300));  // the density stays
    EXPECT_EQ(stage->stageWidth(), 800);
    EXPECT_EQ(stage->stageHeight(), 600);
    input.handle(windowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 0, 0));  // minimised: keeps its size
    EXPECT_EQ(stage->stageWidth(), 800);
    // One for setWindowSize and one for the real change; the event with zero size raises none.
    EXPECT_EQ(resizes, 2);
}

// Sets up a stage with one box and logs the mouse events that reach the box as text lines. Stage
// has to be declared before input, which is constructed from it.
class StageInputEvents : public ::testing::Test {
protected:
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(200, 100);
    StageInput input{stage};
    // Covers x 20 to 60 and y 20 to 40 on the stage.
    std::shared_ptr<Sprite> target = box("box", 20, 20, 40, 20);
    std::vector<std::string> log;
    std::vector<Subscription> subs;

    void SetUp() override {
        stage->addChild(target);
        // The window shows the stage at twice its size.
        input.setWindowSize(400, 200, 400, 200);
        for (const char* t : {MouseEvent::MOUSE_MOVE, MouseEvent::MOUSE_DOWN, MouseEvent::MOUSE_UP, MouseEvent::CLICK,
                              MouseEvent::DOUBLE_CLICK, MouseEvent::MOUSE_WHEEL, MouseEvent::MOUSE_OUT})
            subs.push_back(target->addEventListener(t, [this](Event& e) {
                // The cast holds because the loop registers for mouse event types only.
                auto& m = static_cast<MouseEvent&>(e);
                // Delta and modifiers are added just when they are set, so lines for plain events
                // stay short. Coordinates are cut to whole numbers.
                log.push_back(e.type().str() + " " + std::to_string(int(m.stageX)) + "," +
                              std::to_string(int(m.stageY)) + " local " + std::to_string(int(m.localX)) + "," +
                              std::to_string(int(m.localY)) + (m.delta ? " delta " + std::to_string(m.delta) : "") +
                              (m.shiftKey ? " shift" : "") + (m.ctrlKey ? " ctrl" : ""));
            }));
    }
};

TEST_F(StageInputEvents, MouseEventsReachTheStageInStageCoordinates) {
    input.handle(motion(60, 60));  // stage 30,30: on the box
    input.handle(button(true, 60, 60, 1000));
    // Released one stage pixel to the right of the press: it still makes a click, reported at the
    // point of release.
    input.handle(button(false, 62, 60, 1100));
    input.handle(button(true, 60, 60, 1200));  // within the double-click time, but not enabled
    input.handle(button(false, 60, 60, 1300));
    // A notch counts as 3: two notches give delta 6, and the flipped single notch below gives -3.
    input.handle(wheel(2, 60, 60));
    input.handle(wheel(1, 60, 60, true));  // the system flipped the direction
    input.handle(wheel(0, 60, 60));        // sideways only: nothing
    // The event carries no position, so mouseOut reports the last known one, stage 30,30.
    input.handle(windowEvent(SDL_WINDOWEVENT_LEAVE));
    const std::vector<std::string> expected = {
        "mouseMove 30,30 local 10,10", "mouseDown 30,30 local 10,10",          "mouseUp 31,30 local 11,10",
        "click 31,30 local 11,10",     "mouseDown 30,30 local 10,10",          "mouseUp 30,30 local 10,10",
        "click 30,30 local 10,10",     "mouseWheel 30,30 local 10,10 delta 6", "mouseWheel 30,30 local 10,10 delta -3",
        "mouseOut 30,30 local 10,10",
    };
    EXPECT_EQ(log, expected);
}

TEST_F(StageInputEvents, OnlyThePrimaryButtonPressesAndTimestampsMakeDoubleClicks) {
    target->setDoubleClickEnabled(true);
    // Presses and releases of the other buttons must leave no trace in the log, the one at time 0
    // included.
    input.handle(button(true, 60, 60, 0, SDL_BUTTON_RIGHT));
    input.handle(button(false, 60, 60, 10, SDL_BUTTON_RIGHT));
    input.handle(button(true, 60, 60, 0, SDL_BUTTON_MIDDLE));
    EXPECT_TRUE(log.empty());
    // The presses are 200 ms apart. The earlier right and middle presses do not count towards a
    // double click.
    input.handle(button(true, 60, 60, 5000));
    input.handle(button(false, 60, 60, 5100));
    input.handle(button(true, 60, 60, 5200));
    input.handle(button(false, 60, 60, 5300));
    // Down, up and click, then down, up and doubleClick: the double click takes the place of the
    // second click and does not follow it.
    ASSERT_EQ(log.size(), 6u);
    EXPECT_EQ(log[2], "click 30,30 local 10,10");
    EXPECT_EQ(log[5], "doubleClick 30,30 local 10,10");
}

// SDL's button events carry no modifier state, so StageInput has to remember the one from the last
// key event.
TEST_F(StageInputEvents, ModifiersOfTheLastKeyEventGoWithThePointer) {
    input.handle(key(true, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT));
    input.handle(button(true, 60, 60, 0));
    // Reports both keys held. The next event releases Shift and reports Ctrl alone, which is the
    // state the mouse release must show.
    input.handle(key(true, SDLK_RCTRL, SDL_SCANCODE_RCTRL, KMOD_LSHIFT | KMOD_RCTRL));
    input.handle(key(false, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_RCTRL));
    input.handle(button(false, 60, 60, 10));
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "mouseDown 30,30 local 10,10 shift");
    EXPECT_EQ(log[1], "mouseUp 30,30 local 10,10 ctrl");
    EXPECT_EQ(log[2], "click 30,30 local 10,10 ctrl");
}

TEST(StageInputTest, KeysTranslateToTheRuntimesCodes) {
    struct Case {
        SDL_Keycode sym;
        SDL_Scancode scancode;
        uint16_t mod;
        uint32_t keyCode;
        // Zero where the key types no character or where it cannot be known from the key alone.
        uint32_t charCode;
    };
    // A letter goes by the symbol of the layout, and the physical position steps in where the
    // symbol has no code of its own. Shift and Caps Lock cancel each other for letters. Keypad
    // keys depend on Num Lock: with it the 4 key gives 100 and '4', without it the left arrow's 37
    // and no character.
    const Case cases[] = {
        {SDLK_a, SDL_SCANCODE_A, KMOD_NONE, 65, 'a'},
        {SDLK_a, SDL_SCANCODE_A, KMOD_LSHIFT, 65, 'A'},
        {SDLK_a, SDL_SCANCODE_A, KMOD_CAPS, 65, 'A'},
        {SDLK_a, SDL_SCANCODE_A, KMOD_CAPS | KMOD_RSHIFT, 65, 'a'},
        {SDLK_z, SDL_SCANCODE_Y, KMOD_NONE, 90, 'z'},  // a German layout: the key's letter counts
        {SDLK_7, SDL_SCANCODE_7, KMOD_NONE, 55, '7'},
        {SDLK_7, SDL_SCANCODE_7, KMOD_LSHIFT, 55, 0},  // what shift types depends on the layout
        {SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_NONE, 13, 13},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NONE, 13, 13},
        {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, KMOD_NONE, 8, 8},
        {SDLK_TAB, SDL_SCANCODE_TAB, KMOD_NONE, 9, 9},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, KMOD_NONE, 27, 27},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, KMOD_NONE, 32, 32},
        {SDLK_DELETE, SDL_SCANCODE_DELETE, KMOD_NONE, 46, 127},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, KMOD_NONE, 37, 0},
        {SDLK_UP, SDL_SCANCODE_UP, KMOD_NONE, 38, 0},
        {SDLK_RIGHT, SDL_SCANCODE_RIGHT, KMOD_NONE, 39, 0},
        {SDLK_DOWN, SDL_SCANCODE_DOWN, KMOD_NONE, 40, 0},
        {SDLK_HOME, SDL_SCANCODE_HOME, KMOD_NONE, 36, 0},
        {SDLK_END, SDL_SCANCODE_END, KMOD_NONE, 35, 0},
        {SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, KMOD_NONE, 33, 0},
        {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, KMOD_NONE, 34, 0},
        {SDLK_INSERT, SDL_SCANCODE_INSERT, KMOD_NONE, 45, 0},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, 16, 0},
        {SDLK_RCTRL, SDL_SCANCODE_RCTRL, KMOD_RCTRL, 17, 0},
        {SDLK_LALT, SDL_SCANCODE_LALT, KMOD_LALT, 18, 0},
        {SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, KMOD_NONE, 20, 0},
        {SDLK_F1, SDL_SCANCODE_F1, KMOD_NONE, 112, 0},
        {SDLK_F12, SDL_SCANCODE_F12, KMOD_NONE, 123, 0},
        {SDLK_KP_4, SDL_SCANCODE_KP_4, KMOD_NUM, 100, '4'},
        {SDLK_KP_4, SDL_SCANCODE_KP_4, KMOD_NONE, 37, 0},  // Num Lock off: the arrow on the key
        {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NUM, 110, '.'},
        {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NONE, 46, 0},
        {SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, KMOD_NONE, 107, '+'},
        {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, KMOD_NONE, 186, ';'},
        {SDLK_COMMA, SDL_SCANCODE_COMMA, KMOD_NONE, 188, ','},
        {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, KMOD_NONE, 222, '\''},
        {SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, KMOD_NONE, 219, '['},
        {0xF6, SDL_SCANCODE_SEMICOLON, KMOD_NONE, 186, 0xF6},  // German o umlaut: by position
        {0x0444, SDL_SCANCODE_A, KMOD_NONE, 65, 0x0444},       // a Cyrillic letter on the A key
        {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, KMOD_NONE, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StageInput::keyCodeFor(c.sym, c.scancode, c.mod), c.keyCode) << "sym " << c.sym;
        // Takes no scancode: the character depends on the symbol and the modifiers alone, even
        // where the key code came from the position.
        EXPECT_EQ(StageInput::charCodeFor(c.sym, c.mod), c.charCode) << "sym " << c.sym;
    }
    // The left and right variants of a modifier set the same flag, and Num Lock sets none of the
    // three checked here.
    const InputModifiers m = StageInput::modifiersFor(KMOD_RSHIFT | KMOD_LALT | KMOD_NUM);
    EXPECT_TRUE(m.shift);
    EXPECT_TRUE(m.alt);
    EXPECT_FALSE(m.ctrl);
}

TEST(StageInputTest, KeysAndTextReachTheFocusedInputField) {
    auto stage = std::make_shared<Stage>(200, 100);
    auto field = std::make_shared<TextField>();
    field->setType(TextFieldType::Input);
    stage->addChild(field);
    // Key and text events go to the focused object, so without this line the field would receive
    // nothing.
    stage->setFocus(field);
    StageInput input(stage);
    std::vector<std::string> keys;
    auto down = field->addEventListener(KeyboardEvent::KEY_DOWN, [&](Event& e) {
        auto& k = static_cast<KeyboardEvent&>(e);
        keys.push_back("down " + std::to_string(k.keyCode) + "/" + std::to_string(k.charCode) +
                       (k.shiftKey ? " shift" : ""));
    });
    auto up = field->addEventListener(KeyboardEvent::KEY_UP, [&](Event& e) {
        keys.push_back("up " + std::to_string(static_cast<KeyboardEvent&>(e).keyCode));
    });

    input.handle(key(true, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, KMOD_LSHIFT));
    // A letter's key press is reported to listeners but inserts nothing; the "H" appears through
    // the text event that follows.
    input.handle(key(true, SDLK_h, SDL_SCANCODE_H, KMOD_LSHIFT));
    input.handle(text("H"));
    input.handle(key(false, SDLK_h, SDL_SCANCODE_H, KMOD_LSHIFT));
    input.handle(key(false, SDLK_LSHIFT, SDL_SCANCODE_LSHIFT));
    input.handle(text("ej\xC3\xA4"));  // typed through an input method: several characters at once
    EXPECT_EQ(field->text(), "Hej\xC3\xA4");
    // Removes one character, not one byte: the last letter takes two bytes in UTF-8.
    input.handle(key(true, SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE));
    EXPECT_EQ(field->text(), "Hej");
    // The caret stood at the end, after three characters, and moves to 2.
    input.handle(key(true, SDLK_LEFT, SDL_SCANCODE_LEFT));
    EXPECT_EQ(field->caretIndex(), 2);
    input.handle(key(true, SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL));  // select all
    EXPECT_EQ(field->selectionBeginIndex(), 0);
    EXPECT_EQ(field->selectionEndIndex(), 3);

    // The text events leave no entries. The last three keys were never released in this test, so
    // they have no "up" line, and their own modifier state clears the earlier Shift.
    const std::vector<std::string> expected = {"down 16/0 shift", "down 72/72 shift", "up 72",     "up 16",
                                               "down 8/8",        "down 37/0",        "down 65/97"};
    EXPECT_EQ(keys, expected);
}

TEST(StageInputTest, CompositionIsKeptUntilTheTextIsTypedAndCloseIsNoted) {
    auto stage = std::make_shared<Stage>(200, 100);
    // Nothing has the focus here, so the typed text is dispatched on the stage itself.
    StageInput input(stage);
    std::vector<std::string> typed;
    auto sub = stage->addEventListener(TextEvent::TEXT_INPUT,
                                       [&](Event& e) { typed.push_back(static_cast<TextEvent&>(e).text.str()); });
    SDL_Event edit{};
    edit.type = SDL_TEXTEDITING;
    std::strcpy(edit.edit.text, "\xE3\x81\x8B");  // a kana being composed
    // Handed on unchanged as the composition cursor.
    edit.edit.start = 3;
    input.handle(edit);
    EXPECT_EQ(input.composition(), "\xE3\x81\x8B");
    EXPECT_EQ(input.compositionCursor(), 3);
    // Composing text raises no TEXT_INPUT; only the committed text below does, and it also clears
    // the stored composition.
    EXPECT_TRUE(typed.empty());
    input.handle(text("\xE6\xBC\xA2"));
    EXPECT_EQ(input.composition(), "");
    EXPECT_EQ(typed, std::vector<std::string>{"\xE6\xBC\xA2"});

    EXPECT_FALSE(input.quitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Closing is merely noted; it is read back through quitRequested.
    input.handle(quit);
    EXPECT_TRUE(input.quitRequested());
}

TEST(StageInputTest, EditingEventsShowTheCompositionInTheFocusedField) {
    auto stage = std::make_shared<Stage>(200, 100);
    auto field = std::make_shared<TextField>();
    field->setType(TextFieldType::Input);
    stage->addChild(field);
    stage->setFocus(field);
    StageInput input(stage);
    field->setText("<>");
    // Puts the caret between the two brackets, so the position of the composed and the committed
    // text shows in the result.
    field->setSelection(1, 1);
    SDL_Event edit{};
    edit.type = SDL_TEXTEDITING;
    std::strcpy(edit.edit.text, "\xE3\x81\x8B");
    edit.edit.start = 1;
    input.handle(edit);
    EXPECT_EQ(field->displayedText(), u"<\u304B>");
    // Too long for the event's own buffer: the extended event carries it whole.
    const std::u16string twelve = u"\u6F22\u5B57\u6F22\u5B57\u6F22\u5B57\u6F22\u5B57\u6F22\u5B57\u6F22\u5B57";
    const std::string twelveUtf8 = Text::fromUtf16(twelve).str();
    SDL_Event ext{};
    ext.type = SDL_TEXTEDITING_EXT;
    // Must come from SDL's allocator, because the handler takes ownership and releases it.
    ext.editExt.text = SDL_strdup(twelveUtf8.c_str());
    ext.editExt.start = 12;
    input.handle(ext);  // frees the text
    EXPECT_EQ(field->composition(), twelve);
    // The commit comes in pieces of at most 31 bytes.
    input.handle(text(twelveUtf8.substr(0, 30).c_str()));
    input.handle(text(twelveUtf8.substr(30).c_str()));
    // The second piece lands after the first, so the caret must have moved past the text inserted
    // before it.
    EXPECT_EQ(field->text(), Text("<" + twelveUtf8 + ">"));
    EXPECT_EQ(field->composition(), u"");
    // An empty update cancels.
    std::strcpy(edit.edit.text, "x");
    input.handle(edit);
    edit.edit.text[0] = '\0';
    input.handle(edit);
    EXPECT_EQ(field->displayedText(), u"<" + twelve + u">");
}

}  // namespace
}  // namespace kalvo::platform
