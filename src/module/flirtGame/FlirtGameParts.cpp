/*
 * Builds the visual parts of the question game and runs their small animations. Clips are drawn in
 * code, frame by frame, and driven by the match overlay and the kiss through frame scripts. In the
 * answer grid a click leads to choose, which marks the answer, locks the group and sends an event;
 * the reveal starts after a delay and then steps itself on as each fade completes. Lock and reveal
 * counters last until reset, which has to come before the grid serves another question.
 */
#include "module/flirtGame/FlirtGameParts.h"

#include <algorithm>
#include <utility>

#include "domain/profile/BaseProfile.gen.h"
#include "module/flirtGame/FlirtGame.texts.h"
#include "platform/display/BitmapData.h"
#include "platform/display/MouseEvent.h"
#include "platform/events/Event.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/util/WeakSelf.h"
#include "runtime/events/KalvoVMEvent.h"
#include "uikit/view/images/Preloader.h"
#include "uikit/view/images/ProfileImage.h"

namespace kalvo::flirtGame {

namespace {

// A thermometer frame: the glass, and the column risen to share of the way up.
BitmapDataPtr thermoFrame(double share) {
    auto data = std::make_shared<BitmapData>(40, 120, true, 0x00000000);
    data->fillRect(Rectangle{12, 0, 16, 110}, 0xFFFFFFFF);
    data->fillRect(Rectangle{6, 96, 28, 24}, FlirtGameClip::THERMO_COLOR);
    // The column grows upward from a fixed foot at y 100, overlapping the bulb that starts at 96.
    // A share of 0.5 gives a height of 48 and a top at 52.
    const double column = std::clamp(share, 0.0, 1.0) * 96;
    data->fillRect(Rectangle{15, 100 - column, 10, column}, FlirtGameClip::THERMO_COLOR);
    return data;
}

// A kiss frame: two lips coming together.
BitmapDataPtr kissFrame(int frame, int frames) {
    auto data = std::make_shared<BitmapData>(120, 60, true, 0x00000000);
    // The 40.0 forces a floating-point division. At frame 18 of 36 the gap is 20 and each lip 35
    // wide; at the last frame they reach 45.
    const double gap = 40.0 * (frames - frame) / frames;
    data->fillRect(Rectangle{10 + gap / 2, 20, 45 - gap / 2, 20}, FlirtGameClip::KISS_COLOR);
    data->fillRect(Rectangle{65, 20, 45 - gap / 2, 20}, FlirtGameClip::KISS_COLOR);
    return data;
}

std::shared_ptr<FlirtGameClip> clipOf(const std::string& name, int frames,
                                      const std::function<BitmapDataPtr(int)>& picture) {
    auto clip = std::make_shared<FlirtGameClip>();
    clip->setName(Text(name));
    clip->setTotalFrames(frames);
    for (int frame = 1; frame <= frames; ++frame)
        clip->setFrameContent(frame, {std::make_shared<Bitmap>(picture(frame))});
    return clip;
}

}  // namespace

// --- clips

std::shared_ptr<FlirtGameClip> FlirtGameClip::make(const std::string& name) {
    if (name == "FlirtGameKissAnimation")
        return clipOf(name, KISS_FRAMES, [](int f) { return kissFrame(f, KISS_FRAMES); });
    for (int level = 1; level <= 4; ++level) {
        if (name != "Thermo" + std::to_string(level)) continue;
        const int frames = level == 4 ? THERMO4_FRAMES : THERMO_FRAMES;
        // Level 2 ends half full, and its frame 20 of 40 gives 2 / 4.0 * 20 / 40 = 0.25. An
        // integer 4 would give 0 for levels 1 to 3.
        return clipOf(name, frames, [level, frames](int f) { return thermoFrame(level / 4.0 * f / frames); });
    }
    return nullptr;
}

// --- an answer button

FlirtGameQuestion::FlirtGameQuestion() {
    setStyleName(Text("rb"));
    setToggle(true);
    setWidth(WIDTH);
    setHeight(HEIGHT);
    setUseHandCursor(true);
    setButtonMode(true);
}

// --- the answers and the reveal

QuestionCanvas::QuestionCanvas() {
    setWidth(COLUMN_STEP + FlirtGameQuestion::WIDTH);
    setHeight(ROW_STEP + FlirtGameQuestion::HEIGHT);
    // Made here and not in createChildren, so that setCurrentQuestion, choose and reset work
    // before the canvas has its children. Answers count from 1, array slots from 0.
    for (int32_t a = 1; a <= 4; ++a) {
        auto button = std::make_shared<FlirtGameQuestion>();
        button->setName(Text("answer" + std::to_string(a)));
        button->value = a;
        buttons_[static_cast<std::size_t>(a - 1)] = button;
        auto text = std::make_shared<platform::Label>();
        text->setName(Text("answertext" + std::to_string(a)));
        text->setWidth(160);
        text->setMouseEnabled(false);
        texts_[static_cast<std::size_t>(a - 1)] = text;
    }
    glow_ = std::make_shared<Bitmap>(
        std::make_shared<BitmapData>(int(FlirtGameQuestion::WIDTH), int(FlirtGameQuestion::HEIGHT), true, 0x99FFE14D));
    glow_->setName(Text("glowCanvas"));
    glow_->setVisible(false);
}

QuestionCanvas::~QuestionCanvas() = default;

void QuestionCanvas::createChildren() {
    platform::Canvas::createChildren();
    for (int32_t a = 1; a <= 4; ++a) {
        // Answer 3 gives column 0, row 1, so (0, 72); answer 4 gives (240, 72). moveGlowTo uses
        // the same formula, so both must change together.
        const double x = ((a - 1) % 2) * COLUMN_STEP, y = ((a - 1) / 2) * ROW_STEP;
        auto& button = buttons_[static_cast<std::size_t>(a - 1)];
        button->move(x, y);
        addChild(button);
        // The handler holds a raw this, so the subscriptions are kept in clicks_ for dispose to
        // end.
        clicks_.push_back(
            button->addEventListener(Text(platform::MouseEvent::CLICK), [this, a](platform::Event&) { choose(a); }));
        // The number badge over the button's left end; clicks go through to the button.
        auto badge = std::make_shared<platform::Label>();
        badge->setName(Text("badge" + std::to_string(a)));
        badge->setText(Text(std::to_string(a)));
        badge->setStyle(Text("fontSize"), Value(16));
        badge->setStyle(Text("textAlign"), Value(Text("center")));
        badge->move(x, y + 20);
        badge->setWidth(62);
        badge->setMouseEnabled(false);
        addChild(badge);
        auto& text = texts_[static_cast<std::size_t>(a - 1)];
        text->move(x + 66, y + 20);
        addChild(text);
    }
    addChild(glow_);
}

// Null is stored as the empty text. For question "7" the keys run from answer_7_1 to answer_7_4,
// and a lookup that returns null empties its label instead of leaving the previous answer there.
void QuestionCanvas::setCurrentQuestion(const Text& n) {
    currentQuestion_ = n.isNull() ? Text("") : n;
    auto& resources = texts::resources();
    for (int32_t a = 1; a <= 4; ++a) {
        const Text key("answer_" + currentQuestion_.str() + "_" + std::to_string(a));
        const Text text =
            currentQuestion_.empty() ? Text("") : resources.getString(Text(texts::flirtGame::BUNDLE), key);
        texts_[static_cast<std::size_t>(a - 1)]->setText(text.isNull() ? Text("") : text);
    }
}

const std::shared_ptr<FlirtGameQuestion>& QuestionCanvas::button(int32_t answer) const {
    return buttons_[static_cast<std::size_t>(std::clamp(answer, 1, 4) - 1)];
}

const std::shared_ptr<platform::Label>& QuestionCanvas::answerText(int32_t answer) const {
    return texts_[static_cast<std::size_t>(std::clamp(answer, 1, 4) - 1)];
}

int32_t QuestionCanvas::selection() const {
    for (const auto& b : buttons_)
        if (b->selected()) return b->value;
    return 0;
}

void QuestionCanvas::setGroupEnabled(bool v) {
    groupEnabled_ = v;
    for (const auto& b : buttons_) b->setEnabled(v);
}

// The first valid answer locks the group until reset; the flag also stops direct calls that bypass
// the buttons. Selection and lock are set before the event goes out, so a listener already reads
// the new selection.
void QuestionCanvas::choose(int32_t answer) {
    if (!groupEnabled_ || answer < 1 || answer > 4) return;
    for (const auto& b : buttons_) b->setSelected(b->value == answer);
    setGroupEnabled(false);
    dispatchEvent(std::make_shared<KalvoVMDataEvent>(Text(ANSWER_CHOOSEN), Value(answer), true, true));
}

// The answer is stored now because the steps that need it run after the delay. The counters are
// not cleared here: without reset, a second start after a finished reveal ends without an event.
void QuestionCanvas::startFakeAnimation(int32_t opponentMove) {
    lastOpponentMove_ = opponentMove;
    revealDelay_ =
        platform::EventLoop::current().setTimeout(REVEAL_DELAY_MS, weakly(this, &QuestionCanvas::doFakeAnimation));
}

void QuestionCanvas::moveGlowTo(int32_t answer) {
    if (answer >= 1 && answer <= 4) {
        glow_->setX(((answer - 1) % 2) * COLUMN_STEP);
        glow_->setY(((answer - 1) / 2) * ROW_STEP);
        highlighted_ = answer;
    }
    dispatchEvent(std::make_shared<platform::Event>(Text(PLAY_ANI_SOUND)));
}

// Entered first from the timer, then from each fade's completion. The first 12 calls light cells 1
// to 4 three times over, in 12 * 0.15 = 1.8 seconds; the 13th goes to the other player's answer.
void QuestionCanvas::doFakeAnimation() {
    revealDelay_.reset();
    glow_->setVisible(true);
    const auto weak = std::weak_ptr(std::static_pointer_cast<QuestionCanvas>(shared_from_this()));
    if (effectsPlayed_ < STEPS) {
        moveGlowTo(effectsPlayed_ % 4 + 1);
        ++effectsPlayed_;
        // The fade played backwards: from lit to dark, then the next step.
        glow_->setAlpha(1);
        glowEffect_ = platform::Tweens::current().to(glow_, FADE_SECONDS, {{Text("alpha"), 0}},
                                                     {.onComplete = weakly(weak, &QuestionCanvas::doFakeAnimation)});
        return;
    }
    if (atFinalDestination_) return;
    atFinalDestination_ = true;
    moveGlowTo(lastOpponentMove_);
    glow_->setAlpha(0);
    // This fade has no follow-up, so the highlight stays until reset. The finished event below is
    // sent as the fade starts, not when it ends.
    glowEffect_ = platform::Tweens::current().to(glow_, FADE_SECONDS, {{Text("alpha"), 1}});
    dispatchEvent(std::make_shared<platform::Event>(Text(FAKE_ANIMATION_FINISHED), true, true));
}

void QuestionCanvas::reset() {
    atFinalDestination_ = false;
    lastOpponentMove_ = -1;
    effectsPlayed_ = 0;
    highlighted_ = 0;
    revealDelay_.reset();
    // Without the kill a running fade would complete and start the next step on the cleared
    // counters. Before the first reveal there is no fade, hence the check.
    if (glowEffect_) glowEffect_->kill();
    for (const auto& b : buttons_) b->setSelected(false);
    setGroupEnabled(true);
    glow_->setVisible(false);
}

void QuestionCanvas::dispose() {
    revealDelay_.reset();
    if (glowEffect_) glowEffect_->kill();
    clicks_.clear();
}

// --- a player's picture

PlayerImage::PlayerImage() {
    frame_ = std::make_shared<Bitmap>(std::make_shared<BitmapData>(78, 52, true, 0xFFF7B6C9));
    frame_->setName(Text("backgroundResource"));
    image_ = std::make_shared<ProfileImage>();
    image_->setName(Text("profileImage"));
    image_->setWidth(SIZE);
    image_->setHeight(SIZE);
    image_->setY(1);
    image_->setX(imageOffset_);
}

void PlayerImage::createChildren() {
    platform::Canvas::createChildren();
    addChild(frame_);
    addChild(image_);
}

void PlayerImage::setImageOffset(double v) {
    imageOffset_ = v;
    image_->setX(v);
}

void PlayerImage::setProfileId(uint32_t id) {
    if (id == profileId_) return;
    profileId_ = id;
    if (id == 0) return;
    // The picture comes from the profile record: the id is enough to build it.
    auto record = std::make_shared<BaseProfileInfo>();
    record->setProfileId(id);
    image_->setProfileInfo(record);
}

// --- the match overlay

GameMatchOverlay::GameMatchOverlay() {
    setName(Text("gameMatchOverlay"));
    setWidth(460);
    setStyle(Text("minHeight"), Value(180));
    setStyle(Text("horizontalCenter"), Value(0));
    headline_ = std::make_shared<platform::Label>();
    headline_->setName(Text("headline"));
    headline_->setStyleName(Text("yellowFont16Bold"));
    text_ = std::make_shared<platform::Label>();
    text_->setName(Text("matchText"));
    text_->setWidth(225);
    thermoBox_ = std::make_shared<platform::Sprite>();
    thermoBox_->setName(Text("thermometer"));
    ownImage_ = std::make_shared<PlayerImage>();
    ownImage_->setName(Text("ownImage"));
    ownImage_->setImageOffset(8);
    opponentImage_ = std::make_shared<PlayerImage>();
    opponentImage_->setName(Text("opponentImage"));
    // In the 78 wide frame, 22 + 48 leaves 8 at the right, mirroring the 8 at the left of the
    // player's own picture.
    opponentImage_->setImageOffset(22);
}

void GameMatchOverlay::createChildren() {
    platform::Canvas::createChildren();
    headline_->move(0, 0);
    addChild(headline_);
    text_->move(0, 30);
    addChild(text_);
    thermoBox_->setX(250);
    thermoBox_->setY(20);
    addChild(thermoBox_);
    ownImage_->move(300, 40);
    addChild(ownImage_);
    opponentImage_->move(380, 40);
    addChild(opponentImage_);
    // setGameResult may have run before the box had a parent, in which case its clip is still
    // waiting to be shown.
    showThermometer();
}

// gameResult_ holds the thermometer's level, not the matches: 2 matches give 3 and Thermo3, while
// 3 and 4 both give Thermo4. The clamp keeps the name among those that make knows.
void GameMatchOverlay::setGameResult(double matches) {
    gameResult_ = matches < 4 ? matches + 1 : matches;
    headline_->setText(texts::flirtGame::matchHeadline);
    text_->setText(texts::flirtGame::matchText(Value(matches)));
    resultImage_ = FlirtGameClip::make("Thermo" + std::to_string(static_cast<int>(std::clamp(gameResult_, 1.0, 4.0))));
    showThermometer();
}

// Needs both a clip and a box with a parent, which can arrive in either order; whichever comes
// second makes the thermometer show.
void GameMatchOverlay::showThermometer() {
    if (!resultImage_ || !thermoBox_->parent()) return;
    thermoBox_->removeChildren();
    auto clip = resultImage_;
    // Thermo4 repeats its end from frame 75; the others stop at their last frame.
    const bool repeats = clip->name().view() == "Thermo4";
    // Frame scripts count from 0 and gotoAndPlay from 1, so index 95 is frame 96. Thermo4 then
    // repeats frames 75 to 96.
    clip->addFrameScript(clip->totalFrames() - 1, [repeats](MovieClip& c) {
        if (repeats)
            c.gotoAndPlay(FlirtGameClip::THERMO4_LOOP);
        else
            c.stop();
    });
    thermoBox_->addChild(clip);
    if (isKissing_)
        clip->gotoAndStop(1);
    else
        clip->gotoAndPlay(1);
}

// The flag is kept even without a clip, for showThermometer to read later. The early return
// matters, as a repeated false would restart a thermometer already rising.
void GameMatchOverlay::setIsKissing(bool v) {
    if (v == isKissing_) return;
    isKissing_ = v;
    if (!resultImage_) return;
    if (v)
        resultImage_->gotoAndStop(1);
    else
        resultImage_->gotoAndPlay(1);
}

// --- the kiss

KissAnimation::KissAnimation() {
    setName(Text("kissAnimation"));
    clip_ = FlirtGameClip::make("FlirtGameKissAnimation");
}

void KissAnimation::createChildren() {
    platform::UIComponent::createChildren();
    // The clip is a child of this component, so the callback is bound weakly; a strong one would
    // make the two keep each other alive.
    clip_->addFrameScript(clip_->totalFrames() - 1,
                          [finished = platform::weakly(this, &KissAnimation::finished)](MovieClip& c) mutable {
                              c.stop();
                              finished();
                          });
    addChild(clip_);
    clip_->gotoAndPlay(1);
}

// The event goes out while the kiss still has its parent. A listener may have removed it already,
// hence the check. Nothing touches the object after removeChild, which may release it.
void KissAnimation::finished() {
    dispatchEvent(std::make_shared<platform::Event>(Text(KISS_FINISHED)));
    if (auto parent = this->parent()) parent->removeChild(this);
}

// --- waiting for the other player

WaitForOpponentPreLoader::WaitForOpponentPreLoader() {
    setName(Text("waitForOpponent"));
    ticks_ = std::make_shared<Preloader>();
    ticks_->setStyle(Text("color"), Value(static_cast<double>(0xFFE14D)));
    label_ = std::make_shared<platform::Label>();
    label_->setName(Text("waitLabel"));
    label_->setStyle(Text("color"), Value(static_cast<double>(0xFFE14D)));
    label_->setStyle(Text("fontSize"), Value(18));
}

void WaitForOpponentPreLoader::createChildren() {
    platform::Canvas::createChildren();
    ticks_->setStyle(Text("verticalCenter"), Value(0));
    addChild(ticks_);
    label_->setStyle(Text("verticalCenter"), Value(0));
    // Leaves 30 pixels at the left for the ticks.
    label_->setStyle(Text("left"), Value(30));
    label_->setText(texts::flirtGame::waitForOpponent);
    addChild(label_);
}

}  // namespace kalvo::flirtGame
