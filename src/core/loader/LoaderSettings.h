#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/media/ApplicationDomain.h"
#include "platform/value/Value.h"

namespace kalvo {

class IQueue;
class Queue;

// Where the client runs: the sandbox kinds that loaders and the start-up report name.
enum class SandboxType { Application, Remote, LocalTrusted, LocalWithFile, LocalWithNetwork };

// The settings and environment the client's loaders read, one record per runtime. Start-up
// fills it; every field has a harmless default. Code inside loaded bytes never runs, so the
// sandbox kind and the code and security domains only decide what is recorded in a load's
// context.
struct LoaderSettings {
    static LoaderSettings& get();  // of the current runtime
    LoaderSettings() = default;
    LoaderSettings(const LoaderSettings&) = delete;
    LoaderSettings& operator=(const LoaderSettings&) = delete;
    // Frees the requests left in a queue made here (they and the queue refer to each other).
    ~LoaderSettings();

    SandboxType sandboxType = SandboxType::Application;
    // The operator's own domains ("example.com"): their hosts and subdomains share the
    // client's security domain when the client runs from a web page.
    std::vector<std::string> operatorDomains;
    // The code domain of loaded content (the world controller's content domain).
    std::shared_ptr<ApplicationDomain> contentDomain;
    // The queue that loaders made without one join. Null: the facade's loading queue, or one
    // of 8 slots made on first use.
    std::shared_ptr<IQueue> loadingQueue;

    // What the failure log names.
    std::string clientUrl;
    std::string operatingSystem = "Linux";
    std::string playerType = "Desktop";
    std::string playerVersion;
    // The signed-on user's profile id, 0 when nobody is signed on. Null: asked of the user
    // context ("com.kalvo::User", its authUser's profileId) when it is available.
    std::function<int32_t()> profileId;
    // Asks the hosting page's script one of "browserName", "browserVersion", "userAgent";
    // a null text when there is no page or the call fails. Asked once per runtime.
    std::function<Text(std::string_view what)> pageScript;
    // Requests the cross-domain policy file of a URL's server (the channel layer's policy
    // checker); nothing when unset.
    std::function<void(const std::string& url)> checkURLPolicy;

    // The queue for a loader made without one.
    std::shared_ptr<IQueue> sharedQueue();
    int32_t currentProfileId() const;
    // "null" for each text the page could not give. Filled on first use, then reused.
    struct BrowserTexts {
        std::string name, version, userAgent;
    };
    const BrowserTexts& browserTexts();
    // The host equals one of the operator's domains or ends with "." and one of them.
    bool isOperatorHost(std::string_view url) const;

private:
    std::shared_ptr<BrowserTexts> browser_;
    std::shared_ptr<Queue> madeQueue_;
};

// The queue id of a request without a URL: the decimal text of a random number in [0, 1)
// from the runtime's loop.
Text drawRandomQueueId();
// The host name of an http(s) URL, in lower case; empty when there is none.
std::string hostOfUrl(std::string_view url);
// The URL without its query and fragment: signed addresses carry their secret there.
std::string urlWithoutQuery(std::string_view url);

}  // namespace kalvo
