#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "callproxy/interfaces/core/Core.gen.h"
#include "platform/util/Subscription.h"
#include "runtime/mvc/ControllerMediator.h"

namespace kalvo {

class StandardDialog;

namespace platform {
class URLLoader;
}

// What the reopen dialog's button needs: the client's own page and the room to come back to.
// A click opens the page again in a new window, outside full screen.
class ReopenFSData {
public:
    Text clientWindowUrl;
    Text reopenRoom;  // empty: no current room

    // The page address with the room and "allowfs=false" as request variables.
    std::string reopenUrl() const;
    void reopen() const;
};

// The member of "com.kalvo::ErrorManager": the one place where a failure the user should see
// becomes a dialog. The first fatal error of a run is final: it stops remote calls, raises the
// client-close event and is the only fatal dialog ever shown.
class ErrorManagerMediator : public Mediator, public IErrorManager {
public:
    static constexpr const char* kErrorCounterPath = "/kalvo-web/client/errors/incr.do";
    static constexpr const char* kReopenAction = "reopenFullScreen";

    // One dialog this member showed, kept for the run.
    struct Dialog {
        int32_t level = 0;
        Text text;  // as composed, line breaks as "\n"
        Text headline;
        bool hasButton = true;
        Text buttonLabel;
        std::shared_ptr<StandardDialog> window;
        bool throughGuiManager = false;  // else a pop-up over the application
        bool open = true;
        std::shared_ptr<ReopenFSData> reopen;
        std::vector<Subscription> clicks;
        std::function<void()> onPress;  // what the button does while there is no window
    };

    ErrorManagerMediator();
    ~ErrorManagerMediator() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text("ErrorManager"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IErrorManager::desc}; }
    void initialize() override;
    void dispose() override {}

    void showErrorCode(int32_t level, int32_t code, Value details = Value::null(), bool showButton = true) override;
    // text comes from anywhere (fault texts among others): it is shown as plain text.
    void showErrorText(int32_t level, Text text, Text headline = Text(), bool showButton = true,
                       Text buttonLabel = Text(), Text action = Text(""),
                       std::shared_ptr<Function> onButton = nullptr) override;

    // The text shown for an error code (details: what the raiser passed with it), as HTML with
    // "\n" for line breaks: locale texts keep their markup, what came from outside is escaped.
    Text errorCodeText(int32_t code, const Value& details) const;

    const std::vector<std::shared_ptr<Dialog>>& dialogs() const { return dialogs_; }
    bool hasOpenFatal() const { return hasOpenFatal_; }
    bool canUseGui() const { return canUseGui_; }
    // What a click on the dialog's button does.
    void pressButton(const std::shared_ptr<Dialog>& dialog);

private:
    void clientClosing();
    void show(int32_t level, Text text, Text html, Text headline, bool showButton, Text buttonLabel, Text action,
              std::shared_ptr<Function> onButton);
    void countError(int32_t code);
    bool userMaySeeDebug() const;
    void disableRemoteCalls() const;
    void closeFatal(Dialog& dialog);
    void closeNonFatal(Dialog& dialog);
    void restartApp() const;
    void removeDialog(Dialog& dialog);
    void display(Dialog& dialog);
    std::shared_ptr<ReopenFSData> makeReopenData() const;

    bool hasOpenFatal_ = false;
    bool canUseGui_ = true;
    Subscription clientClose_;
    std::vector<std::shared_ptr<Dialog>> dialogs_;
    std::vector<std::unique_ptr<platform::URLLoader>> counters_;
};

}  // namespace kalvo
