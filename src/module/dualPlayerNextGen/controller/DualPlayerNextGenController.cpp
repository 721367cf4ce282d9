/*
 * Runs one two-player session from fetching its data to reporting its result. The retrieve methods
 * form a chain: the game file needs the product, and while either is on its way the caller gets a
 * held ItemPendingError, which a retry method or the loader's events answer later. Once the game
 * object is there, initGame builds the host and stores it in the proxy, where host() finds it for
 * the message, picture and state handlers. Sending, reporting and finishing all need a running
 * session, so their order matters. The flags closed_, resultReported_ and replaying_ decide what
 * may still be started, reported or shown.
 */
#include "module/dualPlayerNextGen/controller/DualPlayerNextGenController.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/builder/PathBuilder.h"
#include "core/loader/QueuedURLLoader.h"
#include "core/or/ResourceRefImpl.h"
#include "core/rpc/FireAndForgetResponder.h"
#include "core/utils/UserTaskTrigger.h"
#include "core/utils/UserTasks.h"
#include "domain/Shared.gen.h"
#include "domain/catalogue/Catalogue.gen.h"
#include "domain/profile/BaseProfile.gen.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/services/CallerServices.gen.h"
#include "framework/games/events/GameWatcherEvent.h"
#include "framework/games/model/GameWatcher.h"
#include "module/dualPlayerNextGen/DualPlayerNextGen.texts.h"
#include "module/dualPlayerNextGen/controller/DualPlayerGameRegistry.h"
#include "module/dualPlayerNextGen/controller/IDualPlayerGame.h"
#include "module/dualPlayerNextGen/controller/MasterController.h"
#include "module/dualPlayerNextGen/controller/SlaveController.h"
#include "module/dualPlayerNextGen/events/DualPlayerDummyControlEvent.h"
#include "module/dualPlayerNextGen/events/DualPlayerGameMessageEvent.h"
#include "module/dualPlayerNextGen/events/DualPlayerTraceEvent.h"
#include "module/dualPlayerNextGen/model/DualPlayerNextGenProxy.h"
#include "module/dualPlayerNextGen/model/GameMessage.h"
#include "module/dualPlayerNextGen/model/GameResultState.h"
#include "platform/display/Sprite.h"
#include "platform/events/IOErrorEvent.h"
#include "platform/log/Log.h"
#include "platform/log/Swallow.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/Random.h"
#include "platform/media/Loader.h"
#include "platform/remoting/AsyncMessage.h"
#include "platform/remoting/Fault.h"
#include "platform/remoting/FaultEvent.h"
#include "platform/remoting/ResultEvent.h"
#include "platform/ui/resources/ResourceManager.h"
#include "platform/value/Coerce.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/mvc/IContextFacade.h"
#include "runtime/proxy/ObjectPoolManager.h"
#include "uikit/view/images/LazyImage.h"

