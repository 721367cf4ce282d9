/*
 * Looks a text up in the locale named by the partner tag, then in the current one. The tag is read
 * anew for each lookup.
 */
#include "module/guimanager/controller/AffilateResourceManager.h"

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "platform/ui/resources/ResourceManager.h"
#include "runtime/context/Contexts.h"
#include "texts/Texts.gen.h"

namespace kalvo {

namespace {
constexpr std::string_view kDefaultAffiliate = "kalvo_de";
}

Text AffilateResourceManager::affiliate() {
    if (auto resources = Contexts::available(contexts::ResourceManager)) {
        Text tag = resources->as<IKalvoResourceManager>().affiliate();
        // A null or empty tag counts as none and falls through to the default.
        if (!tag.isNull() && !tag.empty()) return tag;
    }
    return Text(kDefaultAffiliate);
}

Text AffilateResourceManager::getString(std::string_view bundle, std::string_view key) {
    auto& resources = texts::resources();
    // An affiliate's resources are a locale of their own, named by its tag.
    Text text = resources.getString(Text(bundle), Text(key), {}, affiliate());
    // Only null means a missing key: an empty affiliate text is returned as it is.
    if (!text.isNull()) return text;
    return resources.getString(Text(bundle), Text(key));
}

}  // namespace kalvo
