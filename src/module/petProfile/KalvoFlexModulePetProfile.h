#pragma once

#include <vector>

#include "core/module/IKalvoModule.h"
#include "texts/Texts.gen.h"

namespace kalvo {

// The module entry of the pet profile windows, with the texts of the bundle "petProfile".
class KalvoFlexModulePetProfile : public IKalvoModule {
public:
    static constexpr const char* BUNDLE = texts::petProfile::BUNDLE.data();

    std::vector<const ClassInfo*> getClassList() const override;
    std::vector<Text> getResourceBundleDependencies() const override { return {Text(BUNDLE)}; }
    Text getRevision() const override { return Text("0"); }
};

}  // namespace kalvo
