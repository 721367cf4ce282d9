#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "callproxy/interfaces/core/Core.gen.h"
#include "core/mvc/ControllerMediator.h"
#include "uikit/AlertWindow.h"

namespace kalvo {

class ILocaleBundles;

// The member of "com.kalvo::ErrorManager": the one place where a failure the user should see
// becomes a dialog. The first fatal error of a run is final: it stops remote calls, raises the
// client-close event and is the only fatal dialog ever shown.
class ErrorManagerMediator : public Mediator, public IErrorManager {
public:
    // One dialog this member showed, kept for the run.
    struct Dialog {
        int32_t level = 0;
        Text text;
        Text headline;
        bool hasButton = true;
        Text buttonLabel;
        std::shared_ptr<AlertWindow> window;  // null without a display root
        bool open = true;
        std::function<void()> onClick;  // what its button does
    };

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    Text getMediatorName() const override { return Text("ErrorManager"); }
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IErrorManager::desc}; }
    void initialize() override {}
    void dispose() override {}

    void showErrorCode(int32_t level, int32_t code, Value details = Value::null(), bool showButton = true) override;
    void showErrorText(int32_t level, Text text, Text headline = Text(), bool showButton = true,
                       Text buttonLabel = Text(), Text action = Text(""),
                       std::shared_ptr<Function> onButton = nullptr) override;

    // The text shown for an error code (details: what the raiser passed with it).
    Text errorCodeText(int32_t code, const Value& details) const;
    // The text of key in a locale bundle with "{0}" ... filled in; English texts stand in
    // while no bundle is there. Null when neither knows the key.
    Text localeText(std::string_view bundle, std::string_view key, const ValueList& parameters = {}) const;
    void setLocaleBundles(std::shared_ptr<ILocaleBundles> bundles) { bundles_ = std::move(bundles); }

    const std::vector<std::shared_ptr<Dialog>>& dialogs() const { return dialogs_; }
    bool hasOpenFatal() const { return hasOpenFatal_; }
    // What the dialog's button does (a click on it).
    void pressButton(const std::shared_ptr<Dialog>& dialog);

private:
    bool userMaySeeDebug() const;
    void disableRemoteCalls() const;
    void closeFatal(Dialog& dialog);
    void closeNonFatal(Dialog& dialog);
    void show(const std::shared_ptr<Dialog>& dialog);

    bool hasOpenFatal_ = false;
    std::shared_ptr<ILocaleBundles> bundles_;
    std::vector<std::shared_ptr<Dialog>> dialogs_;
};

}  // namespace kalvo