namespace kalvo::dualPlayerNextGen {

namespace {

using W = GameWatcherEvent;

constexpr std::string_view kWorld = "world";

// Wraps a value so that answer can hand it to a responder's result; faultOf does the same for a
// responder's fault.
Value resultCarrying(Value value) {
    return Value(
        std::static_pointer_cast<Object>(std::make_shared<platform::ResultEvent>(std::move(value), nullptr, nullptr)));
}

Value faultOf(std::string_view code, const std::string& text) {
    auto fault = std::make_shared<platform::Fault>(Text(code), Text(text));
    return Value(std::static_pointer_cast<Object>(std::make_shared<platform::FaultEvent>(fault, nullptr, nullptr)));
}

// Forgets the held error, gives its state back to the pool and answers its responders.
void answer(std::optional<ItemPendingError>& slot, const Value& event, bool asFault) {
    if (!slot) return;
    // The slot is emptied before any responder runs, because a responder may call a retrieve
    // method again. When the product's answer runs retryGame, for example, the nested
    // retrieveDualPlayerGameProduct reaches answer a second time and returns at once on the empty
    // slot.
    const ItemPendingError error = *std::exchange(slot, std::nullopt);
    // The responders are taken out before the state goes back to the pool, since a pooled state
    // may be handed out again while they are still running.
    const auto responders = error.responders();
    ObjectPoolManager::releaseItemPendingError(error);
    for (const auto& r : responders) {
        if (!r) continue;
        if (asFault)
            r->fault(event);
        else
            r->result(event);
    }
}

// Gives back the error already in the slot if there is one, so callers who ask during the same
// wait share one error and one answer reaches them. The message counts only when a new error is
// made.
ItemPendingError& hold(std::optional<ItemPendingError>& slot, std::string_view message) {
    if (!slot) slot = ObjectPoolManager::getItemPendingError(Text(message));
    return *slot;
}

// Turns the ways a field can be absent into null: a body that is no object, an object without that
// name, and an undefined value. messageOf can then read what the other client sent without checks
// of its own.
Value fieldOf(const Value& body, std::string_view name) {
    auto object = body.asObject();
    if (!object || !object->has(name)) return Value::null();
    const Value v = object->get(name);
    return v.isUndefined() ? Value::null() : v;
}

}  // namespace

// The two sprites exist from the start, so initGame can give them to the host before any picture
// has loaded; onImageLoaded later fills the same sprites.
DualPlayerNextGenController::DualPlayerNextGenController(std::function<void()> startCallback)
    : startCallback_(std::move(startCallback)),
      playerImageSprite_(std::make_shared<platform::Sprite>()),
      opponentImageSprite_(std::make_shared<platform::Sprite>()) {}

DualPlayerNextGenController::~DualPlayerNextGenController() = default;

// Returns a reference, so the case without a proxy needs an object that outlives the call: the
// static empty pointer. Code that calls into the host copies the pointer first, which keeps the
// host alive during the call.
const std::shared_ptr<AbstractDualPlayerGameController>& DualPlayerNextGenController::host() const {
    static const std::shared_ptr<AbstractDualPlayerGameController> none;
    return proxy_ ? proxy_->slaveOrMasterController : none;
}

void DualPlayerNextGenController::initialize() {
    // The proxy is made before the watcher is looked up, so proxy_ is set even when this method
    // ends early for want of a watcher. The retrieve methods rely on that: they test watcher_ but
    // use proxy_ directly.
    proxy_ = std::make_shared<DualPlayerNextGenProxy>();
    facade()->registerProxy(proxy_);
    watcher_ = std::dynamic_pointer_cast<GameWatcher>(facade()->retrieveProxy(Text(GameWatcher::NAME)));
    proxy_->gameWatcher = watcher_;
    if (!watcher_) {
        log().error("no GameWatcher in the game context: the game cannot start");
        return;
    }
    // This handler needs the event itself, because handleStateChanges may call preventDefault on
    // it. The listener holds the controller weakly, so the watcher does not keep it alive.
    stateChanged_ = watcher_->addEventListener(
        Text(W::GAME_STATE_CHANGED), platform::weakly(weakSelf<DualPlayerNextGenController>(),
                                                      [](DualPlayerNextGenController* self, platform::Event& e) {
                                                          if (auto* event = dynamic_cast<GameWatcherEvent*>(&e))
                                                              self->handleStateChanges(*event);
                                                      }));
    messageAvailable_ = watcher_->addEventListener(Text(W::MESSAGE_AVAILABLE),
                                                   weakly(&DualPlayerNextGenController::handleGameMessages));
}

void DualPlayerNextGenController::dispose() {
    // The listeners go first, so that nothing the host or the loader raises while it is shut down
    // comes back into a controller that is half taken apart.
    stateChanged_.reset();
    messageAvailable_.reset();
    sendListener_.reset();
    traceListener_.reset();
    closeListener_.reset();
    loaderEvents_.clear();
    imageEvents_.clear();
    images_.clear();
    // No round timer may reach the game once the session's context has gone.
    if (auto h = host()) h->dispose();
    if (gameLoader_) {
        gameLoader_->close();
        gameLoader_.reset();
    }
    loadedGame_.reset();
    // With watcher_ empty, a late call of send, initGame, handleGameMessages or finishSession ends
    // at its first check. The disposed host itself stays in the proxy.
    watcher_.reset();
}

// --- what the start needs

std::shared_ptr<IBaseProfileInfo> DualPlayerNextGenController::retrieveEnemyBaseProfileInfo() {
    if (proxy_->enemyBaseProfileInfo) return proxy_->enemyBaseProfileInfo;
    auto profiles = context<IProfileHost>(contexts::ProfileManager);
    // An error from the profile call, pending data included, goes straight to the caller. There is
    // no held error and no retry here, unlike for the product and the game, so the caller has to
    // ask again itself.
    proxy_->enemyBaseProfileInfo = profiles.getBaseProfileInfo(watcher_ ? watcher_->opponent : 0);
    return proxy_->enemyBaseProfileInfo;
}

std::shared_ptr<ClientDualPlayerGameProduct> DualPlayerNextGenController::retrieveDualPlayerGameProduct() {
    if (!proxy_->dualPlayerGameProduct) {
        try {
            auto products = context<IDualPlayerProductController>(contexts::DualPlayerProductController);
            proxy_->dualPlayerGameProduct = products.getDualPlayerGameProduct(watcher_ ? watcher_->game : Text());
        } catch (ItemPendingError& pending) {
            // Only the first caller of a wait links the held error to the one the product call
            // threw. Later callers find the slot filled, so one answer does not start several
            // retries.
            if (!proxy_->dualPlayerGameProductIpe) {
                hold(proxy_->dualPlayerGameProductIpe, "DualPlayerGameProduct pending...");
                pending.addResponder(makeResponder(weakly(&DualPlayerNextGenController::retryProduct),
                                                   platform::weaklyGuarded(
                                                       weakSelf<DualPlayerNextGenController>(),
                                                       [](DualPlayerNextGenController& s) { return s.proxy_; },
                                                       [](DualPlayerNextGenController* self, const Value& fault) {
                                                           answer(self->proxy_->dualPlayerGameProductIpe, fault, true);
                                                       })));
            }
            // Callers get the held error and not the one from the product call, because the held
            // one is answered only after the product is stored. A responder that asks again then
            // gets the product at once.
            throw *proxy_->dualPlayerGameProductIpe;
        }
        // An answer without a product counts as a failure, not as a longer wait. When retryProduct
        // made the call, this text reaches the waiting responders as a fault.
        if (!proxy_->dualPlayerGameProduct)
            throw Error("no product for the game " + (watcher_ ? watcher_->game : Text()));
    }
    // retryProduct ignores the return value and relies on this call to reach the responders that
    // wait. In a direct call with nothing waiting the slot is empty and answer does nothing.
    answer(proxy_->dualPlayerGameProductIpe,
           resultCarrying(Value(std::static_pointer_cast<Object>(proxy_->dualPlayerGameProduct))), false);
    return proxy_->dualPlayerGameProduct;
}

void DualPlayerNextGenController::retryProduct() {
    try {
        retrieveDualPlayerGameProduct();
    } catch (const ItemPendingError&) {
        swallow(log(), "the product is still pending: its next answer retries");
    } catch (const std::exception& e) {
        // A retry runs from a responder and has no caller of its own that waits for the product,
        // so its failure becomes a fault on the held error.
        answer(proxy_->dualPlayerGameProductIpe, faultOf("Error", e.what()), true);
    }
}

std::shared_ptr<platform::DisplayObject> DualPlayerNextGenController::retrieveGame() {
    // The method works in stages and remembers each, so a later call goes on where the last one
    // stopped: the product, the file reference, the load, the game object. A first call without
    // data throws at the product; its answer runs retryGame, which takes the reference and starts
    // the load; onGameComplete sets loadedGame_, and the next call returns on this line.
    if (loadedGame_) return loadedGame_;
    if (!proxy_->gameRef) {
        std::shared_ptr<ClientDualPlayerGameProduct> product;
        try {
            product = retrieveDualPlayerGameProduct();
        } catch (ItemPendingError& pending) {
            if (!proxy_->gameRefIpe) {
                hold(proxy_->gameRefIpe, "GameRef pending...");
                // The product's result leads to retryGame and its fault to failGame, so a product
                // that cannot be had also ends the wait for the game.
                pending.addResponder(makeResponder(weakly(&DualPlayerNextGenController::retryGame),
                                                   weakly(&DualPlayerNextGenController::failGame)));
            }
            throw *proxy_->gameRefIpe;
        }
        proxy_->gameRef = product->game();
    }
    auto reference = std::dynamic_pointer_cast<ResourceRefImpl>(proxy_->gameRef);
    if (!reference) throw Error(Text("the game product names no game file"));
    // One loader serves all callers: a second call while the file is loading skips this block and
    // throws the same held error.
    if (!gameLoader_) {
        // The file is data that names a game linked into the client: it is read as text, never run.
        gameLoader_ = reference->getLoader<QueuedURLLoader>(shared_from_this(), 0);
        if (!gameLoader_) throw Error(Text("the game file cannot be loaded"));
        // When the call comes from retryGame the slot is already filled and hold leaves it alone,
        // so responders added while the product was pending are the ones that get the game.
        hold(proxy_->gameRefIpe, "GameRef pending...");
        loaderEvents_.push_back(gameLoader_->addEventListener(Text(platform::Event::COMPLETE),
                                                              weakly(&DualPlayerNextGenController::onGameComplete)));
        loaderEvents_.push_back(gameLoader_->addEventListener(
            Text(platform::IOErrorEvent::IO_ERROR),
            platform::weakly(weakSelf<DualPlayerNextGenController>(),
                             [](DualPlayerNextGenController* self, platform::Event& e) {
                                 auto* error = dynamic_cast<platform::IOErrorEvent*>(&e);
                                 self->onGameError(error ? error->text : Text("load failed"));
                             })));
    }
    throw hold(proxy_->gameRefIpe, "GameRef pending...");
}

void DualPlayerNextGenController::retryGame() {
    try {
        // Starting the load also ends in the pending error that retrieveGame throws, so that error
        // is the normal outcome here. Other errors become a fault, because those who wait hear
        // only from the held error.
        retrieveGame();
    } catch (const ItemPendingError&) {
        swallow(log(), "the game file is on its way: its load answers");
    } catch (const std::exception& e) {
        failGame(faultOf(GAME_LOAD_ERROR, std::string("Error loading game: ") + e.what()));
    }
}

void DualPlayerNextGenController::failGame(const Value& fault) {
    if (proxy_) answer(proxy_->gameRefIpe, fault, true);
}

void DualPlayerNextGenController::onGameComplete() {
    loaderEvents_.clear();
    const Text text = gameLoader_ ? gameLoader_->text() : Text();
    try {
        // The registry throws for a text without a valid or registered name, and that takes the
        // same path as a failed transfer. loadedGame_ is set before the answer below, so a
        // responder that calls retrieveGame again gets the game at once.
        loadedGame_ = DualPlayerGameRegistry::current().create(text.view());
    } catch (const std::exception& e) {
        onGameError(Text(e.what()));
        return;
    }
    answer(proxy_->gameRefIpe, resultCarrying(Value(std::static_pointer_cast<Object>(loadedGame_))), false);
}

void DualPlayerNextGenController::onGameError(const Text& description) {
    loaderEvents_.clear();
    log().warn("the game file of {0} did not load: {1}",
               {Value(watcher_ ? watcher_->game : Text()), Value(description)});
    failGame(faultOf(GAME_LOAD_ERROR, "Error loading game: " + description.str()));
}

// --- the game

void DualPlayerNextGenController::initGame(const std::shared_ptr<platform::DisplayObject>& gameObject,
                                           std::weak_ptr<IDualPlayerFrame> frame) {
    // A controller makes one host at most. host() stays set after the game has closed, so a second
    // call does nothing.
    if (closed_ || host() || !watcher_) return;
    auto game = std::dynamic_pointer_cast<IDualPlayerGame>(gameObject);
    if (!game) {
        log().error("the loaded game of {0} is no two-player game: it does not start", {Value(watcher_->game)});
        return;
    }
    std::shared_ptr<AbstractDualPlayerGameController> made;
    if (watcher_->iInitiated)
        made = std::make_shared<MasterController>(game, std::move(frame), playerImageSprite_, opponentImageSprite_,
                                                  buildResources());
    else
        made = std::make_shared<SlaveController>(game, std::move(frame), playerImageSprite_, opponentImageSprite_,
                                                 buildResources());
    // The order from here on matters. The host is in the proxy and its listeners are attached
    // before init, so a message the game sends while starting is passed on; the stored messages
    // follow init, so they meet a host that has started.
    proxy_->slaveOrMasterController = made;
    sendListener_ = made->addEventListener(Text(DualPlayerGameMessageEvent::SEND_GAME_MESSAGE),
                                           weakly(&DualPlayerNextGenController::onSendGameMessage));
    traceListener_ =
        made->addEventListener(Text(DualPlayerTraceEvent::TRACE), weakly(&DualPlayerNextGenController::onGameTrace));
    closeListener_ = made->addEventListener(Text("close"), weakly(&DualPlayerNextGenController::onGameClose));
    made->init();
    processStoredMessage();
    auto host = available<IUserHost>(contexts::User);
    auto user = host ? host->authUser() : nullptr;
    auto own = user ? user->profile() : nullptr;
    // A user without a profile gets picture version 0; without a user no own picture is loaded.
    if (user) loadProfileImage("player", user->profileId(), Value(own ? own->pictureVersion() : 0.0));
    // Takes the profile only if it has been stored already. Calling retrieveEnemyBaseProfileInfo
    // here could throw a pending-data error out of a game that has just started.
    if (auto enemy = proxy_->enemyBaseProfileInfo)
        loadProfileImage("opponent", static_cast<int32_t>(enemy->profileId()), Value(enemy->pictureVersion()));
}

void DualPlayerNextGenController::processStoredMessage() {
    auto h = host();
    if (!h) return;
    // What arrived before the game was there is handed over once, without reports of its own.
    replaying_ = true;
    // The control message goes first whichever of the two arrived first, as the slots keep no
    // order of arrival.
    for (auto* stored : {&storedFirstControlMessage_, &storedFirstGameMessage_}) {
        // Each slot is emptied before its message is processed, so a message that throws is not
        // replayed by a later call.
        auto message = std::exchange(*stored, nullptr);
        if (!message) continue;
        try {
            h->processMessage(message);
        } catch (const std::exception& e) {
            log().warn("an early message of the other client was refused: {0}", {Value(Text(e.what()))});
        }
    }
    replaying_ = false;
}

std::shared_ptr<Object> DualPlayerNextGenController::buildResources() const {
    auto resources = makeObject();
    auto& bundles = texts::resources();
    std::string names = texts::dualPlayerNextGen::inGameResources(bundles).str();
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }),
                names.end());
    for (std::size_t at = 0; !names.empty() && at <= names.size();) {
        // The blanks are gone by now, so "a, b,,c" is read as "a,b,,c": the passes start at 0, 2,
        // 4 and 5 and give "a", "b", an empty name that is skipped, and "c". The last name has no
        // comma after it, so end becomes the size 6, at becomes 7 and the loop stops.
        std::size_t end = names.find(',', at);
        if (end == std::string::npos) end = names.size();
        const std::string name = names.substr(at, end - at);
        if (!name.empty())
            resources->set(Text(name), Value(bundles.getString(Text(texts::dualPlayerNextGen::BUNDLE), Text(name))));
        at = end + 1;
    }
    auto product = proxy_ ? proxy_->dualPlayerGameProduct : nullptr;
    if (auto attributes = product ? product->gameAttributes() : nullptr)
        for (const auto& [name, value] : attributes->members().entries()) resources->set(name, value);
    return resources;
}

