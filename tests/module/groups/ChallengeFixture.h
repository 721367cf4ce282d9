#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "callproxy/interfaces/gui/Gui.gen.h"
#include "callproxy/interfaces/world/World.gen.h"
#include "domain/Groups.gen.h"
#include "domain/catalogue/ProductImpl.h"
#include "module/groups/GroupWindowFixture.h"
#include "module/groups/model/GroupChallengeData.h"
#include "platform/display/MouseEvent.h"
#include "platform/ui/containers/Canvas.h"
#include "platform/value/ItemPendingError.h"
#include "uikit/bubbles/IBubble.h"
#include "uikit/bubbles/ISimpleBubble.h"

namespace kalvo::testing {

// A bubble the recording bubble manager hands out: a canvas placed on the stage where it was
// asked for, so the pointer can rest on it.
class TestBubble : public platform::Canvas, public IBubble, public ISimpleBubble {
public:
    // Content, owner and style are moved in and kept. The owner is held by a strong pointer, so a
    // bubble that stays in a test's list also keeps the control it was opened for alive.
    TestBubble(Value content, std::shared_ptr<platform::DisplayObjectContainer> owner, Text style)
        : content_(std::move(content)), owner_(std::move(owner)), style_(std::move(style)) {}
    void dispose() override {}
    IBubbleContainer* bubbleContainer() const override { return nullptr; }
    bool closeable() const override { return false; }
    void setCloseable(bool) override {}
    const Value& bubbleContent() const override { return content_; }
    void setBubbleContent(const Value& content) override { content_ = content; }
    // The bubble is its own component: code that styles or moves the component changes this same
    // canvas, and the test sees it on the object in the list.
    UIComponent& bubbleComponent() override { return *this; }
    bool centerOnStage() const override { return false; }
    void setCenterOnStage(bool) override {}
    platform::DisplayObjectContainerPtr bubbleOwner() const override { return owner_; }
    const Text& originalStyleName() const override { return style_; }
    bool scalesOnMobile() const override { return scaleOnMobile; }
    // Stays true for bubbles from createBubble; createSimpleBubble overwrites it with the caller's
    // argument, so a test can read what was asked for.
    bool scaleOnMobile = true;

private:
    Value content_;
    std::shared_ptr<platform::DisplayObjectContainer> owner_;
    Text style_;
};

// The bubble manager: every bubble made and removed, in order. Bubbles are 100 x 40 at (600, 10).
class RecordingBubbles : public ControllerMediator, public IBubbleManager::Unbuilt {
public:
    explicit RecordingBubbles(UITestStage& ui) : ui_(ui) {}
    Text getMediatorName() const override { return Text("BubbleManager"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IBubbleManager::desc}; }
    // Keeps owner, style and content; the unnamed arguments, among them the product, are dropped
    // and cannot be checked through this double.
    std::shared_ptr<IBubble> createBubble(platform::DisplayObjectContainerPtr owner, Text style, Value content, Value,
                                          bool, std::shared_ptr<Array>, bool, std::shared_ptr<IProduct>) override {
        auto bubble = make(Value(std::move(content)), std::move(owner), std::move(style));
        open.push_back(bubble);
        return bubble;
    }
    void removeBubble(std::shared_ptr<IBubble> bubble) override { drop(std::dynamic_pointer_cast<TestBubble>(bubble)); }
    std::shared_ptr<ISimpleBubble> createSimpleBubble(platform::DisplayObjectContainerPtr owner, Text style,
                                                      std::shared_ptr<platform::UIComponent> content,
                                                      bool scaleOnMobile) override {
        // The component is cast up to Object because a Value holds it in that form; both kinds of
        // bubble then share make() and the same lists.
        auto bubble = make(Value(std::static_pointer_cast<Object>(content)), std::move(owner), std::move(style));
        bubble->scaleOnMobile = scaleOnMobile;
        open.push_back(bubble);
        return bubble;
    }
    void removeSimpleBubble(std::shared_ptr<ISimpleBubble> bubble) override {
        drop(std::dynamic_pointer_cast<TestBubble>(bubble));
    }

