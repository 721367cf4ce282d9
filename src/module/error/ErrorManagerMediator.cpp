/*
 * Turns an error code or text into a modal dialog and, for a fatal error, ends the session.
 * showErrorCode and showErrorText prepare the plain and the HTML text, and both end in show, which
 * filters, records the dialog, sends the client-close event where needed and wires the button. The
 * records keep what later steps need, such as the route by which a dialog was displayed and so has
 * to be removed. The close event can tear down the user session and this mediator's own GUI
 * access, so the order of steps in show matters.
 */
#include "module/error/ErrorManagerMediator.h"

#include <string>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/social/Social.gen.h"
#include "core/emergency/ClientCloseDispatcher.h"
#include "core/features/FeatureHost.h"
#include "core/http/HttpHost.h"
#include "core/http/IHttpHost.h"
#include "core/mapping/Mapping.h"
#include "core/utils/StringUtils.h"
#include "core/vm/KalvoVMGlobals.h"
#include "domain/profile/MyProfileInfo.api.h"
#include "domain/profile/ProfileInfo.gen.h"
#include "domain/profile/ReadOnlyMyProfileInfo.h"
#include "module/error/ErrorManager.texts.h"
#include "platform/events/Event.h"
#include "platform/log/Log.h"
#include "platform/net/HttpClient.h"
#include "platform/net/URLLoader.h"
#include "platform/ui/managers/PopUpManager.h"
#include "platform/ui/managers/SystemManager.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"
#include "runtime/context/Contexts.h"
#include "runtime/logging/ErrorLevel.h"
#include "runtime/mvc/IContextFacade.h"
#include "texts/Texts.gen.h"
#include "uikit/model/DialogTextProvider.h"
#include "uikit/view/controls/LocaleText.h"
#include "uikit/view/windows/StandardDialog.h"

namespace kalvo {

namespace {

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.module.error.ErrorManagerMediator");
}

constexpr std::string_view kDebugPrivilege = "SHOW_DEBUG_INFO";
// Counted by the operator like any fatal error, except this catch-all of unnamed faults.
constexpr int32_t kUncountedCode = 21;

// Outside text made safe for a dialog's HTML; its line breaks stay "\n" until it is shown.
std::string escaped(const Value& v) {
    return StringUtils::escapeHTML(toDisplayText(v)).str();
}

// The client id as the texts name it: escaped, it is the server's.
Value clientId() {
    // Without an assigned id the result is an empty text, not null, so the texts still get their
    // argument.
    const Text& uct = Mapping::getInstance().assignedUCT;
    return Value(Text(uct.isNull() ? std::string() : escaped(Value(uct))));
}

// Null when no user context is registered or nobody is logged in. The session may also throw, so
// each caller wraps this in a try block.
std::shared_ptr<IUserData> authUser() {
    auto user = Contexts::available(contexts::User);
    if (!user) return nullptr;
    return user->as<IUserHost>().authUser();
}

// Only the user's own link info, changeable or read-only, is asked for the page address; null or
// any other kind gives none.
Text clientWindowUrlOf(const std::shared_ptr<LinkInfo>& links) {
    if (auto own = std::dynamic_pointer_cast<MyLinkInfo>(links)) return own->clientWindowUrl();
    if (auto readOnly = std::dynamic_pointer_cast<ReadOnlyMyLinkInfo>(links)) return readOnly->clientWindowUrl();
    return Text();
}

}  // namespace

// --- ReopenFSData

std::string ReopenFSData::reopenUrl() const {
    // A missing page address counts as empty. The room is added only when it is known: room "12"
    // sets targetRoomId to 12, while allowfs is set to false in either case.
    std::string url = clientWindowUrl.isNull() ? std::string() : clientWindowUrl.str();
    if (!reopenRoom.isNull() && !reopenRoom.empty())
        url = HttpHost::withRequestVariable(url, "targetRoomId", reopenRoom.view());
    return HttpHost::withRequestVariable(url, "allowfs", "false");
}

void ReopenFSData::reopen() const {
    auto globals = KalvoVMGlobals::getInstance();
    auto page = globals && globals->application() ? globals->application()->page() : nullptr;
    if (!page) {
        logger().warn("the client page cannot be opened again: no page host");
        return;
    }
    // Leaves full screen first; only a web address opens.
    HttpHost(page).navigateToUrl(reopenUrl(), "_blank");
}

