#include "platform/host/StageWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/display/Clipboard.h"
#include "platform/display/TextField.h"
#include "platform/loop/EventLoop.h"
#include "platform/render/PngCodec.h"
#include "platform/render/Renderer.h"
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

}  // namespace

struct StageWindow::Impl {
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

    Impl(EventLoop& l, StagePtr s, StageWindowOptions o)
        : loop(l), stage(s), options(std::move(o)), input(std::move(s)) {}

    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;

    ~Impl() { closeWindow(); }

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

    void syncWindowSize() {
        int w = 0, h = 0, pw = 0, ph = 0;
        SDL_GetWindowSize(window, &w, &h);
        if (SDL_GetRendererOutputSize(sdlRenderer, &pw, &ph) != 0) {
            pw = w;
            ph = h;
        }
        input.setWindowSize(w, h, pw, ph);
    }

    void pumpEvents() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            // Keys pressed or released while another window had the focus did not reach us.
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                input.setModifiers(uint16_t(SDL_GetModState()));
            // Escape always leaves full screen, and goes no further: no content can keep the
            // user there.
            if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE &&
                stage->displayState() != StageDisplayState::Normal) {
                stage->setDisplayState(StageDisplayState::Normal);
                continue;
            }
            input.handle(e);
        }
        syncWindowSize();
    }

    void present() {
        int fw = 0, fh = 0;
        frameSize(stage->stageWidth(), stage->stageHeight(), fw, fh);
        const uint32_t bg = stage->color();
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
            renderer.renderStage(*stage, *frameBuffer);
            // Opaque premultiplied ARGB32 is plain ARGB8888 in native byte order.
            SDL_UpdateTexture(texture, nullptr, frameBuffer->data(), frameBuffer->stride());
            const StageViewport v = input.viewport();
            const double sx = v.width / stage->stageWidth();
            const double sy = v.height / stage->stageHeight();
            SDL_Rect dst{int(std::lround(v.x)), int(std::lround(v.y)), int(std::lround(fw * sx)),
                         int(std::lround(fh * sy))};
            SDL_RenderCopy(sdlRenderer, texture, nullptr, &dst);
        }
        SDL_RenderPresent(sdlRenderer);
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
    loop.setFrameRate(impl_->stage->frameRate());
    frameTicks_ = loop.onFrame([weak = std::weak_ptr<Impl>(impl_)] {
        if (auto impl = weak.lock()) impl->frame();
    });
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

void StageWindow::writeScreenshot(const std::string& path) {
    impl_->writeScreenshot(path);
}

bool StageWindow::displayAvailable(const char* display, const char* waylandDisplay, const char* videoDriver) {
    // A chosen driver (dummy, offscreen, kmsdrm) needs no display server.
    return isSet(videoDriver) || isSet(display) || isSet(waylandDisplay);
}

}  // namespace kalvo::platform
