#pragma once

#include <string_view>

namespace kalvo {

// Opens links and pop-up windows of the hosting page, always leaving full screen first.
class IHttpHost {
public:
    virtual ~IHttpHost() = default;
    virtual void openLink(std::string_view url, std::string_view window) = 0;
    virtual void openPopup(std::string_view link, std::string_view window, std::string_view features) = 0;
};

}  // namespace kalvo