// --- the mediator

ErrorManagerMediator::ErrorManagerMediator() = default;
ErrorManagerMediator::~ErrorManagerMediator() = default;

void ErrorManagerMediator::initialize() {
    // Whoever raises it: from then on the GUI manager shows no modal dialogs.
    clientClose_ = ClientCloseDispatcher::getInstance().addEventListener(Text(ClientCloseDispatcher::CLOSE),
                                                                         weakly(&ErrorManagerMediator::clientClosing));
}

void ErrorManagerMediator::clientClosing() {
    // No method below sets it back, so later dialogs go through PopUpManager instead of the GUI
    // manager.
    canUseGui_ = false;
}

// Returns text whose line breaks are still "\n"; showErrorCode turns them into HTML afterwards
// without escaping anything. Whatever comes from outside, such as the client id or a kick comment,
// therefore has to be escaped in here.
Text ErrorManagerMediator::errorCodeText(int32_t code, const Value& details) const {
    const std::string n = std::to_string(code);
    // The text of the code itself, else the session text; both name the client id.
    auto byCode = [&] {
        const Value id = clientId();
        // Code 40, for example, looks up "clientError_40" and ends in " (#40)"; the number is
        // there even when the session text steps in, so the user can still report it.
        const std::string key = "clientError_" + n;
        Text t = findText(texts::toolbar::BUNDLE, key, Args(&id, 1));
        if (t.isNull()) t = texts::toolbar::sessionTimeOut(id);  // the bundle has no text of its own
        return t.str() + " (#" + n + ")";
    };
    switch (code) {
        case 5:
        case 6:
        case 7:
        case 8:
            return Text(texts::toolbar::unrecoverableQuitClient().str() + "\n(" + n + ")");
        case 9:
            return Text(byCode() + "\n" + toDisplayText(clientId()).str());
        case 16:
        case 17:
            return Text(texts::world::serverWentDownQuitClient().str() + "\n(#" + n + ")");
        case 18:
        case 20:
            return Text(texts::world::userAssimilated().str() + "\n(" + n + ")");
        case 23:
        case 24:
            return Text(texts::toolbar::logoutWarning().str() + "(#" + n + ")");
        case 25: {
            std::string out = texts::toolbar::kickedLockedQuitClient().str() + " (#25)";
            // Details that are null or no object leave the plain kick notice, and each of the two
            // entries is optional on its own.
            const auto data = details.isObject() ? details.asObject() : nullptr;
            if (data && data->has("comment")) out += "\n" + escaped(data->get("comment")) + "\n";
            if (data && data->has("timeout")) {
                // 3900 seconds become 1 hour and 5 minutes: 3900 / 3600 = 1, and the remaining 300
                // / 60 = 5. Left-over seconds are dropped, so 59 shows as 0 hours and 0 minutes.
                const int32_t seconds = toInt32(data->get("timeout"));
                out += "\n" + texts::toolbar::kickedLockedQuitClientTime().str() + "\n" +
                       std::to_string(seconds / 3600) + " " + texts::toolbar::time_hours().str() + " " +
                       std::to_string(seconds % 3600 / 60) + " " + texts::toolbar::time_minutes().str() + " ";
            }
            return Text(out);
        }
        case 26:
            // The one case that builds no number into its text here; showErrorCode also gives it a
            // title and a button label.
            return texts::toolbar::clientError_26_Text();
        default:
            return Text(byCode());
    }
}

void ErrorManagerMediator::showErrorCode(int32_t level, int32_t code, Value details, bool showButton) {
    // Counting comes before show, which may return early, so a second fatal error is still counted
    // although its dialog is suppressed.
    if (level == ErrorLevel::FATAL && code != kUncountedCode) countError(code);
    const Text text = errorCodeText(code, details);
    // This code passes the reopen action, which makes the button open the client page again
    // instead of closing the dialog.
    if (code == 26) {
        show(level, text, DialogTextProvider::lineBreaksAsHtml(text), texts::toolbar::clientError_26_Title(),
             showButton, texts::toolbar::clientError_26_Button(), Text(kReopenAction), nullptr);
        return;
    }
    show(level, text, DialogTextProvider::lineBreaksAsHtml(text), Text(), showButton, Text(), Text(""), nullptr);
}