// --- the profile pictures

double DualPlayerNextGenController::pictureScale(double width, double height) {
    const double larger = std::max(width, height);
    // Pictures are only made smaller: 260 × 130 gives 130 / 260 = 0.5 and is shown as 130 × 65,
    // while 100 × 80 keeps the factor 1. The negated test also gives 1 when the larger side is not
    // a number, and a size of 0 never reaches the division.
    if (!(larger > PICTURE_SIZE)) return 1;
    return PICTURE_SIZE / larger;
}

void DualPlayerNextGenController::loadProfileImage(const char* name, int32_t profileId, const Value& pictureVersion) {
    std::shared_ptr<ResourceRefImpl> reference;
    try {
        reference = PathBuilder::buildProfileImageReference(profileId, pictureVersion);
    } catch (const std::exception& e) {
        log().warn("no profile picture for {0}: {1}", {Value(profileId), Value(Text(e.what()))});
        return;
    }
    auto image = std::make_shared<LazyImage>();
    image->setName(Text(name));
    images_.push_back(image);
    // images_ owns the image until dispose. Its listener holds it only weakly, since a strong
    // pointer in the image's own listener could make it keep itself alive.
    imageEvents_.push_back(image->addEventListener(
        Text(LazyImage::IMAGE_LOADED),
        platform::weakly(weakSelf<DualPlayerNextGenController>(),
                         [held = std::weak_ptr<LazyImage>(image)](DualPlayerNextGenController* self, platform::Event&) {
                             if (auto shown = held.lock()) self->onImageLoaded(shown);
                         })));
    // The source is set last, so the listener is in place before the load can finish.
    if (auto loader = reference ? reference->getLoader<QueuedLoader>(image) : nullptr)
        image->setSource(Value(std::static_pointer_cast<Object>(loader)));
}

