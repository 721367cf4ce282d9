/*
 * Turns SDL events into calls on the stage. Mouse positions go from window units to drawable
 * pixels and then, through the viewport, to stage units; toWindow runs the same path backwards.
 * Key events become a key code for the physical or named key and a character code for what it
 * types, while committed and composed text takes its own route. The modifiers stored at each key
 * event also accompany later mouse events, so events must be handled in the order they arrive.
 */
#include "platform/host/StageInput.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace kalvo::platform {

namespace {

// The runtime's key codes that have names.
enum Key : uint32_t {
    kBackspace = 8,
    kTab = 9,
    kEnter = 13,
    kShift = 16,
    kControl = 17,
    kAlternate = 18,
    kPause = 19,
    kCapsLock = 20,
    kEscape = 27,
    kSpace = 32,
    kPageUp = 33,
    kPageDown = 34,
    kEnd = 35,
    kHome = 36,
    kLeft = 37,
    kUp = 38,
    kRight = 39,
    kDown = 40,
    kInsert = 45,
    kDelete = 46,
    kLeftWindows = 91,
    kRightWindows = 92,
    kMenu = 93,
    // The digit codes run on from here: specialKey adds the digit, so keypad 5 is 101.
    kNumpad0 = 96,
    kNumpadMultiply = 106,
    kNumpadAdd = 107,
    kNumpadSubtract = 109,
    kNumpadDecimal = 110,
    kNumpadDivide = 111,
    kF1 = 112,
    kNumLock = 144,
    kScrollLock = 145,
    kSemicolon = 186,
    kEqual = 187,
    kComma = 188,
    kMinus = 189,
    kPeriod = 190,
    kSlash = 191,
    kBackquote = 192,
    kLeftBracket = 219,
    kBackslash = 220,
    kRightBracket = 221,
    kQuote = 222,
    kOem102 = 226,  // the extra key left of Z on ISO keyboards
};

// Zero means no match, which lets keyCodeFor go on to the key's position.
uint32_t punctuationKey(int32_t c) {
    switch (c) {
        case ';':
            return kSemicolon;
        case '=':
            return kEqual;
        case ',':
            return kComma;
        case '-':
            return kMinus;
        case '.':
            return kPeriod;
        case '/':
            return kSlash;
        case '`':
            return kBackquote;
        case '[':
            return kLeftBracket;
        case '\\':
            return kBackslash;
        case ']':
            return kRightBracket;
        case '\'':
            return kQuote;
        default:
            return 0;
    }
}

// The key at a position of the US layout: for keys whose keycode the layout made a character
// the runtime has no code for (a Cyrillic letter, a German umlaut).
uint32_t keyAtPosition(int scancode) {
    // SDL numbers the letter positions consecutively, so the third one, C, gives 65 + 2 = 67.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return 65 + uint32_t(scancode - SDL_SCANCODE_A);
    // SDL places the 0 key after 9, so the range covers 1 to 9 and 0 has its own case below.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return 49 + uint32_t(scancode - SDL_SCANCODE_1);
    switch (scancode) {
        case SDL_SCANCODE_0:
            return 48;
        case SDL_SCANCODE_SEMICOLON:
            return kSemicolon;
        case SDL_SCANCODE_EQUALS:
            return kEqual;
        case SDL_SCANCODE_COMMA:
            return kComma;
        case SDL_SCANCODE_MINUS:
            return kMinus;
        case SDL_SCANCODE_PERIOD:
            return kPeriod;
        case SDL_SCANCODE_SLASH:
            return kSlash;
        case SDL_SCANCODE_GRAVE:
            return kBackquote;
        case SDL_SCANCODE_LEFTBRACKET:
            return kLeftBracket;
        case SDL_SCANCODE_BACKSLASH:
            return kBackslash;
        case SDL_SCANCODE_RIGHTBRACKET:
            return kRightBracket;
        case SDL_SCANCODE_APOSTROPHE:
            return kQuote;
        case SDL_SCANCODE_NONUSBACKSLASH:
            return kOem102;
        default:
            return 0;
    }
}

// Keypad keys with Num Lock off act as the navigation keys printed on them.
uint32_t keypadNavigation(int32_t sym) {
    // Keypad 5 has no navigation meaning and falls to the default of 0.
    switch (sym) {
        case SDLK_KP_0:
            return kInsert;
        case SDLK_KP_1:
            return kEnd;
        case SDLK_KP_2:
            return kDown;
        case SDLK_KP_3:
            return kPageDown;
        case SDLK_KP_4:
            return kLeft;
        case SDLK_KP_6:
            return kRight;
        case SDLK_KP_7:
            return kHome;
        case SDLK_KP_8:
            return kUp;
        case SDLK_KP_9:
            return kPageUp;
        case SDLK_KP_PERIOD:
            return kDelete;
        default:
            return 0;
    }
}

bool isKeypadDigitOrPoint(int32_t sym) {
    return (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) || sym == SDLK_KP_0 || sym == SDLK_KP_PERIOD;
}

// Returns -1 for other keys because 0 is itself a valid digit.
int keypadDigit(int32_t sym) {
    if (sym == SDLK_KP_0) return 0;
    if (sym >= SDLK_KP_1 && sym <= SDLK_KP_9) return 1 + int(sym - SDLK_KP_1);
    return -1;
}

uint32_t specialKey(int32_t sym) {
    if (sym >= SDLK_F1 && sym <= SDLK_F12) return kF1 + uint32_t(sym - SDLK_F1);
    // SDL's codes for F13 onwards do not follow F12 directly, so they need their own range; F13
    // gives 112 + 12 = 124.
    if (sym >= SDLK_F13 && sym <= SDLK_F15) return kF1 + 12 + uint32_t(sym - SDLK_F13);
    if (int d = keypadDigit(sym); d >= 0) return kNumpad0 + uint32_t(d);
    switch (sym) {
        case SDLK_BACKSPACE:
            return kBackspace;
        case SDLK_TAB:
            return kTab;
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER:
            return kEnter;
        case SDLK_LSHIFT:
        case SDLK_RSHIFT:
            return kShift;
        case SDLK_LCTRL:
        case SDLK_RCTRL:
            return kControl;
        case SDLK_LALT:
        case SDLK_RALT:
            return kAlternate;
        case SDLK_PAUSE:
            return kPause;
        case SDLK_CAPSLOCK:
            return kCapsLock;
        case SDLK_ESCAPE:
            return kEscape;
        case SDLK_SPACE:
            return kSpace;
        case SDLK_PAGEUP:
            return kPageUp;
        case SDLK_PAGEDOWN:
            return kPageDown;
        case SDLK_END:
            return kEnd;
        case SDLK_HOME:
            return kHome;
        case SDLK_LEFT:
            return kLeft;
        case SDLK_UP:
            return kUp;
        case SDLK_RIGHT:
            return kRight;
        case SDLK_DOWN:
            return kDown;
        case SDLK_INSERT:
            return kInsert;
        case SDLK_DELETE:
            return kDelete;
        case SDLK_LGUI:
            return kLeftWindows;
        case SDLK_RGUI:
            return kRightWindows;
        case SDLK_APPLICATION:
            return kMenu;
        case SDLK_KP_MULTIPLY:
            return kNumpadMultiply;
        case SDLK_KP_PLUS:
            return kNumpadAdd;
        case SDLK_KP_MINUS:
            return kNumpadSubtract;
        // keyCodeFor gets here only with Num Lock on; with it off, keypadNavigation has already
        // turned this key into Delete.
        case SDLK_KP_PERIOD:
            return kNumpadDecimal;
        case SDLK_KP_DIVIDE:
            return kNumpadDivide;
        case SDLK_NUMLOCKCLEAR:
            return kNumLock;
        case SDLK_SCROLLLOCK:
            return kScrollLock;
        default:
            return 0;
    }
}

}  // namespace