void ErrorManagerMediator::showErrorText(int32_t level, Text text, Text headline, bool showButton, Text buttonLabel,
                                         Text action, std::shared_ptr<Function> onButton) {
    // The text comes from the caller, so it is escaped before it becomes HTML, while the record
    // keeps it as it was given. The headline is recorded in its escaped form.
    const Text html = DialogTextProvider::escapeOutsideText(text);
    const Text head = headline.isNull() || headline.empty() ? Text() : StringUtils::escapeHTML(headline);
    show(level, text, html, head, showButton, std::move(buttonLabel), std::move(action), std::move(onButton));
}

void ErrorManagerMediator::countError(int32_t code) {
    auto& mapping = Mapping::getInstance();
    // Both domains must be set and equal; without the checks for null and empty, two missing
    // values would pass as production.
    const bool production = !mapping.mainDomain.isNull() && !mapping.productionDomain.isNull() &&
                            !mapping.mainDomain.empty() && mapping.mainDomain == mapping.productionDomain;
    if (!production) return;
    if (mapping.errorCounterHost.isNull() || mapping.errorCounterHost.empty()) {
        logger().warn("fatal error {0} is not counted: no error counter host is set", {Value(code)});
        return;
    }
    // 0 stands for no known user; the error is counted all the same.
    int32_t profileId = 0;
    try {
        if (auto user = authUser()) profileId = user->profileId();
    } catch (const Error& e) {
        // A session that cannot answer yet counts as no user.
        logger().debug("no profile id for the error counter: {0}", {Value(e.message())});
    }
    // Finished counters go; the answer is never read.
    std::erase_if(counters_, [](const std::unique_ptr<platform::URLLoader>& l) { return !l->isLoading(); });
    // Trailing slashes are cut before the path is appended: "host//" becomes "host".
    std::string host = mapping.errorCounterHost.str();
    while (!host.empty() && host.back() == '/') host.pop_back();
    // Both values are integers, so neither needs URL encoding.
    platform::URLRequest request(host + kErrorCounterPath + "?err=" + std::to_string(code) +
                                 "&pid=" + std::to_string(profileId));
    auto loader = std::make_unique<platform::URLLoader>(platform::HttpClient::of(Runtime::current()));
    // Nobody listens: the counter is the operator's statistics, not the user's concern.
    try {
        loader->load(request);
        // counters_ owns the loader while its request runs; without this the loader would be
        // destroyed on return. One whose start threw is not kept.
        counters_.push_back(std::move(loader));
    } catch (const Error& e) {
        logger().debug("the error counter request could not start: {0}", {Value(e.message())});
    }
}