void DualPlayerNextGenController::onImageLoaded(const std::shared_ptr<LazyImage>& image) {
    // The name given in loadProfileImage decides the side; a name other than "player" counts as
    // the opponent.
    const bool player = image->name().view() == "player";
    auto loader = image->source().as<platform::Loader>();
    auto content = loader ? loader->content() : nullptr;
    auto& holder = player ? playerImageSprite_ : opponentImageSprite_;
    if (content) {
        holder->addChild(content);
        // The holder is measured after the picture was added, since its size comes from its
        // content. Both axes get the same factor, which keeps the proportions.
        const double scale = pictureScale(holder->width(), holder->height());
        holder->setScaleX(scale);
        holder->setScaleY(scale);
    }
    // The host is told even when the load gave no content; it then gets the holder without a
    // picture in it.
    if (auto h = host()) {
        if (player)
            h->setMyProfileImage(holder);
        else
            h->setOpponentProfileImage(holder);
    }
}

// --- the messages

void DualPlayerNextGenController::send(const std::shared_ptr<GameMessage>& message) {
    // Only a running session carries messages; what a game or timer produces after its end stays here.
    if (!watcher_ || watcher_->state().view() != W::STATE_RUNNING) return;
    auto games = available<IGameController>(contexts::GameController);
    if (!games) return;
    auto headers = makeObject();
    auto body = makeObject();
    // A ControlMessage is also a GameMessage, so it has to be tested for: the plain branch would
    // lose its type and content2. The sub-type header tells messageOf on the other client which of
    // the two to build from the body.
    if (auto control = std::dynamic_pointer_cast<ControlMessage>(message)) {
        headers->set(Text(SUB_TYPE_HEADER), Value(Text(CONTROL_MESSAGE)));
        body->set(Text("type"), Value(control->type()));
        body->set(Text("content"), control->content());
        body->set(Text("content2"), control->content2());
    } else {
        headers->set(Text(SUB_TYPE_HEADER), Value(Text(GAME_MESSAGE)));
        body->set(Text("content"), message->content());
    }
    games->sendMessage(Value(std::move(body)), Value(std::move(headers)));
}

