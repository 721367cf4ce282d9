#include "platform/host/StageWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/display/Clipboard.h"
#include "platform/display/TextField.h"
#include "platform/loop/EventLoop.h"
#include "platform/render/PngCodec.h"
#include "platform/render/Renderer.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Error.h"

namespace kalvo::platform {

namespace {

bool isSet(const char* v) {
    return v && *v;
}

// The largest part of a stage, from its top left, that one bitmap can hold.
void frameSize(int stageWidth, int stageHeight, int& width, int& height) {
    width = std::min(stageWidth, BitmapData::kMaxSide);
    height = std::min(stageHeight, BitmapData::kMaxSide);
    if (width > 0 && height > 0) height = int(std::min<int64_t>(height, (BitmapData::kMaxPixels - 1) / width));
}

// The system clipboard, while the window is open.
class SdlClipboard : public Clipboard {
public:
    Text text() override {
        char* t = SDL_GetClipboardText();
        Text out(std::string_view(t ? t : ""));
        SDL_free(t);
        return out;
    }
    void setText(const Text& t) override { SDL_SetClipboardText(t.isNull() ? "" : t.str().c_str()); }
};

// The window an event is addressed to; 0 for events of no window (quit, devices).
uint32_t eventWindowId(const SDL_Event& e) {
    switch (e.type) {
        case SDL_WINDOWEVENT:
            return e.window.windowID;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            return e.key.windowID;
        case SDL_TEXTINPUT:
            return e.text.windowID;
        case SDL_TEXTEDITING:
            return e.edit.windowID;
        case SDL_TEXTEDITING_EXT:
            return e.editExt.windowID;
        case SDL_MOUSEMOTION:
            return e.motion.windowID;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            return e.button.windowID;
        case SDL_MOUSEWHEEL:
            return e.wheel.windowID;
        default:
            return 0;
    }
}

void syncSize(SDL_Window* window, SDL_Renderer* sdlRenderer, StageInput& input) {
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &w, &h);
    if (SDL_GetRendererOutputSize(sdlRenderer, &pw, &ph) != 0) {
        pw = w;
        ph = h;
    }
    input.setWindowSize(w, h, pw, ph);
}

// Draws the stage into its window's texture (made anew when the stage's size changes) and
// shows it.
void presentStage(Stage& stage, const StageInput& input, Renderer& renderer, SDL_Renderer* sdlRenderer,
                  SDL_Texture*& texture, std::shared_ptr<BitmapData>& frameBuffer) {
    int fw = 0, fh = 0;
    frameSize(stage.stageWidth(), stage.stageHeight(), fw, fh);
    const uint32_t bg = stage.color();
    SDL_SetRenderDrawColor(sdlRenderer, Uint8(bg >> 16), Uint8(bg >> 8), Uint8(bg), 255);
    SDL_RenderClear(sdlRenderer);
    if (fw > 0 && fh > 0) {
        if (!frameBuffer || frameBuffer->width() != fw || frameBuffer->height() != fh) {
            frameBuffer = std::make_shared<BitmapData>(fw, fh, false);
            if (texture) SDL_DestroyTexture(texture);
            texture = SDL_CreateTexture(sdlRenderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, fw, fh);
            if (!texture) throw Error(std::string("cannot make the stage's texture: ") + SDL_GetError());
            SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        }
        renderer.renderStage(stage, *frameBuffer);
        // Opaque premultiplied ARGB32 is plain ARGB8888 in native byte order.
        SDL_UpdateTexture(texture, nullptr, frameBuffer->data(), frameBuffer->stride());
        const StageViewport v = input.viewport();
        const double sx = v.width / stage.stageWidth();
        const double sy = v.height / stage.stageHeight();
        SDL_Rect dst{int(std::lround(v.x)), int(std::lround(v.y)), int(std::lround(fw * sx)),
                     int(std::lround(fh * sy))};
        SDL_RenderCopy(sdlRenderer, texture, nullptr, &dst);
    }
    SDL_RenderPresent(sdlRenderer);
}

// A further stage and, beside a real main window, its own SDL window.
struct NativeStage {
    StagePtr stage;
    StageInput input;
    std::function<void()> onCloseRequest;
    uint32_t id = 0;
    SDL_Window* window = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::shared_ptr<BitmapData> frameBuffer;

