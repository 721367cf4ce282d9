/*
 * Builds the match scene once and then keeps it in step with two inputs: property changes of the
 * proxy, and direct calls that play clips or show texts. Scores, time and the opponent's name are
 * written to the children at once, while a role change only raises a flag that commitProperties()
 * later turns into buttons and an instruction. The shot and goal clips report their last frame as
 * an event, so the caller can chain the next step. After setFinishedState() a role change no
 * longer alters the scene.
 */
#include "module/penaltyGame/PenaltyGameUI.h"

#include <functional>
#include <string>
#include <utility>

#include "framework/games/view/GameWindowParts.h"
#include "module/penaltyGame/PenaltyGame.texts.h"
#include "module/penaltyGame/PenaltyGameClips.h"
#include "module/penaltyGame/PenaltyGameParts.h"
#include "module/penaltyGame/PenaltyGameProxy.h"
#include "platform/events/PropertyChangeEvent.h"
#include "platform/util/WeakSelf.h"
#include "uikit/view/controls/CanvasSurroundedByAdverts.h"

namespace kalvo::penaltyGame {

namespace {

constexpr double kRowTop = 200;

// Runs `then` once, when the clip reaches its last frame.
void atLastFrame(MovieClip& clip, std::function<void(MovieClip&)> then) {
    // The flag is shared because a std::function can be copied: every copy must know that the clip
    // has already ended.
    auto done = std::make_shared<bool>(false);
    // Frame scripts are counted from zero, unlike the frames of gotoAndPlay(): a clip of 20 frames
    // gets its script at 19.
    clip.addFrameScript(clip.totalFrames() - 1, [done, then = std::move(then)](MovieClip& c) {
        if (std::exchange(*done, true)) return;
        then(c);
    });
}

}  // namespace

PenaltyGameUI::PenaltyGameUI() {
    setUpGameWindow(*this, "PenaltyGameWindow", WIDTH, HEIGHT);
    setTitle(texts::penaltyGame::windowTitle);
    setWindowTitleIcon(Value(std::static_pointer_cast<Object>(penaltyPicture("HeaderKickerMatch"))));
}

PenaltyGameUI::~PenaltyGameUI() = default;

void PenaltyGameUI::createChildren() {
    KalvoWindow::createChildren();
    container_ = addGameContainer(*this, false);
    if (const auto& banner = container_->banner()) {
        banner->setWidth(470);
        banner->setHeight(60);
        banner->setRefreshInterval(1);
        banner->setToolboxUrl(texts::penaltyGame::adUrl());
    }

    // The scene: background, lights, the goal counts and the idle keeper; shots and the goal
    // message go on top while they play.
    pictureLayer_ = std::make_shared<platform::Sprite>();
    pictureLayer_->setName(Text("pictureLayer"));
    container_->addChild(pictureLayer_);
    auto background = penaltyPicture("PenaltyGameBackgroundImage");
    background->setName(Text("PenaltyGameBackgroundImage"));
    pictureLayer_->addChild(background);
    lights_ = lightsClip();
    lights_->setName(Text("PenaltyGameBackgroundAnimation"));
    pictureLayer_->addChild(lights_);
    ownScore_ = scoreClip(0xFF3A7BD5);
    ownScore_->setName(Text("PenaltyGameOwnScore"));
    ownScore_->setX(10);
    ownScore_->setY(50);
    pictureLayer_->addChild(ownScore_);
    opponentScore_ = scoreClip(0xFFD53A3A);
    opponentScore_->setName(Text("PenaltyGameOpponentScore"));
    opponentScore_->setX(430);
    opponentScore_->setY(50);
    pictureLayer_->addChild(opponentScore_);
    idleKeeper_ = penaltyPicture("PenaltyGameIdleKeeper");
    idleKeeper_->setName(Text("PenaltyGameIdleKeeper"));
    idleKeeper_->setX(220);
    idleKeeper_->setY(60);
    pictureLayer_->addChild(idleKeeper_);

    messagePanel_ = std::make_shared<MessageDisplayContainer>();
    messagePanel_->move(25, 130);
    container_->addChild(messagePanel_);

    ownName_ = std::make_shared<platform::Label>();
    ownName_->setName(Text("ownName"));
    ownName_->setStyle(Text("fontWeight"), Value(Text("bold")));
    ownName_->setStyle(Text("color"), Value(static_cast<double>(0xFFFFFF)));
    ownName_->setText(proxy_ ? proxy_->ownName() : Text());
    ownName_->move(10, 6);
    container_->addChild(ownName_);
    opponentName_ = std::make_shared<platform::Label>();
    opponentName_->setName(Text("opponentName"));
    opponentName_->setStyle(Text("fontWeight"), Value(Text("bold")));
    opponentName_->setStyle(Text("color"), Value(static_cast<double>(0xFFFFFF)));
    opponentName_->setStyle(Text("right"), Value(10));
    opponentName_->setStyle(Text("top"), Value(6));
    container_->addChild(opponentName_);

    // Both rows sit at the same spot; applyRole() shows one and hides the other.
    keeperButtons_ = std::make_shared<KeeperButtonsUI>();
    keeperButtons_->move(10, kRowTop);
    container_->addChild(keeperButtons_);
    shooterButtons_ = std::make_shared<ShooterButtonsUI>();
    shooterButtons_->move(10, kRowTop);
    container_->addChild(shooterButtons_);

    // setProxy() may have run before these children existed, when its calls for scores, time and
    // name found nothing to fill. The values are fetched again here.
    if (proxy_) {
        applyScores();
        messagePanel_->setTimeLeft(proxy_->selfTimeLeft());
        opponentName_->setText(proxy_->opponentName());
    }
    // A role noted before the rows existed still waits in roleChanged_; this asks for the commit
    // that applies it.
    invalidateProperties();
    invalidateDisplayList();
}

void PenaltyGameUI::setProxy(std::shared_ptr<PenaltyGameProxy> proxy) {
    // The old subscription goes before the proxy is swapped, so a change of the former game can't
    // reach the window. A null proxy is accepted and leaves the last values on show.
    proxyChanges_.reset();
    proxy_ = std::move(proxy);
    if (!proxy_) return;
    // shared_from_this() needs a window already owned by a shared_ptr, so this can't be called
    // from the constructor. The handler holds the window weakly and does not keep it alive.
    proxyChanges_ =
        proxy_->addEventListener(Text(platform::PropertyChangeEvent::PROPERTY_CHANGE),
                                 weakly(std::weak_ptr(std::static_pointer_cast<PenaltyGameUI>(shared_from_this())),
                                        [](PenaltyGameUI* self, platform::Event& e) {
                                            if (auto* change = dynamic_cast<platform::PropertyChangeEvent*>(&e))
                                                self->onProxyChanged(change->property());
                                        }));
    // Each observer once at once with the current value.
    for (const char* property : {"userIsShooting", "won", "lost", "selfTimeLeft", "opponentName"})
        onProxyChanged(Text(property));
}

void PenaltyGameUI::onProxyChanged(const Text& property) {
    if (!proxy_) return;
    if (property == "userIsShooting") {
        // Only noted here: several switches before the next commit end in one applyRole(), which
        // reads the final role.
        roleChanged_ = true;
        invalidateProperties();
    } else if (property == "won" || property == "lost") {
        applyScores();
    } else if (property == "selfTimeLeft") {
        if (messagePanel_) messagePanel_->setTimeLeft(proxy_->selfTimeLeft());
    } else if (property == "opponentName") {
        if (opponentName_) opponentName_->setText(proxy_->opponentName());
    }
}

void PenaltyGameUI::applyScores() {
    // Testing ownScore_ covers both clips, since createChildren() makes them in the same pass.
    if (!proxy_ || !ownScore_) return;
    // Frame 1 stands for no goals, so two goals show frame 3.
    ownScore_->gotoAndStop(static_cast<int>(proxy_->won()) + 1);
    opponentScore_->gotoAndStop(static_cast<int>(proxy_->lost()) + 1);
}

void PenaltyGameUI::commitProperties() {
    KalvoWindow::commitProperties();
    // While the proxy or a row is missing the flag stays raised, so a later commit still applies
    // the role.
    if (roleChanged_ && proxy_ && keeperButtons_ && shooterButtons_) applyRole();
}

// Opens the input phase of a round: brings back what playAnimation() and showTimeoutText() hid,
// and resets both rows so that a pick from the round before does not linger.
void PenaltyGameUI::applyRole() {
    // Cleared before the test for the finished state, so a late flip is dropped rather than tried
    // again at each commit.
    roleChanged_ = false;
    // After the last round the role flips once more, with nothing left to show for it.
    if (finished_) return;
    const bool shooting = proxy_->userIsShooting();
    keeperButtons_->setVisible(!shooting);
    shooterButtons_->setVisible(shooting);
    keeperButtons_->resetButtons();
    shooterButtons_->resetButtons();
    idleKeeper_->setVisible(true);
    messagePanel_->setVisible(true);
    messagePanel_->setMessage(shooting ? texts::penaltyGame::shootingExplanationText
                                       : texts::penaltyGame::goalKeepingExplanationText);
}

// Replaces the input parts with the shot. They stay hidden until applyRole() runs for the next
// role, or showTimeoutText() brings back the panel alone.
void PenaltyGameUI::playAnimation(const Text& name) {
    if (!pictureLayer_) return;
    messagePanel_->setVisible(false);
    keeperButtons_->setVisible(false);
    shooterButtons_->setVisible(false);
    idleKeeper_->setVisible(false);
    // The previous shot is still in the scene when removeResultText() was not called in between;
    // without this the two would overlap.
    if (shot_ && shot_->parent()) shot_->parent()->removeChild(shot_);
    shot_ = shotClip(name.view());
    pictureLayer_->addChild(shot_);
    const auto weak = std::weak_ptr(std::static_pointer_cast<PenaltyGameUI>(shared_from_this()));
    // A fresh event for each dispatch: a bound event would be one object dispatched again.
    atLastFrame(*shot_, [finished = weakly(weak, [](PenaltyGameUI* self) {
                             self->dispatchEvent(std::make_shared<platform::Event>(Text(ANIMATION_FINISHED)));
                         })](MovieClip& clip) mutable {
        clip.stop();
        // The ball is a clip with a timeline of its own inside the shot, so it is stopped
        // separately; a shot without one is accepted.
        if (auto ball = std::dynamic_pointer_cast<MovieClip>(clip.getChildByName("ballAni"))) ball->stop();
        finished();
    });
    shot_->gotoAndPlay(1);
    // Attached anew for every shot, because the script from the last run is spent after one call
    // and would no longer stop the lights.
    atLastFrame(*lights_, [](MovieClip& clip) { clip.stop(); });
    lights_->gotoAndPlay(1);
}

void PenaltyGameUI::playGoalMessage() {
    if (!pictureLayer_) return;
    // One clip serves every goal: it takes itself out of the scene at its end and is added again
    // here, above the shot.
    if (!goalMessage_) goalMessage_ = goalMessageClip();
    pictureLayer_->addChild(goalMessage_);
    const auto weak = std::weak_ptr(std::static_pointer_cast<PenaltyGameUI>(shared_from_this()));
    atLastFrame(*goalMessage_, [finished = weakly(weak, [](PenaltyGameUI* self) {
                                    self->dispatchEvent(std::make_shared<platform::Event>(Text(GOAL_MESSAGE_FINISHED)));
                                })](MovieClip& clip) mutable {
        clip.stop();
        // Removed before the event goes out, so a listener finds the scene without the message and
        // may start the next step at once.
        if (clip.parent()) clip.parent()->removeChild(std::static_pointer_cast<DisplayObject>(clip.shared_from_this()));
        finished();
    });
    goalMessage_->gotoAndPlay(1);
}

void PenaltyGameUI::showResultText() {
    if (!container_ || !proxy_) return;
    // The result window is kept between rounds, so its text is set anew on each call.
    if (!messageWindow_) messageWindow_ = std::make_shared<MessageWindow>();
    messageWindow_->setMessage(proxy_->lastResultText());
    messageWindow_->move((WIDTH - MessageWindow::WIDTH) / 2, 40);
    container_->addChild(messageWindow_);
}

void PenaltyGameUI::removeResultText() {
    if (messageWindow_ && messageWindow_->parent()) messageWindow_->parent()->removeChild(messageWindow_);
    // Takes off the shot as well, whose last frame stood behind the result. The member is emptied
    // first, so a second call finds nothing to remove.
    if (auto shot = std::exchange(shot_, nullptr); shot && shot->parent()) shot->parent()->removeChild(shot);
}

// Shows the notice with both rows hidden, so no pick can be made while the automatic move is on
// its way. The next applyRole() undoes this.
void PenaltyGameUI::showTimeoutText() {
    if (!messagePanel_) return;
    messagePanel_->setVisible(true);
    messagePanel_->setMessage(texts::penaltyGame::timeOutAutomaticMoveText);
    keeperButtons_->setVisible(false);
    shooterButtons_->setVisible(false);
}

// The parts are only detached, not released: later calls such as playAnimation() still set their
// visibility through the members. Scores, names and the last shot stay in the scene.
void PenaltyGameUI::setFinishedState() {
    finished_ = true;
    for (const std::shared_ptr<DisplayObject>& part :
         {std::static_pointer_cast<DisplayObject>(keeperButtons_),
          std::static_pointer_cast<DisplayObject>(shooterButtons_),
          std::static_pointer_cast<DisplayObject>(messagePanel_), std::static_pointer_cast<DisplayObject>(idleKeeper_)})
        if (part && part->parent()) part->parent()->removeChild(part);
}

void PenaltyGameUI::dispose() {
    // The subscription ends before the proxy is let go, so no change arrives during the teardown.
    // The children are tested because the window may be disposed before they were created.
    proxyChanges_.reset();
    proxy_.reset();
    if (keeperButtons_) keeperButtons_->dispose();
    if (shooterButtons_) shooterButtons_->dispose();
    if (container_) container_->discard();
}

}  // namespace kalvo::penaltyGame