// text is what the record keeps and html what the window shows. Nothing is escaped from here on,
// so html and headline must arrive ready for display.
void ErrorManagerMediator::show(int32_t level, Text text, Text html, Text headline, bool showButton, Text buttonLabel,
                                Text action, std::shared_ptr<Function> onButton) {
    auto& mapping = Mapping::getInstance();
    // 1. Nothing shows while the client restarts.
    if (mapping.restartInProgress) return;
    // 2. Debug errors show only to users who may see them.
    if (level == ErrorLevel::DEBUG && !userMaySeeDebug()) return;
    // 3. A fatal error shows once and stops the remote calls.
    const bool fatal = level == ErrorLevel::FATAL;
    if (fatal) {
        if (hasOpenFatal_) return;
        // Set before the close event goes out, so a fatal error raised by one of its listeners
        // ends at the check above instead of opening a second dialog.
        hasOpenFatal_ = true;
        disableRemoteCalls();
    }
    // Everyone tears down on the client-close event; that may remove this member from its
    // context, so it stays alive until its dialog is up.
    auto keep = shared_from_this();
    // The button handlers hold the mediator weakly: keep ends with this call, and a dialog may
    // stay on screen after the mediator is gone.
    std::weak_ptr<ErrorManagerMediator> weakSelf = std::static_pointer_cast<ErrorManagerMediator>(keep);

    auto dialog = std::make_shared<Dialog>();
    dialog->level = level;
    dialog->text = text.isNull() ? Text("") : text;
    dialog->headline = headline.isNull() ? Text("") : headline;
    // 5. What the button does.
    std::function<void()> click;
    // The record owns its window, and the window's listeners own the click handler; a strong
    // pointer to the record in that handler would close a cycle and keep all of them alive.
    std::weak_ptr<Dialog> weakDialog = dialog;
    const bool reopen = action == kReopenAction;
    if (reopen) {
        // Read before the close event, whose listeners may take down the session that knows the
        // room and the page address.
        dialog->reopen = makeReopenData();
        ClientCloseDispatcher::getInstance().dispatchClientClose();
    } else if (fatal) {
        if (!features::on(features::editor)) {
            // The world is told before the close event, since its bus may be gone afterwards. A
            // failure is only logged, because the dialog still has to come up.
            if (auto bus = Contexts::available(contexts::WorldBus)) {
                try {
                    bus->call("kicked", {});
                } catch (const Error& e) {
                    logger().warn("the world could not be told of the end: {0}", {Value(e.message())});
                }
            }
        }
        ClientCloseDispatcher::getInstance().dispatchClientClose();
        if (features::on(features::editor)) {
            // No action is wired in the editor. The button is hidden too, unless the caller's
            // label, action or handler calls for it below.
            showButton = false;
        } else if (features::on(features::mobile) || features::on(features::desktop)) {
            // A label from the caller is kept; the restart label fills in only when there is none.
            if (buttonLabel.isNull() || buttonLabel.empty()) buttonLabel = texts::world::buttonLabelRestart();
            click = platform::weakly(weakSelf, &ErrorManagerMediator::restartApp);
        } else {
            click = platform::weakly(
                weakSelf,
                [](ErrorManagerMediator* self, const std::weak_ptr<Dialog>& shown) {
                    if (auto d = shown.lock()) self->closeFatal(*d);
                },
                weakDialog);
        }
    } else {
        click = platform::weakly(
            weakSelf,
            [](ErrorManagerMediator* self, const std::weak_ptr<Dialog>& shown) {
                if (auto d = shown.lock()) self->closeNonFatal(*d);
            },
            weakDialog);
    }
    // 6. The dialog's button.
    dialog->buttonLabel = buttonLabel.isNull() ? Text("") : buttonLabel;
    // A false showButton does not hide the button by itself: a label, an action or a handler is
    // enough to show it. On mobile and desktop a fatal error therefore has its button in any case,
    // through the restart label.
    dialog->hasButton =
        showButton || !dialog->buttonLabel.empty() || (!action.isNull() && !action.empty()) || onButton != nullptr;
    // Recorded before any display is tried, so the dialog is known even where no window can be
    // made.
    dialogs_.push_back(dialog);

    // 4. and 7. A dialog is made only where it can be shown; headless it is recorded only.
    auto gui = canUseGui_ ? Contexts::available(contexts::GuiManager) : nullptr;
    // The GUI manager is looked up only now, after a possible close event: if that has cleared
    // canUseGui_, the window needs a top level to appear on.
    if (gui || platform::SystemManager::topLevel()) {
        auto window = std::make_shared<StandardDialog>();
        window->setIsTextSelectable(true);
        if (!html.isNull() && !html.empty()) window->setCopyText(DialogTextProvider::fixed(html));
        if (!headline.isNull() && !headline.empty()) window->setHeadline(DialogTextProvider::fixed(headline));
        if (!dialog->buttonLabel.empty())
            window->setButtonLabelProvider(DialogTextProvider::fixed(dialog->buttonLabel));
        window->setIsButtonHidden(!dialog->hasButton);
        dialog->window = window;
        const Text clicked(StandardDialog::DIALOG_BUTTON_CLICKED);
        // The mediator's own action is added first, then the reopening, then the caller's handler;
        // onPress below runs them in the same order.
        if (click) dialog->clicks.push_back(window->addEventListener(clicked, [click](Event&) { click(); }));
        if (auto data = dialog->reopen)
            dialog->clicks.push_back(window->addEventListener(clicked, [data](Event&) { data->reopen(); }));
        if (onButton)
            dialog->clicks.push_back(window->addEventListener(clicked, [onButton](Event&) { onButton->call({}); }));
        display(*dialog);
    } else {
        // Without a window the recorded dialog's button still does what it would.
        dialog->onPress = [click, data = dialog->reopen, onButton] {
            if (click) click();
            if (data) data->reopen();
            if (onButton) onButton->call({});
        };
    }
    // 8. Videos hide while the dialog shows.
    mapping.setDialogRequestsVideoHide(true);
}

