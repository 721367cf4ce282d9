// The pet profile controller: one window context per pet under the controller's URI, the open one
// brought back by a second request, the pet's position copied from its bundle, closing, the client's
// close; the window's model and its notices.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "callproxy/TypeBridge.h"
#include "callproxy/interfaces/core/Core.gen.h"
#include "callproxy/interfaces/social/Social.rec.h"
#include "core/bridges/CoreTypeBridges.h"
#include "core/emergency/ClientCloseDispatcher.h"
#include "core/profile/PetProfileData.h"
#include "domain/profile/PetProfile.gen.h"
#include "domain/room/Geometry.gen.h"
#include "module/petProfile/DirectPurchasePetEvent.h"
#include "module/petProfile/KalvoFlexModulePetProfile.h"
#include "module/petProfile/PetProfileController.h"
#include "module/petProfile/PetProfileProxy.h"
#include "platform/events/PropertyChangeEvent.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"
#include "support/client/CoreTest.h"
#include "support/client/RecordingMember.h"

namespace kalvo {
namespace {

// data() carries no length, so using this as a C string relies on the name's characters being
// followed by a null.
constexpr const char* kController = contexts::PetProfileController.data();
constexpr const char* kRex = "1001-5";

// The profile cache as far as the controller reads it: one bundle per pet.
class PetBundles : public ControllerMediator, public IProfileHost::Unbuilt {
public:
    Text getMediatorName() const override { return Text("ProfileHost"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IProfileHost::desc}; }
    // Never returns null: the first request for an id makes an empty bundle, and later requests
    // get the same object. A test can therefore set a position on the bundle before showPetProfile
    // and know that the controller reads that very bundle.
    std::shared_ptr<PetProfileData> getPetProfileData(Text petId) override {
        // operator[] adds a null entry for an unknown id. Taking it by reference lets the next
        // line fill the map's own slot instead of a local copy.
        auto& bundle = bundles[petId.str()];
        if (!bundle) bundle = std::make_shared<PetProfileData>(petId);
        return bundle;
    }
    std::map<std::string, std::shared_ptr<PetProfileData>> bundles;
};

std::shared_ptr<P2D> point(double x, double y) {
    auto p = std::make_shared<P2D>();
    p->setX(x);
    p->setY(y);
    return p;
}

class PetProfileControllerTest : public testing::CoreTest {
protected:
    // The members below have initialisers that run before this body, so cache and controller
    // already exist when they are handed to their contexts. The cache's context is created first,
    // and the controller is in place before any test body runs.
    PetProfileControllerTest() {
        registerCoreTypeBridges(TypeBridges::of(runtime));
        facade->createContext(contexts::ProfileManager, Text(), {}, {cache});
        facade->createContext(Text(kController), Text(), {}, {controller});
    }
    // The controller context's URI, "::petProfile" and the pet id.
    static std::string windowName(const char* petId) {
        // For kRex this gives "com.kalvo.petProfileController::petProfile1001-5". The prefix is
        // written out rather than built from kController, so a change to the controller's URI
        // shows up as a failing test.
        return std::string("com.kalvo.petProfileController::petProfile") + petId;
    }
    // Gives null when the proxy found is not a PetProfileProxy. The pointer is the context's own
    // model, so comparing two results tells whether a context was kept or rebuilt.
    std::shared_ptr<PetProfileProxy> modelOf(const char* petId) {
        return std::dynamic_pointer_cast<PetProfileProxy>(
            facade->retrieveProxy(Text(windowName(petId)), Text(PetProfileProxy::NAME)));
    }
    // A window that records what the controller asks of it, in the pet's context.
    void recordWindowOf(const char* petId) {
        // The pet's context must already exist, so tests call this after showPetProfile. Recorders
        // for different pets would all write to the same log.
        Contexts::get(windowName(petId))
            ->facade()
            ->registerMediator(std::make_shared<testing::RecordingMember<IPetProfile>>("PetProfileMediator", log));
    }

