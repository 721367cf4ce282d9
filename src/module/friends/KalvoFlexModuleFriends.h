#pragma once

#include <vector>

#include "core/module/IKalvoModule.h"
#include "texts/Texts.gen.h"

namespace kalvo {

// The module entry of the friends window, the member search and the cool-downs with the asking of
// friends for Helps, with the texts of the bundle "friends".
class KalvoFlexModuleFriends : public IKalvoModule {
public:
    std::vector<const ClassInfo*> getClassList() const override;
    std::vector<Text> getResourceBundleDependencies() const override { return {Text(texts::friends::BUNDLE)}; }
    Text getRevision() const override { return Text("0"); }
};

}  // namespace kalvo