void DualPlayerNextGenController::onSendGameMessage(platform::Event& e) {
    auto* event = dynamic_cast<DualPlayerGameMessageEvent*>(&e);
    if (!event || !event->message) return;
    auto control = std::dynamic_pointer_cast<ControlMessage>(event->message);
    const bool result = control && control->type().view() == ControlMessage::MASTER_GAME_RESULT;
    // The result is sent first, then reported, and the session is finished last, because send and
    // the report both do nothing unless the session is running.
    send(event->message);
    if (result) {
        triggerResultTaskAndNotification(platform::toDisplayText(control->content()));
        finishSession();
    }
}

std::shared_ptr<GameMessage> DualPlayerNextGenController::messageOf(const Value& subType, const Value& body) const {
    // A sub type that is no text or is neither of the two known kinds ends in a null message,
    // which handleGameMessages skips.
    const Text kind = subType.isText() ? subType.asText() : Text();
    if (kind.view() == GAME_MESSAGE) return std::make_shared<GameMessage>(fieldOf(body, "content"));
    if (kind.view() != CONTROL_MESSAGE) return nullptr;
    return std::make_shared<ControlMessage>(platform::toDisplayText(fieldOf(body, "type")), fieldOf(body, "content"),
                                            fieldOf(body, "content2"));
}

