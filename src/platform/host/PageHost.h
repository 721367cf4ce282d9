#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/util/Subscription.h"
#include "platform/value/Error.h"
#include "platform/value/Value.h"

namespace kalvo::platform {

// A page function refused by the page's sandbox.
class SecurityError : public Error {
public:
    using Error::Error;
};

// The page or application shell that hosts the client: its script functions, the callbacks
// it may call, and the browser windows it opens.
class PageHost {
public:
    virtual ~PageHost() = default;

    // Whether the page's script functions can be called at all.
    virtual bool available() const = 0;
    // Calls a page function. Throws Error when no page is there, SecurityError when the page refuses.
    virtual Value call(std::string_view function, Args args) = 0;
    // Offers a function the page may call; dropping the subscription withdraws it.
    virtual Subscription addCallback(Text name, std::function<Value(Args)> callback) = 0;
    // Opens an address in the named window (empty: the default window). Only http and https
    // addresses are opened; false when the address was refused or could not be opened.
    virtual bool navigateToUrl(std::string_view url, std::string_view window) = 0;
    // Closes the page's window (the page's own "closeWindow"); never reachable through a link.
    virtual void closeWindow() = 0;

    // An absolute http or https address without control characters.
    static bool isWebAddress(std::string_view url);
};

// The desktop has no page: calls report it unavailable, and links open in the user's browser
// through xdg-open, started with an argument vector and never through a shell.
class DesktopPageHost : public PageHost {
public:
    // Starts a program detached from the client; true when it was started.
    using Launcher = std::function<bool(const std::vector<std::string>& argv)>;

    DesktopPageHost();
    explicit DesktopPageHost(Launcher launcher) : launcher_(std::move(launcher)) {}

    bool available() const override { return false; }
    Value call(std::string_view function, Args args) override;
    Subscription addCallback(Text name, std::function<Value(Args)> callback) override;
    bool navigateToUrl(std::string_view url, std::string_view window) override;
    void closeWindow() override {}

    // fork, fork again and exec, so the browser neither blocks the loop nor stays a zombie.
    static bool spawnDetached(const std::vector<std::string>& argv);

private:
    Launcher launcher_;
};

}  // namespace kalvo::platform

namespace kalvo {
using platform::DesktopPageHost;
using platform::PageHost;
using platform::SecurityError;
}  // namespace kalvo
