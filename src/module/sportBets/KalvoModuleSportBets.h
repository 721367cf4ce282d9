#pragma once

#include <vector>

#include "core/module/IKalvoModule.h"
#include "texts/Texts.gen.h"

namespace kalvo {

// The module entry of football betting: the predictor's members, with the texts and settings of
// the bundle "sportBets".
class KalvoModuleSportBets : public IKalvoModule {
public:
    static constexpr const char* BUNDLE = texts::sportBets::BUNDLE.data();

    std::vector<const ClassInfo*> getClassList() const override;
    std::vector<Text> getResourceBundleDependencies() const override { return {Text(BUNDLE)}; }
    Text getRevision() const override { return Text("0"); }
};

}  // namespace kalvo
