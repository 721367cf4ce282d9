#pragma once

#include <string>
#include <string_view>

namespace kalvo {

// Turns a relative path of the client's own files into the address to fetch.
class IVersionsProvider {
public:
    virtual ~IVersionsProvider() = default;
    virtual std::string getPath(std::string_view path) = 0;
};

}  // namespace kalvo
