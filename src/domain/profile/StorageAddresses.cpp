/*
 * Builds file addresses by joining texts: setBases stores the two bases, address picks one by
 * whether a signature is given, and storageAddress strips the prefix and goes through address
 * unsigned.
 */
#include "domain/profile/StorageAddresses.h"

#include <string>

namespace kalvo {

namespace {

Text orEmpty(Text t) {
    return t.isNull() ? Text("") : std::move(t);
}

}  // namespace

void StorageAddresses::setBases(Text publicBase, Text protectedBase) {
    publicBase_ = orEmpty(std::move(publicBase));
    protectedBase_ = orEmpty(std::move(protectedBase));
}

Text StorageAddresses::address(const Text& path, const Text& signature) const {
    if (path.isNull() || path.view().empty()) return Text();
    if (!signature.isNull() && !signature.view().empty())
        return Text(std::string(protectedBase_.view()) + std::string(path.view()) + "?" +
                    std::string(signature.view()));
    return Text(std::string(publicBase_.view()) + std::string(path.view()));
}

// "s3:cat" with "/swf" gives the public base followed by "cat/swf". No slash is put in between,
// and the prefix must match in case.
Text StorageAddresses::storageAddress(const Text& name, std::string_view suffix) const {
    if (name.isNull() || !name.view().starts_with(kStoragePrefix)) return Text();
    return address(Text(std::string(name.view().substr(kStoragePrefix.size())) + std::string(suffix)));
}

}  // namespace kalvo
