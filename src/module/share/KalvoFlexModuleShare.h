#pragma once

#include <vector>

#include "core/module/IKalvoModule.h"
#include "module/share/Share.texts.h"

namespace kalvo {

// The module entry of the invitation of friends and of the friend synchronisation, with the texts
// of the bundle "share".
class KalvoFlexModuleShare : public IKalvoModule {
public:
    std::vector<const ClassInfo*> getClassList() const override;
    std::vector<Text> getResourceBundleDependencies() const override { return {Text(texts::share::BUNDLE)}; }
    Text getRevision() const override { return Text("0"); }
};

}  // namespace kalvo
