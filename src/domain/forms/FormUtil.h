#pragma once

#include <functional>
#include <memory>

#include "domain/services/IKalvoRPCManager.h"
#include "platform/ui/UIComponent.h"
#include "platform/value/Value.h"

namespace kalvo {

class FormBase;

// Sends forms and finds their fields. The remote-call manager and the locale texts come from
// the configuration of the current runtime; without a manager nothing can be sent.
class FormUtil {
public:
    FormUtil() = delete;

    struct Configuration {
        // The RPC manager to send through. When not set, the context "com.kalvo::RPCManager" of
        // the context registry is used; without either, nothing is sent.
        std::function<std::shared_ptr<IKalvoRPCManager>()> rpcManager;
        // Locale text of (bundle, key) with "{0}" replaced by the parameter (null: none).
        std::function<Text(const Text& bundle, const Text& key, const Value& parameter)> localeText;
        // FormValidationUtil's property of a field; absent when the UI counterpart is absent.
        std::function<Text(const UIComponentPtr&)> propertyForComponent;
    };
    static void configure(Configuration configuration);
    static const Configuration& configuration();

    // Validates, then sends the form to the destination and operation, extras after it.
    static bool commitFormAtDestination(FormBase& form, const Text& destination, const Text& operation,
                                        Args extra = {});
    // Sends without validating. False when no manager is there to send through.
    static bool commitForm(FormBase& form, const Text& destination, const Text& operation, Args extra = {});

    static UIComponentPtr getUIComponent(const UIComponentPtr& root, const Text& name, bool deep);
    static Text getPropertyForComponent(const UIComponentPtr& component);

private:
    static bool commitThroughContexts(FormBase& form, const Text& destination, const Text& operation, Args extra);
    static UIComponentPtr getChildByNameRecursive(const Text& name, const UIComponentPtr& parent);
};

}  // namespace kalvo
