#include "module/error/ErrorManagerMediator.h"

#include <string>

#include "callproxy/CallProxy.h"
#include "core/adapter/ILocaleBundles.h"
#include "core/context/Contexts.h"
#include "core/emergency/ClientCloseDispatcher.h"
#include "core/logging/ErrorLevel.h"
#include "core/mapping/Mapping.h"
#include "core/vm/KalvoVMGlobals.h"
#include "platform/log/Log.h"
#include "platform/value/Coerce.h"
#include "platform/value/Error.h"

namespace kalvo {

namespace {

const Logger& logger() {
    return *Log::instance().getLogger("com.kalvo.module.error.ErrorManagerMediator");
}

constexpr std::string_view kDebugPrivilege = "SHOW_DEBUG_INFO";

struct FallbackText {
    std::string_view bundle;
    std::string_view key;
    std::string_view text;
};

// What the dialogs say while the client carries no locale bundles.
constexpr FallbackText kEnglish[] = {
    {"toolbar", "unrecoverableQuitClient",
     "An error occurred that the client cannot recover from. Please restart the client."},
    {"toolbar", "logoutWarning", "You have been logged out. "},
    {"toolbar", "kickedLockedQuitClient", "You have been removed from the world."},
    {"toolbar", "kickedLockedQuitClientTime", "You may come back in:"},
    {"toolbar", "time_hours", "hours"},
    {"toolbar", "time_minutes", "minutes"},
    {"toolbar", "sessionTimeOut", "Your session has ended. Please restart the client. Client id: {0}"},
    {"world", "serverWentDownQuitClient", "The server has shut down. Please restart the client."},
    {"world", "userAssimilated", "You have signed on elsewhere, so this session has ended."},
};

// Replaces "{0}", "{1}" ... by the text forms of the parameters.
std::string fill(std::string_view text, const ValueList& parameters) {
    std::string out(text);
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        const std::string token = "{" + std::to_string(i) + "}";
        const std::string value = toDisplayText(parameters[i]).str();
        for (auto at = out.find(token); at != std::string::npos; at = out.find(token, at + value.size()))
            out.replace(at, token.size(), value);
    }
    return out;
}

Value clientId() {
    const Text& uct = Mapping::getInstance().assignedUCT;
    return Value(uct.isNull() ? Text("") : uct);
}

}  // namespace

const ClassInfo& ErrorManagerMediator::classInfoStatic() {
    static const ClassInfo info(
        {.qualifiedName = "com.kalvo.module.error::ErrorManagerMediator",
         .base = &Object::classInfoStatic(),
         .factory = [] { return std::static_pointer_cast<Object>(std::make_shared<ErrorManagerMediator>()); }});
    return info;
}

Text ErrorManagerMediator::localeText(std::string_view bundle, std::string_view key,
                                      const ValueList& parameters) const {
    if (bundles_) {
        Text found = bundles_->getString(Text(bundle), Text(key), Value(makeArray(parameters)), Value::null());
        if (!found.isNull()) return found;
    }
    for (const auto& entry : kEnglish)
        if (entry.bundle == bundle && entry.key == key) return Text(fill(entry.text, parameters));
    return Text();
}

Text ErrorManagerMediator::errorCodeText(int32_t code, const Value& details) const {
    const std::string n = std::to_string(code);
    auto text = [this](std::string_view bundle, std::string_view key) {
        return localeText(bundle, key).str();  // a missing text reads as empty
    };
    // The text of the code itself, else the session text; both name the client id.
    auto byCode = [&] {
        Text t = localeText("toolbar", "clientError_" + n, {clientId()});
        if (t.isNull()) t = localeText("toolbar", "sessionTimeOut", {clientId()});
        return t.str() + " (#" + n + ")";
    };
    switch (code) {
        case 5:
        case 6:
        case 7:
        case 8:
            return Text(text("toolbar", "unrecoverableQuitClient") + "\n(" + n + ")");
        case 9:
            return Text(byCode() + "\n" + toDisplayText(clientId()).str());
        case 16:
        case 17:
            return Text(text("world", "serverWentDownQuitClient") + "\n(#" + n + ")");
        case 18:
        case 20:
            return Text(text("world", "userAssimilated") + "\n(" + n + ")");
        case 23:
        case 24:
            return Text(text("toolbar", "logoutWarning") + "(#" + n + ")");
        case 25: {
            std::string out = text("toolbar", "kickedLockedQuitClient") + " (#25)";
            const auto data = details.isObject() ? details.asObject() : nullptr;
            if (data && data->has("comment")) out += "\n" + toDisplayText(data->get("comment")).str() + "\n";
            if (data && data->has("timeout")) {
                const int32_t seconds = toInt32(data->get("timeout"));
                out += "\n" + text("toolbar", "kickedLockedQuitClientTime") + "\n" + std::to_string(seconds / 3600) +
                       " " + text("toolbar", "time_hours") + " " + std::to_string(seconds % 3600 / 60) + " " +
                       text("toolbar", "time_minutes") + " ";
            }
            return Text(out);
        }
        default:
            return Text(byCode());
    }
}

