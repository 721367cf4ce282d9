#pragma once

#include <vector>

#include "core/module/IKalvoModule.h"
#include "texts/Texts.gen.h"

namespace kalvo {

// The module entry of the style contest: model, controller and mediator, with the texts of the
// bundle "avatarContest".
class KalvoFlexModuleAvatarContest : public IKalvoModule {
public:
    std::vector<const ClassInfo*> getClassList() const override;
    std::vector<Text> getResourceBundleDependencies() const override { return {Text(texts::avatarContest::BUNDLE)}; }
    Text getRevision() const override { return Text("0"); }
};

}  // namespace kalvo
