#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/user/UserHost.h"
#include "module/guimanager/controller/BubbleManager.h"
#include "module/guimanager/view/GenericBubble.h"
#include "platform/ui/managers/PopUpManager.h"
#include "support/ui/KalvoWindowFixture.h"
#include "uikit/bubbles/IWorld2RoomContainer.h"
#include "uikit/view/controls/Button.h"
#include "uikit/view/controls/PatchedText.h"
#include "uikit/view/images/QueuedImage.h"

namespace kalvo::testing {

// A stand-in for the room view: a bubble container with a layer for bubbles, whose scale is
// the room's zoom.
class TestRoomContainer : public Canvas, public IWorld2RoomContainer {
public:
    void addBubble(const UIComponentPtr& c) override { layer().addChild(c); }
    void removeBubble(const UIComponentPtr& c) override {
        if (c && c->parentRaw() == &layer().contentPane()) layer().removeChild(c);
    }
    bool containerIsVisible() const override { return layer_ && layer_->visible(); }
    Canvas& layer() {
        if (!layer_) {
            layer_ = std::make_shared<Canvas>();
            layer_->setClipContent(false);
            addChild(layer_);
        }
        return *layer_;
    }

private:
    CanvasPtr layer_;
};

// The 800 x 600 window test stage with the client's globals, "mobile" off, and the bubble
// manager in its context. Owners are canvases in the application layer.
class BubbleTest : public WindowTest {
protected:
    static constexpr double W = kStageWidth;
    static constexpr double H = kStageHeight;
    static constexpr uint32_t kOwnerColor = 0x808080;

    BubbleTest() {
        features::disable(features::mobile);
        auto app = std::make_shared<Application>(ui.stagePtr(), std::map<std::string, std::string>{}, nullptr);
        globals = KalvoVMGlobals::create(app, sm, nullptr);
        manager = std::make_shared<BubbleManager>();
        client.context(contexts::BubbleManager, manager);
    }

    IBubbleManager::Stub bubbles() { return Contexts::get(contexts::BubbleManager)->as<IBubbleManager>(); }

    void signOn() { client.context(contexts::User, std::make_shared<UserHost>()); }

    // A w x h canvas at (x, y) in parent (the application layer by default), drawn in grey so
    // that its bounds are its box.
    CanvasPtr owner(double x, double y, double w = 40, double h = 20, Canvas* parent = nullptr) {
        auto c = std::make_shared<Canvas>();
        c->setWidth(w);
        c->setHeight(h);
        c->graphics().beginFill(kOwnerColor);
        c->graphics().drawRect(0, 0, w, h);
        c->graphics().endFill();
        c->move(x, y);
        (parent ? *parent : *layer).addChild(c);
        ui.runFrames(1);
        return c;
    }

    static std::shared_ptr<GenericBubble> generic(const std::shared_ptr<IBubble>& b) {
        return std::dynamic_pointer_cast<GenericBubble>(b);
    }
    static bool inPopUpLayer(const DisplayObject& o) { return platform::PopUpManagerImpl::getInstance().isPopUp(&o); }
    // Every "bubbleClosed" the bubble sends, in order: true for a cancelable one.
    Subscription recordClosed(const std::shared_ptr<GenericBubble>& b, std::vector<bool>& out) {
        return b->addEventListener(Text(GenericBubble::BUBBLE_CLOSED),
                                   [&out](Event& e) { out.push_back(e.cancelable()); });
    }
    // Lets the given milliseconds pass, frame by frame.
    void pass(int ms) { ui.loop().advance(ms); }

    std::shared_ptr<BubbleManager> manager;
};

}  // namespace kalvo::testing