    explicit NativeStage(StagePtr s) : stage(s), input(std::move(s)) {}
    NativeStage(const NativeStage&) = delete;
    NativeStage& operator=(const NativeStage&) = delete;
    ~NativeStage() {
        if (texture) SDL_DestroyTexture(texture);
        if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
        if (window) SDL_DestroyWindow(window);
    }
};

// Ids of off-screen stages, far from the small ids SDL gives its windows.
constexpr uint32_t kFirstOffScreenId = 0x40000000u;

}  // namespace

struct StageWindow::Impl : NativeWindows {
    EventLoop& loop;
    StagePtr stage;
    StageWindowOptions options;
    StageInput input;
    Renderer renderer;
    std::string headlessReason;
    bool videoStarted = false;
    SDL_Window* window = nullptr;
    SDL_Renderer* sdlRenderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::shared_ptr<BitmapData> frameBuffer;
    SDL_Rect textInputRect{0, 0, 0, 0};
    SdlClipboard clipboard;
    Runtime* clipboardRuntime = nullptr;
    bool pointerHidden = false;
    std::size_t pointerShape = 0;  // PointerShape::Arrow: the window's default
    SDL_Cursor* cursors[3] = {nullptr, nullptr, nullptr};
    bool fullScreen = false;  // what the window shows
    uint64_t frames = 0;
    std::vector<std::unique_ptr<NativeStage>> natives;
    uint32_t nextOffScreenId = kFirstOffScreenId;
    Runtime* nativeRuntime = nullptr;

    Impl(EventLoop& l, StagePtr s, StageWindowOptions o)
        : loop(l), stage(s), options(std::move(o)), input(std::move(s)) {}

    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    ~Impl() override {
        if (nativeRuntime && Runtime::currentOrNull() == nativeRuntime) nativeRuntime->release<NativeWindows>(this);
        closeWindow();
    }

    // Modules open their further windows through the runtime, unless another host answers there.
    void offerNativeWindows() {
        if (Runtime* rt = Runtime::currentOrNull(); rt && !rt->instance<NativeWindows>()) {
            rt->claim<NativeWindows>(this, "");
            nativeRuntime = rt;
        }
    }

    NativeStage* nativeOf(const Stage& s) const {
        for (const auto& n : natives)
            if (n->stage.get() == &s) return n.get();
        return nullptr;
    }
    NativeStage* nativeWithId(uint32_t id) const {
        if (id == 0) return nullptr;
        for (const auto& n : natives)
            if (n->id == id) return n.get();
        return nullptr;
    }

    void open(StagePtr s, const std::string& title, std::function<void()> onCloseRequest) override {
        if (!s || nativeOf(*s)) return;
        auto native = std::make_unique<NativeStage>(s);
        native->onCloseRequest = std::move(onCloseRequest);
        if (window) {
            native->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                              std::max(1, s->stageWidth()), std::max(1, s->stageHeight()),
                                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
            if (native->window) native->sdlRenderer = SDL_CreateRenderer(native->window, -1, 0);
            if (native->sdlRenderer) {
                native->id = SDL_GetWindowID(native->window);
                syncSize(native->window, native->sdlRenderer, native->input);
            } else if (native->window) {
                // No window after all: the stage runs off screen.
                SDL_DestroyWindow(native->window);
                native->window = nullptr;
            }
        }
        if (!native->window) native->id = nextOffScreenId++;
        natives.push_back(std::move(native));
    }

    void close(const Stage& s) override {
        auto it = std::find_if(natives.begin(), natives.end(), [&](const auto& n) { return n->stage.get() == &s; });
        if (it == natives.end()) return;
        // Out of the list first: its stage may go with it, and the close may come from its own handler.
        std::unique_ptr<NativeStage> gone = std::move(*it);
        natives.erase(it);
    }

    bool isOpen(const Stage& s) const override { return nativeOf(s) != nullptr; }
    uint32_t windowId(const Stage& s) const override {
        if (const NativeStage* n = nativeOf(s)) return n->id;
        return window ? SDL_GetWindowID(window) : 0;
    }

