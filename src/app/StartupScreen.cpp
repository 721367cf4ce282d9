/*
 * Shows a gradient and a progress bar during preloading, then swaps them for a PlaceholderScene
 * when "complete" arrives. The constructor puts the root on the stage and initializes the base
 * class; create() adds the listeners afterwards, because they need a weak pointer to the finished
 * object.
 */
#include "app/StartupScreen.h"

#include "platform/util/WeakSelf.h"

namespace kalvo::app {

StartupScreen::StartupScreen(EventLoop& loop, const StagePtr& stage, std::string locale)
    : KalvoPreloader(loop,
                     [this]() -> std::shared_ptr<IPreloaderBar> {
                         // Uses members that are constructed after the base class, so this
                         // callback may run only once the initializer list is done.
                         bar_ = PreloaderProgressBar::create();
                         bar_->setLocaleParameter(locale_);
                         root_->addChild(bar_);
                         return bar_;
                     }),
      stage_(stage),
      locale_(std::move(locale)),
      root_(std::make_shared<Sprite>()),
      background_(std::make_shared<Shape>()) {
    root_->setName("preloader");
    root_->addChild(background_);
    stage->addChildAt(root_, 0);
    initialize(stage->stageWidth(), stage->stageHeight());
}

std::shared_ptr<StartupScreen> StartupScreen::create(EventLoop& loop, const StagePtr& stage, std::string locale) {
    auto screen = std::shared_ptr<StartupScreen>(new StartupScreen(loop, stage, std::move(locale)));
    // The screen owns both subscriptions, so a strong pointer in their handlers would keep it
    // alive through itself.
    std::weak_ptr<StartupScreen> weak = screen;
    screen->resized_ = stage->addEventListener(Event::RESIZE, weakly(weak, [](StartupScreen* self, Event&) {
                                                   if (auto s = self->stage_.lock())
                                                       self->stageResized(s->stageWidth(), s->stageHeight());
                                               }));
    screen->complete_ = screen->addEventListener(Text("complete"), weakly(weak, &StartupScreen::showScene));
    return screen;
}

StartupScreen::~StartupScreen() {
    if (auto stage = stage_.lock(); stage && root_->parent().get() == stage.get()) stage->removeChild(root_);
}

void StartupScreen::drawBackground() {
    Graphics& g = background_->graphics();
    g.clear();
    Matrix box;
    // The quarter turn makes the colours run downwards, kTop at ratio 0 and kBottom at 255.
    box.createGradientBox(stageWidth(), stageHeight(), M_PI / 2);
    g.beginGradientFill(GradientType::Linear, {kTop, kBottom}, {1, 1}, {0, 255}, box);
    g.drawRect(0, 0, stageWidth(), stageHeight());
    g.endFill();
}

void StartupScreen::failed() {
    if (bar_) bar_->setBarVisible(false);
}

void StartupScreen::showScene() {
    auto stage = stage_.lock();
    // An existing scene makes a repeated "complete" do nothing. The status is read here once, so a
    // later setStatus does not change the panel.
    if (!stage || scene_) return;
    if (root_->parent().get() == stage.get()) stage->removeChild(root_);
    scene_ = std::make_unique<PlaceholderScene>(stage, status_);
}

}  // namespace kalvo::app
