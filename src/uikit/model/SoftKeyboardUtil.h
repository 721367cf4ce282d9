#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "platform/value/Text.h"
#include "platform/value/Value.h"

namespace kalvo {

namespace platform {
class FocusManager;
}

// A text input that a soft keyboard may serve, with the keyboard settings of the input.
class IKalvoTextInput {
public:
    virtual ~IKalvoTextInput() = default;

    virtual Text text() const = 0;
    virtual void setText(const Text& text) = 0;
    virtual bool displayAsPassword() const = 0;
    virtual int32_t maxChars() const = 0;
    // The characters allowed, in the framework's restriction syntax.
    virtual Text restrict() const = 0;
    virtual bool editable() const = 0;
    virtual void setEditable(bool editable) = 0;
    virtual void validateNow() = 0;
    virtual void setStyle(const Text& name, Value value) = 0;
    virtual Value getStyle(std::string_view name) const = 0;
    virtual void setFocus() = 0;
    virtual platform::FocusManager* focusManager() const = 0;
    // "default", "email", ...
    virtual Text softKeyboardType() const = 0;
    // "sentence", ...
    virtual Text autoCapitalize() const = 0;
    virtual bool skipSymbols() const = 0;
    virtual bool hideOnMobileEnter() const = 0;
};

// Told the keyboard's top edge (a stage y) and a value that is not 0 while it is shown.
using SoftKeyboardUpdate = std::function<void(int32_t keyboardTop, int32_t shown)>;
// Callbacks are told apart by identity: unregister the pointer that was registered.
using SoftKeyboardUpdatePtr = std::shared_ptr<SoftKeyboardUpdate>;

// The handler of the device keyboard. This base is the built-in one: no keyboard is present or
// active and every operation does nothing; a build with a device keyboard registers a subclass.
class SoftKeyboardHandler {
public:
    virtual ~SoftKeyboardHandler() = default;

    virtual bool added() const { return false; }
    virtual void watch(IKalvoTextInput&, bool /*flag*/ = true) {}
    virtual void unwatch(IKalvoTextInput&) {}
    virtual void unwatchAutomatically(IKalvoTextInput&, bool /*on*/) {}
    virtual bool active() const { return false; }
    // Drops the text held for the input being typed into.
    virtual void discardTextInputText() {}
    virtual void registerSoftKeyboardUpdate(const SoftKeyboardUpdatePtr&, bool /*flag*/ = false) {}
    virtual void unregisterSoftKeyboardUpdate(const SoftKeyboardUpdatePtr&) {}
};

// The one way to the soft keyboard: every call goes to the current runtime's handler, a
// built-in one until another is registered.
class SoftKeyboardUtil {
public:
    SoftKeyboardUtil() = delete;

    // Replaces the runtime's handler; null makes the next use create a built-in one. Inputs
    // watched before are not handed over. The handler ends with the runtime.
    static void registerHandler(std::shared_ptr<SoftKeyboardHandler> handler);
    static bool added();
    static void watch(IKalvoTextInput& input, bool flag = false);
    static void unwatch(IKalvoTextInput& input);
    static void unwatchAutomatically(IKalvoTextInput& input, bool on);
    static bool active();
    static void discardTextInputText();
    static void registerSoftKeyboardUpdate(const SoftKeyboardUpdatePtr& callback, bool flag = false);
    static void unregisterSoftKeyboardUpdate(const SoftKeyboardUpdatePtr& callback);

    // The handler now serving (made when there is none).
    static std::shared_ptr<SoftKeyboardHandler> handler();
};

}  // namespace kalvo