    // Each event goes to the window it is addressed to; the main window takes the rest.
    void handleEvent(const SDL_Event& e) {
        if (NativeStage* native = nativeWithId(eventWindowId(e))) {
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) {
                // A further window asks its owner; closing it does not end the client.
                if (auto ask = native->onCloseRequest) ask();
                return;
            }
            native->input.handle(e);
            return;
        }
        // Keys pressed or released while another window had the focus did not reach us.
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
            input.setModifiers(uint16_t(SDL_GetModState()));
        // Escape always leaves full screen, and goes no further: no content can keep the
        // user there.
        if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE &&
            stage->displayState() != StageDisplayState::Normal) {
            stage->setDisplayState(StageDisplayState::Normal);
            return;
        }
        input.handle(e);
    }

    void open() {
        if (options.headless) {
            headlessReason = "headless requested";
            return;
        }
        if (!displayAvailable(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"), std::getenv("SDL_VIDEODRIVER"))) {
            headlessReason = "no display";
            return;
        }
        // Long compositions arrive whole rather than cut to a fixed buffer.
        SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
        // The field draws the composition; the list of candidates is the input method's own.
        SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            headlessReason = std::string("no video: ") + SDL_GetError();
            return;
        }
        videoStarted = true;
        window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(1, stage->stageWidth()), std::max(1, stage->stageHeight()),
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (window) sdlRenderer = SDL_CreateRenderer(window, -1, 0);
        if (!sdlRenderer) {
            headlessReason = std::string("no window: ") + SDL_GetError();
            closeWindow();
            return;
        }
        SDL_StartTextInput();
        syncWindowSize();
        // Text fields copy to and paste from the system's clipboard, unless one is there already.
        if (Runtime* rt = Runtime::currentOrNull(); rt && !rt->instance<Clipboard>()) {
            rt->claim<Clipboard>(&clipboard, "");
            clipboardRuntime = rt;
        }
    }

    void closeWindow() {
        // Released only while its runtime is still the current one (a runtime that ended first
        // took its slots with it).
        if (clipboardRuntime && Runtime::currentOrNull() == clipboardRuntime)
            clipboardRuntime->release<Clipboard>(&clipboard);
        clipboardRuntime = nullptr;
        if (texture) SDL_DestroyTexture(texture);
        if (sdlRenderer) SDL_DestroyRenderer(sdlRenderer);
        for (SDL_Cursor*& c : cursors) {
            if (c) SDL_FreeCursor(c);
            c = nullptr;
        }
        // The further windows go before the video they live on.
        natives.clear();
        if (window) {
            SDL_StopTextInput();
            SDL_DestroyWindow(window);
        }
        texture = nullptr;
        sdlRenderer = nullptr;
        window = nullptr;
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted = false;
    }

    void syncWindowSize() { syncSize(window, sdlRenderer, input); }

    // SDL has one queue for all windows of the process.
    void pumpEvents() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handleEvent(e);
        syncWindowSize();
        for (const auto& n : natives)
            if (n->window) syncSize(n->window, n->sdlRenderer, n->input);
    }

    void present() { presentStage(*stage, input, renderer, sdlRenderer, texture, frameBuffer); }

    // The further stages run their frames with the main one; a frame may close one of them.
    void nativeFrames() {
        std::vector<StagePtr> stages;
        for (const auto& n : natives) stages.push_back(n->stage);
        for (const auto& s : stages)
            if (nativeOf(*s)) s->tick();
        if (!window) return;
        for (const auto& s : stages)
            if (NativeStage* n = nativeOf(*s); n && n->window)
                presentStage(*n->stage, n->input, renderer, n->sdlRenderer, n->texture, n->frameBuffer);
    }

    // Tells the input method where the caret of the focused input field is, so its candidate
    // list opens next to it.
    void placeTextInput() {
        const std::optional<Rectangle> caret = stage->compositionRect();
        if (!caret) return;
        const Rectangle r = input.toWindow(*caret);
        SDL_Rect rect{int(std::floor(r.x)), int(std::floor(r.y)), int(std::ceil(r.width)), int(std::ceil(r.height))};
        if (rect.x == textInputRect.x && rect.y == textInputRect.y && rect.w == textInputRect.w &&
            rect.h == textInputRect.h)
            return;
        textInputRect = rect;
        SDL_SetTextInputRect(&rect);
    }

    // The system pointer hides while a cursor picture stands for it, and takes the look of
    // what it is over.
    void showPointer() {
        if (stage->pointerHidden() != pointerHidden) {
            pointerHidden = stage->pointerHidden();
            SDL_ShowCursor(pointerHidden ? SDL_DISABLE : SDL_ENABLE);
        }
        const auto shape = std::size_t(stage->pointerShape());
        if (shape == pointerShape) return;
        pointerShape = shape;
        if (!cursors[shape]) {
            static constexpr SDL_SystemCursor kSystem[] = {SDL_SYSTEM_CURSOR_ARROW, SDL_SYSTEM_CURSOR_HAND,
                                                           SDL_SYSTEM_CURSOR_IBEAM};
            cursors[shape] = SDL_CreateSystemCursor(kSystem[shape]);  // null where the system has none
        }
        SDL_SetCursor(cursors[shape] ? cursors[shape] : SDL_GetDefaultCursor());
    }

    // The window covers the screen while the stage is in a full-screen state. A window that
    // cannot go full screen puts the stage back, so the client knows it stayed windowed.
    void followDisplayState() {
        const bool wanted = stage->displayState() != StageDisplayState::Normal;
        if (wanted == fullScreen) return;
        if (SDL_SetWindowFullscreen(window, wanted ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0) {
            fullScreen = wanted;
            syncWindowSize();
        } else if (wanted) {
            stage->setDisplayState(StageDisplayState::Normal);
        }
    }

    void frame() {
        if (window) pumpEvents();
        stage->tick();
        if (window) {
            followDisplayState();
            present();
            placeTextInput();
            showPointer();
        }
        nativeFrames();
        if (loop.frameRate() != stage->frameRate()) loop.setFrameRate(stage->frameRate());
        ++frames;
        const uint64_t last = std::max<uint64_t>(options.frames, options.screenshotPath.empty() ? 0 : 1);
        if (last && frames == last) {
            loop.stop();
            if (!options.screenshotPath.empty()) writeScreenshot(options.screenshotPath);
        }
        if (input.quitRequested()) loop.stop();
    }

    void writeScreenshot(const std::string& path) {
        int fw = 0, fh = 0;
        frameSize(stage->stageWidth(), stage->stageHeight(), fw, fh);
        if (fw <= 0 || fh <= 0) throw Error("cannot take a screenshot of an empty stage");
        BitmapData shot(fw, fh, false);
        renderer.renderStage(*stage, shot);
        PngCodec::writeFile(shot, path);
    }
};

