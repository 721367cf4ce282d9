#pragma once

#include <vector>

#include "core/module/IKalvoModule.h"

namespace kalvo {

// The module entry of the avatar and pet shops: the classes their declarations create, and their
// locale bundles.
class KalvoModuleShopAvatar : public IKalvoModule {
public:
    std::vector<const ClassInfo*> getClassList() const override;
    std::vector<Text> getResourceBundleDependencies() const override { return {Text("shopAvatar"), Text("shopPet")}; }
    Text getRevision() const override { return Text("0"); }
};

}  // namespace kalvo