    std::shared_ptr<PetBundles> cache = std::make_shared<PetBundles>();
    std::shared_ptr<PetProfileController> controller = std::make_shared<PetProfileController>();
    std::shared_ptr<CallLog> log = std::make_shared<CallLog>();
};

TEST_F(PetProfileControllerTest, OneContextPerPetAndASecondRequestBringsTheOpenWindowBack) {
    EXPECT_EQ(controller->petContextName(Text(kRex)).str(), windowName(kRex));
    // The first request goes through the context's interface and the later ones straight to the
    // controller object, so both ways in are covered.
    Contexts::get(kController)->as<IPetProfileController>().showPetProfile(Text(kRex));
    ASSERT_TRUE(Contexts::has(windowName(kRex)));
    auto model = modelOf(kRex);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->petProfileId().str(), kRex);
    EXPECT_EQ(model->currentp2D(), nullptr) << "a pet not in the room has no position";
    // The recorder joins only after the window was opened, so the single entry expected below
    // comes from the second request.
    recordWindowOf(kRex);
    controller->showPetProfile(Text(kRex));
    EXPECT_EQ(log->of("maximizePetProfileWindow"), std::vector<std::string>{"maximizePetProfileWindow"});
    EXPECT_EQ(modelOf(kRex), model) << "the context is reused";
    // Another pet gets its own context.
    controller->showPetProfile(Text("1002-7"));
    EXPECT_TRUE(Contexts::has(windowName("1002-7")));
    // Still one entry: opening the second pet's window must not bring Rex's to the front as well.
    EXPECT_EQ(log->of("maximizePetProfileWindow").size(), 1u);
}

TEST_F(PetProfileControllerTest, ThePositionIsACopyOfWhereThePetStandsOrTheOneGiven) {
    auto at = point(120, 80);
    // The position has to be in the bundle before the request, because the model takes it over
    // when the window is opened.
    cache->getPetProfileData(Text(kRex))->setAvatarScreenPosition(at);
    controller->showPetProfile(Text(kRex));
    auto model = modelOf(kRex);
    ASSERT_TRUE(model && model->currentp2D());
    EXPECT_NE(model->currentp2D(), at);
    // Moves the bundle's own point from 120 to 500. The model must still say 120, which would fail
    // if it shared the point instead of copying it.
    at->setX(500);
    EXPECT_EQ(model->currentp2D()->x(), 120) << "later moves of the pet do not follow";
    EXPECT_EQ(model->currentp2D()->y(), 80);
    // A position handed in wins over the bundle's.
    auto given = point(3, 4);
    // Gives this pet a competing position, (9, 9), so that finding (3, 4) in the model proves
    // which of the two was chosen.
    cache->getPetProfileData(Text("1002-7"))->setAvatarScreenPosition(point(9, 9));
    controller->showPetProfile(Text("1002-7"), given);
    // Compares pointers, not coordinates: a point handed in is kept as the same object, unlike the
    // one from the bundle, which is copied.
    EXPECT_EQ(modelOf("1002-7")->currentp2D(), given);
}

TEST_F(PetProfileControllerTest, ClosingReachesOnlyAnOpenWindow) {
    // No window is open yet. Closing must pass quietly and must not create the pet's context as a
    // side effect.
    controller->closePetProfile(Text(kRex));
    EXPECT_TRUE(log->of("closePetProfileWindow").empty());
    EXPECT_FALSE(Contexts::has(windowName(kRex)));
    controller->showPetProfile(Text(kRex));
    recordWindowOf(kRex);
    Contexts::get(kController)->as<IPetProfileController>().closePetProfile(Text(kRex));
    EXPECT_EQ(log->of("closePetProfileWindow"), std::vector<std::string>{"closePetProfileWindow"});
}

TEST_F(PetProfileControllerTest, WithoutItsContextTheControllerRefusesAndTheClientsCloseDeletesIt) {
    // Built on its own and registered in no context, so it has no facade to work with.
    PetProfileController loose;
    try {
        loose.showPetProfile(Text(kRex));
        // Without this line a call that throws nothing would let the test pass. The failure is not
        // fatal, so the part about the client's close still runs.
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(), "error while showPetProfile. no facade available.");
    }
    controller->showPetProfile(Text(kRex));
    // The close is sent to the shared dispatcher, not to the controller. The fixture's own pointer
    // keeps the controller alive after its context is deleted, so its facade can still be asked
    // for below.
    ClientCloseDispatcher::getInstance().dispatchClientClose();
    EXPECT_FALSE(Contexts::has(kController));
    EXPECT_FALSE(controller->facade());
}

TEST(PetProfileProxyTest, ChangesAreAnnouncedByNameAndDisposingDropsProfilesAndPosition) {
    PetProfileProxy model;
    std::vector<std::string> heard;
    // The handle is kept in a variable for the whole test, and the listener writes to heard, which
    // is declared earlier and so outlives the handle.
    auto listening =
        model.addEventListener(Text(platform::PropertyChangeEvent::PROPERTY_CHANGE), [&](platform::Event& e) {
            if (auto* change = dynamic_cast<platform::PropertyChangeEvent*>(&e))
                heard.push_back(change->property().str());
        });
    model.setPetProfileId(Text(kRex));
    // Setting the same value again must stay silent. Of the eight setter calls here three are
    // repeats, which leaves the five names expected below, in the order of the calls.
    model.setPetProfileId(Text(kRex));
    auto profile = std::make_shared<PetProfile>();
    model.setPetProfile(profile);
    model.setPetProfile(profile);
    model.setPetBaseProfile(std::make_shared<BasePetProfile>());
    model.setCurrentp2D(point(1, 2));
    model.setIsPetInRoom(true);
    model.setIsPetInRoom(true);
    EXPECT_EQ(heard,
              (std::vector<std::string>{"petProfileId", "petProfile", "petBaseProfile", "currentp2D", "isPetInRoom"}));
    // Disposing clears the two profiles and the position but leaves the pet id and the room flag
    // as they were.
    model.dispose();
    EXPECT_FALSE(model.petProfile());
    EXPECT_FALSE(model.petBaseProfile());
    EXPECT_FALSE(model.currentp2D());
    EXPECT_EQ(model.petProfileId().str(), kRex);
    EXPECT_TRUE(model.isPetInRoom());
}

TEST(PetProfileModuleTest, TheEntryNamesItsBundleControllerAndRevisionAndTheEventCarriesTheOwner) {
    KalvoFlexModulePetProfile entry;
    ASSERT_EQ(entry.getResourceBundleDependencies().size(), 1u);
    EXPECT_EQ(entry.getResourceBundleDependencies()[0].str(), "petProfile");
    EXPECT_EQ(entry.getRevision().str(), "0");
    // Kept in a local so that begin and end in the search belong to the same list.
    const auto classes = entry.getClassList();
    EXPECT_NE(std::find(classes.begin(), classes.end(), &PetProfileController::classInfoStatic()), classes.end());
    DirectPurchasePetEvent event(Text(DirectPurchasePetEvent::DIRECT_PURCHASE_PET), Text("Ann"), true);
    // clone() is reached through the base event type. The cast succeeds only if the copy is still
    // a DirectPurchasePetEvent, and the checks after it show that the owner's name and the
    // bubbling flag came along.
    auto copy = std::dynamic_pointer_cast<DirectPurchasePetEvent>(event.clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->type().str(), "directPurchasePet");
    EXPECT_EQ(copy->userName.str(), "Ann");
    EXPECT_TRUE(copy->bubbles());
}

}  // namespace
}  // namespace kalvo