// Until setWindowSize is called, window, pixels and stage share one size, so window units equal
// pixels.
StageInput::StageInput(StagePtr stage) : stage_(std::move(stage)) {
    windowWidth_ = pixelWidth_ = stage_->stageWidth();
    windowHeight_ = pixelHeight_ = stage_->stageHeight();
}

// Negative sizes are stored as zero. Only the NoScale mode passes the pixel size on to the stage;
// in the other modes the stage keeps its size and viewport does the scaling.
void StageInput::setWindowSize(int width, int height, int pixelWidth, int pixelHeight) {
    windowWidth_ = std::max(0, width);
    windowHeight_ = std::max(0, height);
    pixelWidth_ = std::max(0, pixelWidth);
    pixelHeight_ = std::max(0, pixelHeight);
    // A minimised window reports no size: the stage keeps the last real one.
    if (stage_->scaleMode() == StageScaleMode::NoScale && pixelWidth_ > 0 && pixelHeight_ > 0)
        stage_->resize(pixelWidth_, pixelHeight_);
}

// The rectangle of drawable pixels that the stage covers. For a stage of 800 by 600 in 1600 by 900
// pixels, the ratios are 2 and 1.5: ShowAll takes 1.5 and gives 1200 by 900 at x = 200, leaving
// bars at the sides. The last mode takes 2 and gives 1600 by 1200 at y = -150, so the top and
// bottom are cut off.
StageViewport StageInput::viewport() const {
    const double sw = stage_->stageWidth();
    const double sh = stage_->stageHeight();
    const double pw = pixelWidth_;
    const double ph = pixelHeight_;
    const StageScaleMode mode = stage_->scaleMode();
    // An unscaled stage maps one unit to one pixel from the top left corner, whatever the
    // alignment; a stage without a size also leaves here, before the divisions below.
    if (mode == StageScaleMode::NoScale || sw <= 0 || sh <= 0) return {0, 0, sw, sh};
    if (mode == StageScaleMode::ExactFit) return {0, 0, pw, ph};
    const double s = mode == StageScaleMode::ShowAll ? std::min(pw / sw, ph / sh) : std::max(pw / sw, ph / sh);
    const double w = sw * s;
    const double h = sh * s;
    const std::string_view align = stage_->align().isNull() ? std::string_view{} : stage_->align().view();
    auto has = [&](char c) { return align.find(c) != std::string_view::npos; };
    // Without a letter for an axis the stage is centred on it; L wins over R, and T over B, when
    // both are present.
    const double x = has('L') ? 0 : has('R') ? pw - w : (pw - w) / 2;
    const double y = has('T') ? 0 : has('B') ? ph - h : (ph - h) / 2;
    return {x, y, w, h};
}

