#pragma once

#include <memory>

#include "platform/display/Bitmap.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/geom/Rectangle.h"
#include "platform/ui/UIComponent.h"
#include "platform/ui/containers/Container.h"
#include "platform/ui/tweens/Tween.h"
#include "uikit/view/windows/KalvoWindow.h"

namespace kalvo {

class IContextFacade;

// The picture of a window flying between the window's place and an entry (of the minimise bar
// or the toolbar), standing in the windows layer in the window's stead while it flies.
//
// minimize() takes the window off its layer at once and shrinks its picture into the entry;
// maximize() grows the picture from the entry and, at the end, puts the window back into the
// layer where the picture stood. While flying the proxy is the window's tweenProxy, so a second
// minimise or restore calls reverse() on it: the flight turns round and ends where it began
// (the window back in its layer, or minimised). The entry's place is read on every frame while
// the entry is on screen (a bar lays out a new entry on its next pass) and kept once it leaves.
class TweenProxy : public platform::UIComponent {
public:
    // Time of a whole flight, either way.
    static constexpr double SECONDS = 0.3;
    // The picture's opacity at the entry.
    static constexpr double ALPHA_AT_ENTRY = 0.4;

    // The facade is the GUI manager's, kept weakly for the callers the proxy may need.
    TweenProxy(const KalvoWindowPtr& window, const platform::DisplayObjectPtr& entry,
               const std::shared_ptr<IContextFacade>& facade, const std::shared_ptr<platform::Container>& layer);
    ~TweenProxy() override;
    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }

    // The proxy must stand in the layer (added by the GUI manager) before one of these starts.
    void minimize();
    void maximize();
    // Turns a running flight round; nothing once the flight has ended.
    void reverse();

    // 0 at the window's place, 1 at the entry.
    double progress() const { return progress_; }
    void setProgress(double p);
    bool running() const { return tween_ && tween_->active(); }
    // Where the flight ends now: true while it ends minimised.
    bool endsMinimized() const;
    const std::shared_ptr<platform::Bitmap>& picture() const { return picture_; }
    // In the layer's space.
    const platform::Rectangle& windowRect() const { return windowRect_; }
    const platform::Rectangle& entryRect() const { return entryRect_; }

protected:
    void createChildren() override;

private:
    // The window's place and picture, taken while it still shows its last layout.
    void takeWindow(KalvoWindow& window);
    void readEntryRect();
    void fly(double to);
    void landed();
    void detach();

    std::weak_ptr<KalvoWindow> window_;
    std::weak_ptr<platform::DisplayObject> entry_;
    std::weak_ptr<IContextFacade> facade_;
    std::weak_ptr<platform::Container> layer_;
    std::shared_ptr<platform::Bitmap> picture_ = std::make_shared<platform::Bitmap>(nullptr, true);
    platform::Rectangle windowRect_;
    platform::Rectangle entryRect_;
    bool entrySeen_ = false;
    double progress_ = 0;
    // Where the flight started toward: 1 the entry, 0 the window's place.
    double flyingTo_ = 1;
    TweenPtr tween_;
};

using TweenProxyPtr = std::shared_ptr<TweenProxy>;

}  // namespace kalvo
