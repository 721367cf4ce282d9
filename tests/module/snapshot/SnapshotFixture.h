#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/GeneratedCallProxy.h"
#include "callproxy/ProxyRepository.h"
#include "callproxy/TypeBridge.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/features/FeatureHost.h"
#include "platform/display/BitmapData.h"
#include "platform/ui/resources/ResourceBundle.h"
#include "platform/ui/resources/ResourceManager.h"
#include "runtime/mvc/KalvoFacade.h"
#include "support/client/CoreTest.h"
#include "support/client/RecordingNeighbours.h"
#include "support/ui/UITestStage.h"

namespace kalvo::snapshot::testing {

// A stage on a manual clock with the client facade, a recording error manager and the booth's
// texts: what the curtain and picture components need around them. The client is a desktop one
// (the feature "mobile" off) unless a case switches it on.
class SnapshotTest : public ::testing::Test {
public:
    // A w x h picture whose left half is `left` and right half `right` (0xRRGGBB, opaque).
    static platform::BitmapDataPtr halves(int w, int h, uint32_t left, uint32_t right) {
        auto bd = std::make_shared<platform::BitmapData>(w, h, true, 0xFF000000u | left);
        bd->fillRect({double(w / 2), 0, double(w - w / 2), double(h)}, 0xFF000000u | right);
        return bd;
    }

protected:
    SnapshotTest() {
        registerPlatformTypeBridges(TypeBridges::of(ui.runtime()));
        registerCoreTypeBridges(TypeBridges::of(ui.runtime()));
        repository = std::make_unique<ProxyRepository>(&GeneratedCallProxy::make);
        facade = std::make_unique<KalvoFacade>(std::make_shared<kalvo::testing::MapParameters>(), Value(), 0);
        facade->createContext(Text("com.kalvo::ErrorManager"), Text(), {},
                              {std::make_shared<usertest::ErrorManager>(log)});
        features::host().disableFeature("mobile");
        addTexts("snapshot", {{"curtainBlockedByVIPFeedback_bkg", "The background you try to select is only for VIPs!"},
                              {"curtainBlockedByVIPFeedback_frg", "The foreground you try to select is only for VIPs!"},
                              {"add_upload_bkg", "Upload an own background"},
                              {"add_template_frg", "Select a given foreground"},
                              {"curtainImageScaleMode_tiled", "repeat"},
                              {"curtainImageScaleMode_none", "without"},
                              {"downloadFileName", "kalvo-snapshot"}});
        addTexts("toolbar", {{"generalBack", "Back"}});
    }
    ~SnapshotTest() override {
        facade.reset();
        repository.reset();
    }

    static void addTexts(const char* bundleName, const std::map<std::string, std::string>& texts) {
        auto b = std::make_shared<platform::ResourceBundle>(Text("en_US"), Text(bundleName));
        for (const auto& [key, text] : texts) b->set(Text(key), Value(Text(text)));
        platform::ResourceManager::getInstance().addResourceBundle(b);
    }
    bool logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }

    kalvo::testing::UITestStage ui{640, 480};
    std::unique_ptr<ProxyRepository> repository;
    std::unique_ptr<KalvoFacade> facade;
    std::vector<std::string> log;
};

}  // namespace kalvo::snapshot::testing
