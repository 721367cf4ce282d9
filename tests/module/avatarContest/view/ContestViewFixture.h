#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "callproxy/Contexts.gen.h"
#include "core/profile/ProfileHost.h"
#include "domain/profile/BaseProfile.gen.h"
#include "platform/value/ArrayCollection.h"
#include "support/client/ClientUnderTest.h"
#include "support/client/ProfileServiceRpc.h"
#include "support/client/RecordingRPCManager.h"
#include "support/ui/UITestStage.h"

namespace kalvo::testing {

// The contest's views on a stage whose frames tick every 10 ms of the manual clock, over the
// profile cache, whose profile service only records what it is asked.
class ContestViewFixture : public ::testing::Test {
protected:
    explicit ContestViewFixture(int width = 800, int height = 560)
        : client(ClientUnderTest::OnStage{width, height}), ui(client.ui()) {
        ui.loop().setFrameRate(100);
        host = ProfileHost::create(std::make_shared<ProfileServiceRpc>(recorder), ui.stagePtr());
        client.context(contexts::ProfileManager, host);
    }
    void advance(int64_t ms) {
        ui.loop().advance(ms);
        ui.validate();
    }
    // Answers every profile request not answered yet with users of those ids, named "user<id>"
    // (a sex of FEMALE for all).
    void answerProfiles() {
        for (; answered < recorder->calls.size(); ++answered) {
            const auto& call = recorder->calls[answered];
            if (call.operation != "getBaseProfileInfos") continue;
            ValueList items;
            const auto ids = call.args.empty() ? nullptr : call.args[0].as<ArrayCollection>();
            if (ids)
                for (const Value& id : ids->items()) items.push_back(Value(std::static_pointer_cast<Object>(user(id))));
            call.responder->result(Value(makeArray(items)));
        }
        ui.validate();
    }
    static std::shared_ptr<BaseProfileInfo> user(const Value& id) {
        auto r = std::make_shared<BaseProfileInfo>();
        const auto n = static_cast<uint32_t>(id.isNumber() ? id.asNumber() : 0);
        r->setProfileId(n);
        r->setName(Text("user" + std::to_string(n)));
        r->setPictureVersion(std::nan(""));
        return r;
    }

    ClientUnderTest client;
    UITestStage& ui;
    std::shared_ptr<RecordingRPCManager> recorder = std::make_shared<RecordingRPCManager>();
    std::shared_ptr<ProfileHost> host;
    std::size_t answered = 0;
};

}  // namespace kalvo::testing
