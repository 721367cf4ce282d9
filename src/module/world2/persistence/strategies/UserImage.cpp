/*
 * Declares the picture of a frame as a property stored under the frame's uid. The declaration
 * methods first narrow the persistable to a frame and answer with an empty list for anything else.
 * Add and update take their value from the same helper, so both describe a picture alike, while
 * remove carries no value.
 */
#include "module/world2/persistence/strategies/UserImage.h"

#include "module/world2/objects/World2UserImageObjectImpl.h"
#include "module/world2/persistence/strategies/StrategySupport.h"

namespace kalvo {

namespace {

std::shared_ptr<World2UserImageObjectImpl> frameOf(const std::shared_ptr<Object>& persistable) {
    return std::dynamic_pointer_cast<World2UserImageObjectImpl>(persistable);
}

// The resource name is asked for only when a picture is set; without one the declaration carries
// an explicit null.
Value pictureName(World2UserImageObjectImpl& frame) {
    return frame.userImage() ? Value(frame.getResourceUri()) : Value::null();
}

}  // namespace

ValueList UserImage::getAddPropertyDeclarations(const std::shared_ptr<Object>& persistable, const Text& path) {
    auto frame = frameOf(persistable);
    if (!frame) return {};
    return {
        strategy::asValue(strategy::makeAdd(strategy::keyOf(*frame, PLACE), path, TYPE, *frame, pictureName(*frame)))};
}

ValueList UserImage::getRemovePropertyDeclarations(const std::shared_ptr<Object>& persistable, const Text& path) {
    auto frame = frameOf(persistable);
    if (!frame) return {};
    return {strategy::asValue(strategy::makeRemove(strategy::keyOf(*frame, PLACE), path, TYPE, *frame))};
}

// The mark is read but not cleared here, so further calls declare the update again for as long as
// it stays set.
ValueList UserImage::getUpdatePropertyDeclarations(const std::shared_ptr<Object>& persistable, const Text& path) {
    auto frame = frameOf(persistable);
    if (!frame || !strategy::marked(*frame, PLACE)) return {};
    return {strategy::asValue(
        strategy::makeUpdate(strategy::keyOf(*frame, PLACE), path, TYPE, *frame, pictureName(*frame)))};
}

// This accepts any World2Object, not just a frame. Path "room" and uid "42" give
// "room.children.42.userImage".
Text UserImage::getPropertyDeclarationID(const std::shared_ptr<Object>& persistable, const Text& path) {
    auto* object = dynamic_cast<World2Object*>(persistable.get());
    if (!object) return Text();
    return Text(path.str() + "." + strategy::keyOf(*object, PLACE).str());
}

// The entry gets its own copy of the factory, so a later setEditorFactory doesn't alter entries
// already pushed.
void UserImage::addEditors(const std::shared_ptr<Object>& persistable, const std::shared_ptr<Array>& editors) {
    if (!frameOf(persistable) || !editors || !editorFactory_) return;
    editors->push(strategy::editorEntry(persistable, editorFactory_));
}

}  // namespace kalvo
