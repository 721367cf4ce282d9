#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/http/IHttpHost.h"
#include "platform/host/PageHost.h"

namespace kalvo {

// The one page host of the client that every context facade hands out as httpHost. Links
// come from data (room objects, messages, settings), so only http and https addresses open.
class HttpHost : public IHttpHost {
public:
    explicit HttpHost(std::shared_ptr<PageHost> page) : page_(std::move(page)) {}

    // Leaves full screen, then opens the address in the named window (empty: the default one).
    void navigateToUrl(std::string_view url, std::string_view window = {});
    void openLink(std::string_view url, std::string_view window) override { navigateToUrl(url, window); }
    void openPopup(std::string_view link, std::string_view window, std::string_view features) override;
    // Closes the page window: an internal call of the client, never a link.
    void closeWindow();

    const std::shared_ptr<PageHost>& page() const { return page_; }

    // The address with one more request variable, before any fragment.
    static std::string withRequestVariable(std::string_view url, std::string_view name, std::string_view value);

private:
    void leaveFullScreen();
    bool refuseUnsafe(std::string_view url) const;

    std::shared_ptr<PageHost> page_;
};

}  // namespace kalvo