StageWindow::StageWindow(EventLoop& loop, StagePtr stage, StageWindowOptions options)
    : impl_(std::make_shared<Impl>(loop, std::move(stage), std::move(options))) {
    impl_->open();
    impl_->offerNativeWindows();
    loop.setFrameRate(impl_->stage->frameRate());
    frameTicks_ = loop.onFrame(weakly(std::weak_ptr<Impl>(impl_), [](Impl* impl) { impl->frame(); }));
}

StageWindow::~StageWindow() = default;

bool StageWindow::headless() const {
    return impl_->window == nullptr;
}

const std::string& StageWindow::headlessReason() const {
    return impl_->headlessReason;
}

Stage& StageWindow::stage() const {
    return *impl_->stage;
}

StageInput& StageWindow::input() {
    return impl_->input;
}

uint64_t StageWindow::frameCount() const {
    return impl_->frames;
}

SDL_Window* StageWindow::sdlWindow() const {
    return impl_->window;
}

const BitmapData* StageWindow::lastFrame() const {
    return impl_->frameBuffer.get();
}

void StageWindow::frame() {
    impl_->frame();
}

void StageWindow::handleEvent(const SDL_Event& event) {
    impl_->handleEvent(event);
}

NativeWindows& StageWindow::nativeWindows() {
    return *impl_;
}

void StageWindow::writeScreenshot(const std::string& path) {
    impl_->writeScreenshot(path);
}

bool StageWindow::displayAvailable(const char* display, const char* waylandDisplay, const char* videoDriver) {
    // A chosen driver (dummy, offscreen, kmsdrm) needs no display server.
    return isSet(videoDriver) || isSet(display) || isSet(waylandDisplay);
}

}  // namespace kalvo::platform