void DualPlayerNextGenController::handleGameMessages() {
    if (!watcher_) return;
    for (const auto& received : watcher_->takeMessages()) {
        if (!received) continue;
        auto message = messageOf(received->header(std::string(SUB_TYPE_HEADER)), received->body);
        if (!message) continue;
        auto control = std::dynamic_pointer_cast<ControlMessage>(message);
        auto h = host();
        // Each kind has one slot, and a later message overwrites an earlier one. After two control
        // messages and one game message, the second control message and the game message are left
        // for processStoredMessage.
        if (!h) {
            (control ? storedFirstControlMessage_ : storedFirstGameMessage_) = message;
            continue;
        }
        // One message that fails does not cost the rest of the batch.
        try {
            // Compared with isEnded after the message, this shows whether this very message ended
            // the game. A result that arrives when the game is already over is therefore not
            // reported again.
            const bool wasEnded = h->isEnded();
            h->processMessage(message);
            // The slave reports the result it took from the master; a result reaching the master is no report.
            if (control && control->type().view() == ControlMessage::MASTER_GAME_RESULT && !wasEnded && h->isEnded() &&
                std::dynamic_pointer_cast<SlaveController>(h)) {
                // The content is the result as the master's player sees it, so the slave reports
                // the inverted one. A text that has no inverse is neither reported nor does it
                // finish the session.
                const auto inverted = GameResultState::inverted(platform::toDisplayText(control->content()).view());
                if (inverted) {
                    triggerResultTaskAndNotification(Text(*inverted));
                    finishSession();
                }
            }
        } catch (const std::exception& e) {
            log().error("a message of the other client failed: {0}", {Value(Text(e.what()))});
        }
    }
}

