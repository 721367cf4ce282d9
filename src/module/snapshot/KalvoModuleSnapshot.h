#pragma once

#include <vector>

#include "core/module/IKalvoModule.h"
#include "texts/Texts.gen.h"

namespace kalvo::snapshot {

// The module entry of the photo booth: its controller, with the texts of the bundles "snapshot"
// and "shopAvatar" (the animation names).
class KalvoModuleSnapshot : public IKalvoModule {
public:
    static constexpr std::string_view AVATAR_BUNDLE = texts::shopAvatar::BUNDLE;

    std::vector<const ClassInfo*> getClassList() const override;
    std::vector<Text> getResourceBundleDependencies() const override {
        return {Text(texts::snapshot::BUNDLE), Text(AVATAR_BUNDLE)};
    }
    Text getRevision() const override { return Text("0"); }
};

}  // namespace kalvo::snapshot
