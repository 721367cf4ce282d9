#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "callproxy/Contexts.gen.h"
#include "callproxy/interfaces/core/Core.rec.h"
#include "core/features/FeatureHost.h"
#include "platform/display/BitmapData.h"
#include "support/client/ClientUnderTest.h"
#include "support/client/RecordingMember.h"

namespace kalvo::snapshot::testing {

using kalvo::testing::ClientUnderTest;

// A client on a 640 x 480 stage with a recording error manager and the booth's texts: what the
// curtain and picture components need around them. The client is a desktop one (the feature
// "mobile" off) unless a case switches it on.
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
        features::disable(features::mobile);
        client
            .context(contexts::ErrorManager, std::make_shared<kalvo::testing::RecordingMember<IErrorManager>>(
                                                 "ErrorManagerMediator", client.log()))
            .texts("snapshot",
                   {{"curtainBlockedByVIPFeedback_bkg", "The background you try to select is only for VIPs!"},
                    {"curtainBlockedByVIPFeedback_frg", "The foreground you try to select is only for VIPs!"},
                    {"add_upload_bkg", "Upload an own background"},
                    {"add_template_frg", "Select a given foreground"},
                    {"curtainImageScaleMode_tiled", "repeat"},
                    {"curtainImageScaleMode_none", "without"},
                    {"downloadFileName", "kalvo-snapshot"}})
            .texts("toolbar", {{"generalBack", "Back"}});
    }

    const std::vector<std::string>& log() const { return client.log()->entries(); }
    // How many entries of the log begin with the words of prefix.
    std::size_t logged(const std::string& prefix) const {
        return static_cast<std::size_t>(std::count_if(log().begin(), log().end(), [&](const std::string& e) {
            return e == prefix || e.starts_with(prefix + " ");
        }));
    }

    ClientUnderTest client{ClientUnderTest::OnStage{640, 480}};
    kalvo::testing::UITestStage& ui = client.ui();
};

}  // namespace kalvo::snapshot::testing