void DualPlayerNextGenController::triggerResultTaskAndNotification(const Text& result) {
    if (resultReported_ || replaying_) return;
    // A result made after the session ended (timed out, cancelled) is no game played.
    if (!watcher_ || watcher_->state().view() != W::STATE_RUNNING) {
        log().warn("dropped the game result {0}: the session has ended", {Value(result)});
        return;
    }
    // Stays empty for a text that is none of the three known results.
    std::shared_ptr<DualPlayerGameResult> mapped;
    if (result.view() == GameResultState::WIN) mapped = DualPlayerGameResult::WIN;
    if (result.view() == GameResultState::LOSE) mapped = DualPlayerGameResult::LOSE;
    if (result.view() == GameResultState::DRAW) mapped = DualPlayerGameResult::DRAW;
    // A post without a result would count as a game with none.
    if (!mapped) {
        log().error("Unsupported GameResultState: {0}", {Value(result)});
        return;
    }
    // Set only after the checks above, so a result that was dropped or not understood does not
    // block a valid one later. closeGame also reads this flag and does not cancel a session that
    // has a result.
    resultReported_ = true;
    auto product = proxy_ ? proxy_->dualPlayerGameProduct : nullptr;
    if (auto service = remote<NotificationService>())
        service->postDualPlayerGameActivity(std::make_shared<FireAndForgetResponder>(),
                                            Value(product ? product->identifier() : Text()),
                                            watcher_ ? watcher_->opponent : 0, mapped);
    // Both clients pass the result of their own player, the slave by inverting the master's, so
    // the task is triggered on the winner's client only.
    if (result.view() == GameResultState::WIN)
        reportUserTask(UserTaskTrigger::TRIGGER_WON_A_GAME, "DualPlayerNextGenController");
}

void DualPlayerNextGenController::finishSession() {
    // The state check keeps a late result from finishing a session that has already ended in some
    // other way.
    if (!watcher_ || watcher_->state().view() != W::STATE_RUNNING) return;
    if (auto games = available<IGameController>(contexts::GameController)) games->finish();
}

// --- the session

void DualPlayerNextGenController::handleStateChanges(GameWatcherEvent& event) {
    if (!watcher_) return;
    const std::string_view state = watcher_->state().view();
    if (state == W::STATE_RUNNING) {
        // Called on each change to the running state, unless the window was closed while the
        // session was still waiting to start.
        if (startCallback_ && !closed_) startCallback_();
        return;
    }
    const bool broken = state == W::STATE_CANCELED || state == W::STATE_OPPONENTLEFT;
    // Only the four endings without a result go on from here. Other states, the finished one
    // included, keep the event's default handling.
    if (!broken && state != W::STATE_SELFLEFT && state != W::STATE_TIMEOUT) return;
    // The window takes charge of the context and deletes it when it closes.
    event.preventDefault();
    // This check comes after preventDefault on purpose of order: a closed window shows no panel,
    // but the default handling stays off for it too.
    if (closed_) return;
    // When the opponent cancelled or left, the host is disposed at once. After a timeout or when
    // the own player left, only the panel is shown here, and the host lives on until the game
    // closes or dispose runs.
    if (broken)
        if (auto h = host()) h->dispose();
    // The last text stands for the timeout, the one state that the check above lets through and
    // the three conditions do not name.
    showPanel(state == W::STATE_CANCELED       ? "game_opponentCanceledGame"
              : state == W::STATE_OPPONENTLEFT ? "game_opponentLeftRoom"
              : state == W::STATE_SELFLEFT     ? "game_selfLeftRoom"
                                               : "game_opponentTimedOut");
}

