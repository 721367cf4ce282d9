#pragma once

#include <functional>
#include <utility>

#include "platform/events/Event.h"
#include "platform/ui/resources/TextRef.h"
#include "platform/util/Subscription.h"
#include "platform/util/WeakSelf.h"

namespace kalvo::platform {

// A declared text kept by the view that shows it: shown through `show` at once, and looked up and
// shown again whenever the runtime's texts change (another locale chain, a bundle loaded), so the
// view follows the user's language. It stops with the BoundText: keep it as a member of the view,
// and a `show` that captures the view never outlives it. Moving one keeps the binding; assigning
// another ends the old one.
class BoundText {
public:
    BoundText() = default;
    BoundText(texts::TextRef<0> text, std::function<void(const Text&)> show,
              ResourceManager& resources = texts::resources())
        : text_(text), show_(std::make_shared<std::function<void(const Text&)>>(std::move(show))) {
        (*show_)(text_(resources));
        // The listener holds the manager it reads from: the manager dispatching is alive.
        changes_ = resources.addEventListener(
            Text(ResourceManager::CHANGE),
            weakly(std::weak_ptr<std::function<void(const Text&)>>(show_),
                   [text = text_, &resources](std::function<void(const Text&)>* f, Event&) { (*f)(text(resources)); }));
    }

    const texts::TextRef<0>& text() const { return text_; }
    bool bound() const { return show_ != nullptr; }

private:
    texts::TextRef<0> text_{};
    std::shared_ptr<std::function<void(const Text&)>> show_;
    Subscription changes_;
};

}  // namespace kalvo::platform