void ErrorManagerMediator::showErrorCode(int32_t level, int32_t code, Value details, bool showButton) {
    showErrorText(level, errorCodeText(code, details), Text(), showButton);
}

void ErrorManagerMediator::showErrorText(int32_t level, Text text, Text headline, bool showButton, Text buttonLabel,
                                         Text action, std::shared_ptr<Function> onButton) {
    auto& mapping = Mapping::getInstance();
    if (mapping.restartInProgress) return;
    if (level == ErrorLevel::DEBUG && !userMaySeeDebug()) return;
    const bool fatal = level == ErrorLevel::FATAL;
    if (fatal) {
        if (hasOpenFatal_) return;
        hasOpenFatal_ = true;
        disableRemoteCalls();
    }

    auto dialog = std::make_shared<Dialog>();
    dialog->level = level;
    dialog->text = text.isNull() ? Text("") : text;
    dialog->headline = headline.isNull() ? Text("") : headline;
    dialog->buttonLabel = buttonLabel;
    dialog->hasButton = showButton || !buttonLabel.empty() || !action.empty() || onButton != nullptr;

    std::weak_ptr<ErrorManagerMediator> weakSelf = std::static_pointer_cast<ErrorManagerMediator>(shared_from_this());
    std::weak_ptr<Dialog> weakDialog = dialog;
    dialog->onClick = [weakSelf, weakDialog, fatal, onButton] {
        auto self = weakSelf.lock();
        auto d = weakDialog.lock();
        if (!self || !d) return;
        if (fatal)
            self->closeFatal(*d);
        else
            self->closeNonFatal(*d);
        if (onButton) onButton->call({});
    };
    // Everyone tears down before the user reads that the client is over; that may remove this
    // member from its context, so it stays alive until its dialog is up.
    auto keep = shared_from_this();
    if (fatal) ClientCloseDispatcher::getInstance().dispatchClientClose();

    dialogs_.push_back(dialog);
    show(dialog);
    mapping.setDialogRequestsVideoHide(true);
}

void ErrorManagerMediator::pressButton(const std::shared_ptr<Dialog>& dialog) {
    if (!dialog || !dialog->open || !dialog->onClick) return;
    auto click = dialog->onClick;  // the handler may end this member's run
    click();
}

void ErrorManagerMediator::show(const std::shared_ptr<Dialog>& dialog) {
    auto globals = KalvoVMGlobals::getInstance();
    auto root = globals ? globals->systemManager() : nullptr;
    if (!root) return;  // headless: the dialog is recorded only
    std::vector<AlertWindow::Button> buttons;
    if (dialog->hasButton) buttons.push_back({dialog->buttonLabel.empty() ? Text("OK") : dialog->buttonLabel, 0});
    dialog->window = AlertWindow::create(dialog->headline, dialog->text, std::move(buttons));
    std::weak_ptr<ErrorManagerMediator> weakSelf = std::static_pointer_cast<ErrorManagerMediator>(shared_from_this());
    std::weak_ptr<Dialog> weakDialog = dialog;
    dialog->window->setButtonHandler([weakSelf, weakDialog](uint32_t) {
        if (auto self = weakSelf.lock()) self->pressButton(weakDialog.lock());
    });
    dialog->window->showOver(*root);
}

void ErrorManagerMediator::closeFatal(Dialog& dialog) {
    dialog.open = false;
    if (dialog.window) dialog.window->close();
    // Only a client that is its own page may close the page; embedded, the dialog just goes.
    if (!ClientCloseDispatcher::isOwnSandbox()) return;
    auto globals = KalvoVMGlobals::getInstance();
    auto page = globals && globals->application() ? globals->application()->page() : nullptr;
    if (!page) return;
    try {
        if (page->available())
            page->call("closeWindow", {});
        else
            page->closeWindow();
    } catch (const Error& e) {
        // The client is over either way; the page may refuse to be closed.
        logger().debug("closing the page window failed: {0}", {Value(Text(e.what()))});
    }
}

void ErrorManagerMediator::closeNonFatal(Dialog& dialog) {
    dialog.open = false;
    if (dialog.window) dialog.window->close();
    // Videos stay hidden while any other dialog of ours is still open.
    for (const auto& d : dialogs_)
        if (d->open) return;
    Mapping::getInstance().setDialogRequestsVideoHide(false);
}

bool ErrorManagerMediator::userMaySeeDebug() const {
    try {
        auto user = Contexts::available("com.kalvo::User");
        if (!user) return false;
        auto authUser = user->as<IUserHost>().authUser();
        return authUser && authUser->hasPrivilege(Text(kDebugPrivilege));
    } catch (const Error& e) {
        // A user session that cannot answer yet is no user with the privilege.
        logger().debug("no user to check the debug privilege: {0}", {Value(Text(e.what()))});
        return false;
    }
}

void ErrorManagerMediator::disableRemoteCalls() const {
    if (auto rpc = Contexts::available("com.kalvo::RPCManager")) rpc->as<IRPCManager>().disableRPC();
}

}  // namespace kalvo