// Drawable pixels per window unit, for example 2 when a window 800 wide has 1600 pixels. A window
// of zero width counts as 1, which avoids the division.
double StageInput::pixelsPerUnitX() const {
    return windowWidth_ > 0 ? double(pixelWidth_) / windowWidth_ : 1.0;
}

double StageInput::pixelsPerUnitY() const {
    return windowHeight_ > 0 ? double(pixelHeight_) / windowHeight_ : 1.0;
}

// Scales to pixels first because the viewport is measured in them, then removes its offset and
// undoes its scale. With the 800 by 600 stage shown by ShowAll in 1600 by 900 pixels and a window
// of 800 by 450, the point 400,225 becomes pixel 800,450 and then stage point 400,300. Points in
// the bars give coordinates outside the stage.
Point StageInput::toStage(double windowX, double windowY) const {
    const StageViewport v = viewport();
    const double px = windowX * pixelsPerUnitX();
    const double py = windowY * pixelsPerUnitY();
    const double sx = v.width > 0 ? stage_->stageWidth() / v.width : 1.0;
    const double sy = v.height > 0 ? stage_->stageHeight() / v.height : 1.0;
    return {(px - v.x) * sx, (py - v.y) * sy};
}

// The reverse of toStage. The viewport offset applies to the origin only, since a width or height
// is a distance and is merely scaled.
Rectangle StageInput::toWindow(const Rectangle& r) const {
    const StageViewport v = viewport();
    const double sx = stage_->stageWidth() > 0 ? v.width / stage_->stageWidth() : 1.0;
    const double sy = stage_->stageHeight() > 0 ? v.height / stage_->stageHeight() : 1.0;
    const double ux = pixelsPerUnitX();
    const double uy = pixelsPerUnitY();
    return {(v.x + r.x * sx) / ux, (v.y + r.y * sy) / uy, r.width * sx / ux, r.height * sy / uy};
}

