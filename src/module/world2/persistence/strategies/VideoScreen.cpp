/*
 * Declares the screen of a shared video part as a property of the object that holds the part. The
 * key comes from that holder and the value from the part's videoAppId, so add and remove need both
 * and answer with an empty list when either is missing.
 */
#include "module/world2/persistence/strategies/VideoScreen.h"

#include <string>

#include "module/world2/persistence/parts/sharedvideo/World2SharedVideoPartImpl.h"
#include "module/world2/persistence/strategies/StrategySupport.h"

namespace kalvo {

namespace {

std::shared_ptr<World2SharedVideoPartImpl> partOf(const std::shared_ptr<Object>& persistable) {
    return std::dynamic_pointer_cast<World2SharedVideoPartImpl>(persistable);
}

// For "app_9f3c_1" the underscores are at 3 and 8, so four characters from position 4 give "9f3c".
// Without a second underscore the rest is taken, so "app_9f3c" gives the same. An id without any
// underscore, or a null one, gives null.
Value screenName(const Text& videoAppId) {
    const std::string id = videoAppId.isNull() ? std::string() : videoAppId.str();
    const auto first = id.find('_');
    if (first == std::string::npos) return Value::null();
    const auto next = id.find('_', first + 1);
    return Value(Text(id.substr(first + 1, next == std::string::npos ? std::string::npos : next - first - 1)));
}

}  // namespace

ValueList VideoScreen::getAddPropertyDeclarations(const std::shared_ptr<Object>& persistable, const Text& path) {
    auto part = partOf(persistable);
    auto object = part ? part->parent() : nullptr;
    if (!object) return {};
    return {strategy::asValue(
        strategy::makeAdd(strategy::keyOf(*object, PLACE), path, TYPE, *object, screenName(part->videoAppId())))};
}

ValueList VideoScreen::getRemovePropertyDeclarations(const std::shared_ptr<Object>& persistable, const Text& path) {
    auto part = partOf(persistable);
    auto object = part ? part->parent() : nullptr;
    if (!object) return {};
    return {strategy::asValue(strategy::makeRemove(strategy::keyOf(*object, PLACE), path, TYPE, *object))};
}

// The id needs no holder and ignores the path, unlike the keys above. A persistable that is no
// video part gets an empty text.
Text VideoScreen::getPropertyDeclarationID(const std::shared_ptr<Object>& persistable, const Text&) {
    auto part = partOf(persistable);
    return part ? part->videoAppId() : Text("");
}

}  // namespace kalvo
