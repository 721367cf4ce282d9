#pragma once

#include <vector>

#include "core/module/IKalvoModule.h"
#include "texts/Texts.gen.h"

namespace kalvo {

// The module entry of the world rankings: the rankings mediator, with the texts of the bundle
// "highscore".
class KalvoModuleHighscore : public IKalvoModule {
public:
    std::vector<const ClassInfo*> getClassList() const override;
    std::vector<Text> getResourceBundleDependencies() const override { return {Text(texts::highscore::BUNDLE)}; }
    Text getRevision() const override { return Text("0"); }
};

}  // namespace kalvo