void ErrorManagerMediator::display(Dialog& dialog) {
    if (auto gui = canUseGui_ ? Contexts::available(contexts::GuiManager) : nullptr) {
        dialog.throughGuiManager = true;
        gui->as<IGuiManager>().addModalDialog(dialog.window);
        return;
    }
    // A pop-up that fails to show must not raise a further error from within error handling, so it
    // is only logged; the record stays.
    try {
        PopUpManager::addPopUp(dialog.window, nullptr, true);
        PopUpManager::centerPopUp(dialog.window);
    } catch (const Error& e) {
        logger().warn("the error dialog could not be shown: {0}", {Value(e.message())});
    }
}

// Only the window goes; the record stays in dialogs_, marked as no longer open. Without a window
// the mark is all that changes.
void ErrorManagerMediator::removeDialog(Dialog& dialog) {
    dialog.open = false;
    if (!dialog.window) return;
    // Follows the route noted at display time, not canUseGui_, which may have turned false since.
    // If the GUI manager is gone by now, nothing more is done.
    if (dialog.throughGuiManager) {
        if (auto gui = Contexts::available(contexts::GuiManager))
            gui->as<IGuiManager>().removeModalDialog(dialog.window);
        return;
    }
    PopUpManager::removePopUp(dialog.window);
}

// Presses the button from code: with a window it raises the event the click listeners wait for,
// otherwise it runs onPress. A null dialog or one without a button is ignored.
void ErrorManagerMediator::pressButton(const std::shared_ptr<Dialog>& dialog) {
    if (!dialog || !dialog->hasButton) return;
    auto keep = dialog;  // a handler may end this member's run
    if (dialog->window) {
        dialog->window->dispatchEvent(std::make_shared<Event>(Text(StandardDialog::DIALOG_BUTTON_CLICKED)));
    } else if (dialog->onPress) {
        // A copy runs, so the function stays whole even if a handler changes the record's onPress.
        auto press = dialog->onPress;
        press();
    }
}

// Returns data in every case. If there is no user or the session throws midway, the fields read so
// far are kept and the others stay unset.
std::shared_ptr<ReopenFSData> ErrorManagerMediator::makeReopenData() const {
    auto data = std::make_shared<ReopenFSData>();
    try {
        if (auto user = authUser()) {
            data->reopenRoom = user->currentRoom();
            if (auto profile = user->profile()) data->clientWindowUrl = clientWindowUrlOf(profile->linkInfo());
        }
    } catch (const Error& e) {
        logger().warn("the client page to open again is not known: {0}", {Value(e.message())});
    }
    return data;
}

// The dialog goes first, so it disappears even where the page may not be closed. Unlike
// closeNonFatal, this leaves the request to hide videos in place.
void ErrorManagerMediator::closeFatal(Dialog& dialog) {
    removeDialog(dialog);
    // Only a client that is its own page may close the page; embedded, the dialog just goes.
    if (!ClientCloseDispatcher::isOwnSandbox()) return;
    auto globals = KalvoVMGlobals::getInstance();
    auto page = globals && globals->application() ? globals->application()->page() : nullptr;
    if (!page) return;
    try {
        // Without a page bridge the host closes the window itself: no "javascript:" address is
        // ever navigated to.
        if (page->available())
            page->call("closeWindow", {});
        else
            page->closeWindow();
    } catch (const Error& e) {
        // The client is over either way; the page may refuse to be closed.
        logger().debug("closing the page window failed: {0}", {Value(e.message())});
    }
}

void ErrorManagerMediator::closeNonFatal(Dialog& dialog) {
    Mapping::getInstance().setDialogRequestsVideoHide(false);
    removeDialog(dialog);
}

// Does nothing when no Behavior context is registered.
void ErrorManagerMediator::restartApp() const {
    // The dialog stays: the restart replaces everything.
    if (auto behavior = Contexts::available(contexts::Behavior)) behavior->as<IAppMasterSwitch>().restart();
}

bool ErrorManagerMediator::userMaySeeDebug() const {
    try {
        auto user = authUser();
        return user && user->hasPrivilege(Text(kDebugPrivilege));
    } catch (const Error& e) {
        // A user session that cannot answer yet is no user with the privilege.
        logger().debug("no user to check the debug privilege: {0}", {Value(e.message())});
        return false;
    }
}

// Without a registered RPC manager there is nothing to stop, and show goes on to its dialog.
void ErrorManagerMediator::disableRemoteCalls() const {
    if (auto rpc = Contexts::available(contexts::RPCManager)) rpc->as<IRPCManager>().disableRPC();
}

}  // namespace kalvo