void StageInput::handle(const SDL_Event& e) {
    Stage& stage = *stage_;
    switch (e.type) {
        case SDL_QUIT:
            quitRequested_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                // The event carries only window units, so the new pixel size is estimated from the
                // ratio in force before the change: at ratio 2, a new width of 1000 gives 2000
                // pixels. The arguments are computed before setWindowSize overwrites the fields
                // that the ratio comes from.
                setWindowSize(e.window.data1, e.window.data2, int(std::lround(e.window.data1 * pixelsPerUnitX())),
                              int(std::lround(e.window.data2 * pixelsPerUnitY())));
            } else if (e.window.event == SDL_WINDOWEVENT_LEAVE) {
                stage.mouseLeave();
            } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                quitRequested_ = true;
            }
            break;
        case SDL_MOUSEMOTION: {
            const Point p = toStage(e.motion.x, e.motion.y);
            // SDL's motion event has no modifier state, so the one from the latest key event is
            // used, as for buttons and the wheel.
            stage.mouseMove(p.x, p.y, modifiers_);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Other buttons never reach the stage. For the left one, the SDL timestamp in
            // milliseconds goes along with the press and the release.
            if (e.button.button != SDL_BUTTON_LEFT) break;
            const Point p = toStage(e.button.x, e.button.y);
            if (e.type == SDL_MOUSEBUTTONDOWN)
                stage.mouseDown(p.x, p.y, double(e.button.timestamp), modifiers_);
            else
                stage.mouseUp(p.x, p.y, double(e.button.timestamp), modifiers_);
            break;
        }
        case SDL_MOUSEWHEEL: {
            int notches = e.wheel.y;
            // SDL reports the opposite sign when the system flips the scroll direction; negating
            // it restores the usual meaning, with positive away from the user.
            if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            if (notches == 0) break;  // a sideways scroll: the stage has no use for it
            const Point p = toStage(e.wheel.mouseX, e.wheel.mouseY);
            stage.mouseWheel(p.x, p.y, notches * kWheelLinesPerNotch, modifiers_);
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Keysym& k = e.key.keysym;
            // Updated before the stage is called, so pressing Shift already reports shift as held
            // in its own key-down event.
            modifiers_ = modifiersFor(k.mod);
            const uint32_t keyCode = keyCodeFor(k.sym, k.scancode, k.mod);
            const uint32_t charCode = charCodeFor(k.sym, k.mod);
            if (e.type == SDL_KEYDOWN)
                stage.keyDown(keyCode, charCode, modifiers_);
            else
                stage.keyUp(keyCode, charCode, modifiers_);
            break;
        }
        case SDL_TEXTINPUT:
            // A long commit arrives as several events, each typed in turn.
            composition_.clear();
            // Committed text ends the composition, so its stored text and cursor are both reset.
            // An empty commit does only this and types nothing.
            compositionCursor_ = 0;
            if (e.text.text[0] != '\0') stage.textInput(Text(std::string_view(e.text.text)));
            break;
        case SDL_TEXTEDITING:
            compose(e.edit.text, e.edit.start);
            break;