void DualPlayerNextGenController::showPanel(std::string_view key) {
    auto mediator = std::dynamic_pointer_cast<IDualPlayerNextGen>(facade()->retrieveMediator(Text(MEDIATOR_NAME)));
    if (mediator) mediator->addErrorPanel(Text(kWorld), Text(key), true);
}

void DualPlayerNextGenController::onGameTrace(platform::Event& e) {
    if (auto* event = dynamic_cast<DualPlayerTraceEvent*>(&e))
        log().debug(std::string(TRACE_PREFIX) + (event->output.isNull() ? std::string("null") : event->output.str()));
}

void DualPlayerNextGenController::onGameClose() {
    // Released before the host is disposed, so a message or result that the host might raise while
    // it shuts down is not sent to the other client.
    sendListener_.reset();
    if (auto h = host()) h->dispose();
    // From here on a state change reaches neither the panels nor the start callback.
    stateChanged_.reset();
}

void DualPlayerNextGenController::closeGame() {
    if (closed_) return;
    // Set before the cancel below, so the state change that a cancel may bring finds the window
    // closed and shows no panel. It also makes a second call do nothing and keeps initGame from
    // starting a game whose data arrives late.
    closed_ = true;
    // A session with a result has finished; only one without is cancelled.
    if (resultReported_ || (watcher_ && watcher_->state().view() == W::STATE_FINISHED)) return;
    // Only the own session is cancelled: after its end the controller may hold another one.
    if (!watcher_ || (watcher_->state().view() != W::STATE_RUNNING && watcher_->state().view() != W::STATE_ACCEPTED))
        return;
    // Reached only by an accepted or running session without a reported result.
    if (auto games = available<IGameController>(contexts::GameController)) games->cancel();
}

void DualPlayerNextGenController::processDummyControl(std::string_view type) {
    // Only the master steers rounds and results, so on the slave, or before a host exists, the
    // command does nothing.
    auto master = std::dynamic_pointer_cast<MasterController>(host());
    if (!master) return;
    const auto roundId = [] { return Text("Round" + platform::toDisplayText(Value(loop().random().next())).str()); };
    // Holds the controller weakly, because a round ends some time after it was started and its
    // callback may outlive the controller; the report is then simply left out.
    auto report = platform::weakly(weakSelf<DualPlayerNextGenController>(),
                                   [](DualPlayerNextGenController* self, const std::string& text) {
                                       if (auto errors = self->available<IErrorManager>(contexts::ErrorManager))
                                           errors->showErrorText(ErrorLevel::DEBUG, Text(text));
                                   });
    const auto flag = [](bool b) { return std::string(b ? "true" : "false"); };
    if (type == DualPlayerDummyControlEvent::START_SLAVE_ROUND) {
        master->startSlaveRound(
            DUMMY_ROUND_SECONDS, [report, flag](bool t) mutable { report("onSlaveRoundComplete: " + flag(t)); },
            roundId());
    } else if (type == DualPlayerDummyControlEvent::START_MASTER_ROUND) {
        master->startMasterRound(
            DUMMY_ROUND_SECONDS, [report, flag](bool t) mutable { report("onMasterRoundComplete: " + flag(t)); },
            roundId());
    } else if (type == DualPlayerDummyControlEvent::START_DOUBLE_ROUND) {
        master->startDoubleRound(
            DUMMY_ROUND_SECONDS,
            [report, flag](bool m, bool s) mutable { report("onDoubleRoundComplete: " + flag(m) + "/" + flag(s)); },
            roundId());
    } else if (type == DualPlayerDummyControlEvent::WIN || type == DualPlayerDummyControlEvent::LOSE ||
               type == DualPlayerDummyControlEvent::DRAW) {
        // The event type itself is passed on as the result text, so WIN, LOSE and DRAW need no
        // mapping here.
        master->commitGameResult(Text(type));
    }
}

}  // namespace kalvo::dualPlayerNextGen
