#pragma once

#include "core/persistence/IPersistenceStrategy.h"

namespace kalvo {

// The shared video screen: its server property names the screen to the room's video service.
// It serves video parts; the object in the key is the one that holds the part.
class VideoScreen : public IPersistenceStrategy {
public:
    static constexpr std::string_view TYPE = "VideoScreen";
    static constexpr std::string_view PLACE = "videoAppId";
    Text type() const override { return Text(TYPE); }
    // The value: the digest between the first "_" of the part's videoAppId and the next; null for a
    // part outside a room.
    ValueList getAddPropertyDeclarations(const std::shared_ptr<Object>& persistable, const Text& path) override;
    ValueList getRemovePropertyDeclarations(const std::shared_ptr<Object>& persistable, const Text& path) override;
    ValueList getUpdatePropertyDeclarations(const std::shared_ptr<Object>&, const Text&) override { return {}; }
    // The part's videoAppId.
    Text getPropertyDeclarationID(const std::shared_ptr<Object>& persistable, const Text& path) override;
    ValueList getAttributeHints() override { return {}; }
    void applyProductAttributes(const std::shared_ptr<Object>&, const std::shared_ptr<Object>&) override {}
    void addEditors(const std::shared_ptr<Object>&, const std::shared_ptr<Array>&) override {}
    ValueList checkStatusAndInjectAddDeclarationsIfMissing(const std::shared_ptr<Object>&) override { return {}; }
};

}  // namespace kalvo
