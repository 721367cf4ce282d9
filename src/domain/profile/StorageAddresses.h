#pragma once

#include <string_view>

#include "platform/value/Value.h"

namespace kalvo {

// The two base addresses of the cloud file storage and how a file's address is built from them.
// Both bases are empty until the link set has been applied.
class StorageAddresses {
public:
    static constexpr std::string_view kStoragePrefix = "s3:";

    void setBases(Text publicBase, Text protectedBase);
    const Text& publicBase() const { return publicBase_; }
    const Text& protectedBase() const { return protectedBase_; }

    // No path: no address; with a signature: protected base + path + "?" + signature; else the
    // public base followed by the path.
    Text address(const Text& path, const Text& signature = Text()) const;
    // A directory named "s3:<rest>": the address of the rest followed by the suffix ("/swf",
    // "/thumb/preview_300.png"); none for a name of another form.
    Text storageAddress(const Text& name, std::string_view suffix) const;

private:
    Text publicBase_{""};
    Text protectedBase_{""};
};

}  // namespace kalvo