#if SDL_VERSION_ATLEAST(2, 0, 22)
        case SDL_TEXTEDITING_EXT:
            // The whole of a long composition; the text is ours to free.
            compose(e.editExt.text ? e.editExt.text : "", e.editExt.start);
            // Freed only after compose has returned, because compose reads the text; SDL_free
            // accepts null.
            SDL_free(e.editExt.text);
            break;
#endif
        default:
            break;
    }
}

// Stores the text before calling the stage, which is given the stored member's contents and not
// SDL's buffer.
void StageInput::compose(const char* text, int cursor) {
    composition_ = text;
    compositionCursor_ = cursor;
    stage_->composition(Text(std::string_view(composition_)), cursor);
}

// The order of the tests matters. Keypad digits with Num Lock off must be caught before
// specialKey, which would give them their digit codes: keypad 7 is Home (36) with it off and 103
// with it on. The position comes last, so a Latin layout keeps its own letters, while a Cyrillic
// letter on the key at US position A still gives 65.
uint32_t StageInput::keyCodeFor(int32_t sym, int scancode, uint16_t mod) {
    if (sym >= 'a' && sym <= 'z') return uint32_t(sym - 'a' + 'A');
    if (sym >= '0' && sym <= '9') return uint32_t(sym);
    if (!(mod & KMOD_NUM) && isKeypadDigitOrPoint(sym)) return keypadNavigation(sym);
    if (uint32_t k = specialKey(sym)) return k;
    if (uint32_t k = punctuationKey(sym)) return k;
    return keyAtPosition(scancode);
}

// Gives the character a key types on its own, or 0 when it types none or the keysym cannot tell.
uint32_t StageInput::charCodeFor(int32_t sym, uint16_t mod) {
    const bool shift = (mod & KMOD_SHIFT) != 0;
    // Shift and Caps Lock cancel each other: either one alone gives a capital, both together give
    // the small letter.
    if (sym >= 'a' && sym <= 'z') return uint32_t(shift != ((mod & KMOD_CAPS) != 0) ? sym - 'a' + 'A' : sym);
    switch (sym) {
        case SDLK_RETURN:
        case SDLK_RETURN2:
        case SDLK_KP_ENTER:
            return 13;
        case SDLK_BACKSPACE:
            return 8;
        case SDLK_TAB:
            return 9;
        case SDLK_ESCAPE:
            return 27;
        case SDLK_DELETE:
            return 127;
        case SDLK_SPACE:
            return 32;
        case SDLK_KP_MULTIPLY:
            return '*';
        case SDLK_KP_PLUS:
            return '+';
        case SDLK_KP_MINUS:
            return '-';
        case SDLK_KP_DIVIDE:
            return '/';
        default:
            break;
    }
    // With Num Lock off, the keypad digits and point act as navigation keys and type no character.
    if (mod & KMOD_NUM) {
        if (int d = keypadDigit(sym); d >= 0) return uint32_t('0' + d);
        if (sym == SDLK_KP_PERIOD) return '.';
    }
    // Other keys that type a character type the one on their face, unshifted; what shift makes
    // of it depends on the layout, which only the text input knows.
    if (!shift && sym > 32 && sym < 0x110000 && sym != 127) return uint32_t(sym);
    // Arrow, function and other named keys end here too: SDL sets a high bit in their keysyms,
    // which puts them beyond the Unicode limit tested above. Shift with 1 also gives 0, and its
    // character comes through SDL_TEXTINPUT.
    return 0;
}

// Each SDL mask covers the left and right key together, so either one sets the flag.
InputModifiers StageInput::modifiersFor(uint16_t mod) {
    InputModifiers m;
    m.ctrl = (mod & KMOD_CTRL) != 0;
    m.alt = (mod & KMOD_ALT) != 0;
    m.shift = (mod & KMOD_SHIFT) != 0;
    return m;
}

}  // namespace kalvo::platform