    // `made` only grows and shows the order of creation, while `open` loses a bubble when it is
    // removed. After two bubbles and one removal, `made` has two entries and `open` has one.
    std::vector<std::shared_ptr<TestBubble>> made, open;
    // Counts removal calls, not bubbles: removing the same bubble twice, or passing null, raises
    // it each time.
    int removed = 0;

private:
    // Builds the bubble, gives it a size and a drawn area to match, and puts it on the stage. The
    // caller adds it to `open`, so a new way to create bubbles has to do that too.
    std::shared_ptr<TestBubble> make(Value content, platform::DisplayObjectContainerPtr owner, Text style) {
        auto bubble = std::make_shared<TestBubble>(std::move(content), std::move(owner), std::move(style));
        bubble->setWidth(100);
        bubble->setHeight(40);
        bubble->graphics().beginFill(0xFFFFFF);
        bubble->graphics().drawRect(0, 0, 100, 40);
        bubble->graphics().endFill();
        // A fixed place whatever the owner's position: the bubble covers x 600 to 700 and y 10 to
        // 50, which lets a test aim the pointer at known coordinates.
        bubble->move(600, 10);
        ui_.add(bubble);
        made.push_back(bubble);
        return bubble;
    }
    // Shared end of both removal methods. Erasing a bubble that is no longer in `open` does
    // nothing, and the parent test keeps a second removal from taking it off the stage again.
    void drop(const std::shared_ptr<TestBubble>& bubble) {
        ++removed;
        std::erase(open, bubble);
        if (bubble && bubble->parent()) ui_.stage().removeChild(bubble);
    }
    // A reference, not a copy: the stage has to outlive this recorder. In ChallengeTest it does,
    // as `ui` comes from the base class and is therefore built earlier and destroyed later.
    UITestStage& ui_;
};

// The functional items' descriptor pool and product cache: products by sku, pending while
// `pending` holds the sku; release() lets the waiting readers read again.
class FakeNeedsPool : public ControllerMediator, public IHLONeedsPool::Unbuilt {
public:
    Text getMediatorName() const override { return Text("HLONeedsPool"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override { return {&IHLONeedsPool::desc}; }
    // Notes the skus and loads nothing. Repeated requests append again, so a test can tell one
    // request from two.
    void loadHLObjectDescriptors(std::shared_ptr<Array> skus, Text) override {
        for (const auto& sku : skus->items()) loaded.push_back(sku.asText().str());
    }
    std::vector<std::string> loaded;
};

// Answers product lookups in three ways: the product, null for an unknown sku, or a thrown pending
// error for a sku that is held back.
class FakeProductCache : public ControllerMediator, public IProductCacheController::Unbuilt {
public:
    Text getMediatorName() const override { return Text("ProductCacheController"); }
    void initialize() override {}
    void dispose() override {}
    std::vector<const InterfaceDesc*> listNotificationInterests() const override {
        return {&IProductCacheController::desc};
    }
    // Records the announced skus in list order; it neither adds products nor marks them pending.
    void setProductSkus(std::shared_ptr<platform::ArrayCollection> skus) override {
        for (std::size_t i = 0; i < skus->length(); ++i) announced.push_back(skus->getItemAt(i).asText().str());
    }
    // The pending test comes first, so a sku that was added and is also pending still throws. The
    // throw hands out a copy of the error, and release() reads the responders from `waiting`
    // itself, so both must share one PendingState.
    std::shared_ptr<IProduct> getProductBySku(Text sku) override {
        if (pending.count(sku.str())) throw *waiting;
        auto it = products.find(sku.str());
        return it == products.end() ? nullptr : it->second;
    }
    // The pending products arrive.
    void release() {
        // The order matters. The set is emptied first so that a responder reading again gets its
        // product, and `waiting` is replaced before the responders run so that a new wait goes to
        // a fresh error. The local list keeps the loop independent of that swap.
        pending.clear();
        auto responders = waiting->responders();
        waiting = std::make_shared<ItemPendingError>(std::make_shared<PendingState>());
        for (const auto& r : responders) r->result(Value());
    }
    // The product has a sku and nothing else; the caller fills in the rest through the returned
    // pointer. Adding the same sku again replaces the earlier product.
    std::shared_ptr<ProductImpl> add(const char* sku) {
        auto product = std::make_shared<ProductImpl>();
        product->setSku(Text(sku));
        products[sku] = product;
        return product;
    }
    std::map<std::string, std::shared_ptr<IProduct>> products;
    std::set<std::string> pending;
    // One error serves all pending skus, so release() wakes their readers together; single
    // products cannot arrive one by one.
    std::shared_ptr<ItemPendingError> waiting = std::make_shared<ItemPendingError>(std::make_shared<PendingState>());
    std::vector<std::string> announced;
};

// A group window's stage with the bubble manager, the functional items' pool and product cache,
// and the texts of the challenge views.
class ChallengeTest : public GroupWindowTest {
protected:
    // The three doubles are members with initializers, so they exist by the time this body passes
    // them to the facade.
    ChallengeTest() {
        facade->createContext(Text("com.kalvo::BubbleManager"), Text(), {}, {bubbles});
        facade->createContext(Text("com.kalvo.hlo::HLONeedsPool"), Text(), {}, {pool});
        facade->createContext(Text("com.kalvo.hlo::HLOFIProductCache"), Text(), {}, {cache});
        // Added to the window's texts, which hold the league bounds.
        auto b = platform::ResourceManager::getInstance().getResourceBundle(Text("en_US"), Text("groups"));
        // The placeholders differ between views. In the own group's results {0}/{1}/{2} is the
        // date and {3} the opponent; in the OtherView texts {0} is the group shown, the date moves
        // to {1}/{2}/{3} and the opponent to {4}.
        const std::map<std::string, std::string> texts{
            {"GroupChallengeOverview_CalculatingResult", "The results will be announced shortly."},
            {"GroupChallengeOverview_ToBeAnnounced", "Next Challenge: To be announced!"},
            {"GroupChallengeOverview_ChallengeStart", "Next Challenge starting in {0}"},
            {"GroupChallengeOverview_LastChallengeWon", "Last Challenge: Win"},
            {"GroupChallengeOverview_LastChallengeDraw", "Last Challenge: Draw"},
            {"GroupChallengeOverview_LastChallengeLost", "Last Challenge: Loss"},
            {"GroupChallengeOverview_Reward", "Reward: {0}"},
            {"GroupChallengeOverview_WinnersReward", "Winner's Reward: {0}"},
            {"GroupInfo_Bottom_Challenge_Time_Remaining", "Time Remaining:"},
            {"GroupInfo_Bottom_Challenge_Versus", "VS"},
            {"GroupInfo_Bottom_Challenge_ChallengeCancelled", "Challenge cancelled"},
            {"GroupChallengeHistory_No_History_Yet_Text", "Your Group does not have a Challenge History yet!"},
            {"GroupChallengeHistory_No_History_Yet_Other_Text", "This group does not have a challenge history yet."},
            {"Group_Challenge_History_Headline", "PREVIOUS CHALLENGES"},
            {"Group_Challenge_History_Result_Cancelled", "The Challenge was cancelled at {0}/{1}/{2}."},
            {"Group_Challenge_History_Result_AutoWin", "We won automatically at {0}/{1}/{2}."},
            {"Group_Challenge_History_Result_Win", "We won against {3} at {0}/{1}/{2}."},
            {"Group_Challenge_History_Result_Draw", "A draw against {3} at {0}/{1}/{2}."},
            {"Group_Challenge_History_Result_Lose", "We lost against {3} at {0}/{1}/{2}."},
            {"Group_Challenge_History_Result_DisqualifiedWin", "{3} was disqualified at {0}/{1}/{2}."},
            {"Group_Challenge_History_Result_DisqualifiedLose", "We were disqualified at {0}/{1}/{2}."},
            {"Group_Challenge_History_Result_OtherView_Win", "{0} won against {4} at {1}/{2}/{3}."},
            {"Group_Challenge_History_Result_OtherView_AutoWin", "{0} won automatically at {1}/{2}/{3}."},
            {"GroupInfo_Right_Table_Role_Leader", "TEAMLEADER"},
            {"Group_Global", "GLOBAL"},
            {"MASTER", "Master"},
            {"DIAMOND", "Diamond"},
            {"PLATINUM", "Platinum"},
            {"GOLD", "Gold"},
            {"SILVER", "Silver"},
            {"BRONZE", "Bronze"},
            {"WOOD", "Wood"},
            {"highscoreLeagueInfoMaster", "{0}: from {1}"},
            {"highscoreLeagueInfoWood", "{0}: up to {1}"},
            {"highscoreLeagueInfo", "{0}: {1} to {2}"},
            {"Group_HighScore_Rank", "Rank "},
            {"Group_HighScore_Bubble", "{0}: {1} {2}, {3} fame"},
            {"Group_HighScoreBadge_Bubble", "{0}: {1} {2}, {3} fame, {4}"},
            {"Group_HighScore_Bubble_noreward", "{0}: {1} {2}"},
            {"FAMEPOINTS", "fame points"}};
        for (const auto& [key, text] : texts) b->set(Text(key), Value(Text(text)));
    }

    // Points the pointer at a control: rollOver, then (with out) rollOut.
    static void over(platform::DisplayObject& target) {
        // Dispatched straight at the target: the pointer itself does not move, so the target's
        // handlers run wherever it lies on the stage.
        target.dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::ROLL_OVER), false));
    }
    static void out(platform::DisplayObject& target) {
        target.dispatchEvent(std::make_shared<platform::MouseEvent>(Text(platform::MouseEvent::ROLL_OUT), false));
    }
    // Moves the fake clock on by `ms` milliseconds, which lets countdowns and delays fall due
    // without real waiting.
    void pass(int64_t ms) { ui.loop().advance(ms); }

    std::shared_ptr<RecordingBubbles> bubbles = std::make_shared<RecordingBubbles>(ui);
    std::shared_ptr<FakeNeedsPool> pool = std::make_shared<FakeNeedsPool>();
    std::shared_ptr<FakeProductCache> cache = std::make_shared<FakeProductCache>();
};

}  // namespace kalvo::testing
