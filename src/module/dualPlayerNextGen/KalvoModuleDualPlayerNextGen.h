#pragma once

#include <vector>

#include "core/module/IKalvoModule.h"
#include "texts/Texts.gen.h"

namespace kalvo::dualPlayerNextGen {

// The module entry of the loadable-game host: the window member, the session controller and its
// data, with the texts of the bundle "dualPlayerNextGen".
class KalvoModuleDualPlayerNextGen : public IKalvoModule {
public:
    std::vector<const ClassInfo*> getClassList() const override;
    std::vector<Text> getResourceBundleDependencies() const override {
        return {Text(texts::dualPlayerNextGen::BUNDLE)};
    }
    Text getRevision() const override { return Text("0"); }
};

}  // namespace kalvo::dualPlayerNextGen
