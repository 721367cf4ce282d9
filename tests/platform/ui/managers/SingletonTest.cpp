#include <gtest/gtest.h>

#include "platform/ui/ToolTipManager.h"
#include "platform/ui/managers/PopUpManager.h"
#include "platform/ui/managers/Singleton.h"
#include "platform/value/Error.h"
#include "support/ui/Screen.h"

namespace kalvo::platform {
namespace {

// A replacement that centres every pop-up at the top-left corner and counts its calls.
class CornerPopUps : public PopUpManagerImpl {
public:
    using PopUpManagerImpl::PopUpManagerImpl;
    int added = 0;
    void addPopUp(const DisplayObjectPtr& popUp, const DisplayObjectPtr& parent, bool modal,
                  PopUpManagerChildList childList) override {
        ++added;
        PopUpManagerImpl::addPopUp(popUp, parent, modal, childList);
    }
    void centerPopUp(const DisplayObjectPtr& popUp) override { SystemManager::place(*popUp, 0, 0); }
};

class Silent : public ToolTipManager {
public:
    using ToolTipManager::ToolTipManager;
};

TEST(Singleton, BuiltInManagersByDefault) {
    Screen s;
    Runtime& rt = s.ui.runtime();
    EXPECT_FALSE(Singleton::hasInstance(rt, Text(Singleton::POP_UP_MANAGER)));
    PopUpManagerImpl& popUps = PopUpManagerImpl::getInstance();
    EXPECT_EQ(typeid(popUps), typeid(PopUpManagerImpl));
    EXPECT_EQ(&Singleton::getInstance<PopUpManagerImpl>(Text(Singleton::POP_UP_MANAGER)), &popUps);
    EXPECT_TRUE(Singleton::hasInstance(rt, Text(Singleton::POP_UP_MANAGER)));
    ToolTipManager& tips = ToolTipManager::getInstance();
    EXPECT_EQ(typeid(tips), typeid(ToolTipManager));
    EXPECT_EQ(&Singleton::getInstance<ToolTipManager>(Text(Singleton::TOOL_TIP_MANAGER)), &tips);
}

TEST(Singleton, ReplacementRegisteredBeforeFirstUseWins) {
    Screen s;
    Runtime& rt = s.ui.runtime();
    Singleton::registerClass<PopUpManagerImpl>(Text(Singleton::POP_UP_MANAGER),
                                               [&rt] { return std::make_shared<CornerPopUps>(rt); });
    auto tips = std::make_shared<Silent>(s.ui.loop());
    Singleton::registerClass<ToolTipManager>(Text(Singleton::TOOL_TIP_MANAGER), [tips] { return tips; });

    auto d = Filled::make(50, 50);
    PopUpManager::addPopUp(d, s.app);
    PopUpManager::centerPopUp(d);
    auto* corner = dynamic_cast<CornerPopUps*>(&PopUpManagerImpl::getInstance());
    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->added, 1);
    EXPECT_EQ(d->x(), 0) << "the framework's calls reach the replacement";
    EXPECT_EQ(&ToolTipManager::getInstance(), tips.get());
}

TEST(Singleton, RefusesLateDoubleEmptyUnknownAndMistypedUses) {
    Screen s;
    const Text popUps(Singleton::POP_UP_MANAGER);
    auto make = [&s] { return std::make_shared<PopUpManagerImpl>(s.ui.runtime()); };
    Singleton::registerClass<PopUpManagerImpl>(popUps, make);
    EXPECT_THROW(Singleton::registerClass<PopUpManagerImpl>(popUps, make), Error) << "a second registration";
    PopUpManagerImpl::getInstance();
    EXPECT_THROW(Singleton::registerClass<ToolTipManager>(Text("IOther"), Singleton::Factory<ToolTipManager>()), Error)
        << "no factory";
    ToolTipManager::getInstance();
    EXPECT_THROW(Singleton::registerClass<ToolTipManager>(Text(Singleton::TOOL_TIP_MANAGER),
                                                          [&s] { return std::make_shared<Silent>(s.ui.loop()); }),
                 Error)
        << "after the first use";
    EXPECT_THROW(Singleton::getInstance<PopUpManagerImpl>(Text("INoSuchManager")), Error);
    EXPECT_THROW(Singleton::getInstance<ToolTipManager>(popUps), Error) << "another type";
    Singleton::registerClass<PopUpManagerImpl>(Text("IEmpty"), [] { return std::shared_ptr<PopUpManagerImpl>(); });
    EXPECT_THROW(Singleton::getInstance<PopUpManagerImpl>(Text("IEmpty")), Error) << "a factory that makes none";
}

}  // namespace
}  // namespace kalvo::platform
