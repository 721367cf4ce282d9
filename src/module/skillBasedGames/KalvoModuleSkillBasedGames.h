#pragma once

#include <vector>

#include "core/module/IKalvoModule.h"
#include "texts/Texts.gen.h"

namespace kalvo {

// The module entry of the skill games: the skill games' mediator, with the texts of the bundles
// "skillBasedGames" and "share".
class KalvoModuleSkillBasedGames : public IKalvoModule {
public:
    std::vector<const ClassInfo*> getClassList() const override;
    std::vector<Text> getResourceBundleDependencies() const override {
        return {Text(texts::skillBasedGames::BUNDLE), Text("share")};
    }
    Text getRevision() const override { return Text("0"); }
};

}  // namespace kalvo
