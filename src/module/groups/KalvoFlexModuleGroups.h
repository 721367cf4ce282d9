#pragma once

#include <vector>

#include "core/module/IKalvoModule.h"
#include "texts/Texts.gen.h"

namespace kalvo::groups {

// The module entry of the groups: the window's mediator, the groups entry and the group model,
// with the texts of the bundles "groups" and "events".
class KalvoFlexModuleGroups : public IKalvoModule {
public:
    std::vector<const ClassInfo*> getClassList() const override;
    std::vector<Text> getResourceBundleDependencies() const override {
        return {Text(texts::groups::BUNDLE), Text("events")};
    }
    Text getRevision() const override { return Text("0"); }
};

}  // namespace kalvo::groups
