/*
 * Plays a tree of clips by passing completion callbacks down it: each node gets a `done` to call
 * when it has finished, and the root's `done` ends the timeline. Leaves start real tweens on the
 * engine and list them in `running_`, which is what `kill` stops. Sequences and groups make no
 * tweens themselves; they only decide when `done` moves on. The callbacks hold the timeline
 * weakly, so the caller has to keep the pointer from `play` for later pieces to start.
 */
#include "platform/ui/tweens/TweenTimeline.h"

#include <algorithm>

#include "platform/util/WeakSelf.h"

namespace kalvo::platform {

TweenClip TweenClip::tween(std::shared_ptr<Object> target, double seconds, std::vector<TweenValue> values, Ease ease) {
    TweenClip clip;
    clip.kind_ = Kind::Tween;
    clip.target_ = target;
    clip.seconds_ = seconds;
    clip.values_ = std::move(values);
    clip.ease_ = ease;
    return clip;
}

TweenClip TweenClip::sequence(std::vector<TweenClip> pieces) {
    TweenClip clip;
    clip.kind_ = Kind::Sequence;
    clip.pieces_ = std::move(pieces);
    return clip;
}

TweenClip TweenClip::parallel(std::vector<TweenClip> pieces) {
    TweenClip clip;
    clip.kind_ = Kind::Parallel;
    clip.pieces_ = std::move(pieces);
    return clip;
}

TweenTimeline::TweenTimeline(Key, Tweens& tweens) : tweens_(tweens) {}

std::shared_ptr<TweenTimeline> TweenTimeline::play(Tweens& tweens, TweenClip clip, std::function<void()> onComplete) {
    auto timeline = std::make_shared<TweenTimeline>(Key{}, tweens);
    std::weak_ptr<TweenTimeline> weak = timeline;
    timeline->run(std::make_shared<const TweenClip>(std::move(clip)),
                  weaklyGuarded(
                      weak, [](TweenTimeline& s) { return s.active_; },
                      [onComplete = std::move(onComplete)](TweenTimeline* self) {
                          // Cleared before the callback, so `onComplete` sees an inactive timeline
                          // and a `kill` from there does nothing. An empty sequence gets here
                          // before `play` has returned.
                          self->active_ = false;
                          self->running_.clear();
                          if (onComplete) onComplete();
                      }));
    return timeline;
}

void TweenTimeline::kill() {
    if (!active_) return;
    active_ = false;
    // The list is moved out so that the loop walks a local one that nothing reached through `kill`
    // can change.
    auto running = std::move(running_);
    for (const TweenPtr& tween : running) tween->kill();
}

void TweenTimeline::run(const std::shared_ptr<const TweenClip>& clip, std::function<void()> done) {
    if (!active_) return;
    switch (clip->kind_) {
        case TweenClip::Kind::Tween: {
            // A target gone before its turn leaves the timeline incomplete, as a tween whose target goes.
            auto target = clip->target_.lock();
            if (!target) return;
            auto weak = weakOf(this);
            // The callback needs the tween, which exists only after `to` has taken the options, so
            // it reads it from this holder. The pointer inside is weak because the tween owns the
            // callback; a strong one would be a cycle.
            auto holder = std::make_shared<std::weak_ptr<Tween>>();
            TweenOptions options;
            options.ease = clip->ease_;
            options.onComplete = weaklyGuarded(
                weak, [](TweenTimeline& s) { return s.active_; },
                [holder, done](TweenTimeline* self) {
                    if (auto tween = holder->lock()) std::erase(self->running_, tween);
                    done();
                });
            auto tween = tweens_.to(target, clip->seconds_, clip->values_, std::move(options));
            *holder = tween;
            running_.push_back(tween);
            return;
        }
        case TweenClip::Kind::Sequence:
            runFrom(clip, 0, std::move(done));
            return;
        case TweenClip::Kind::Parallel: {
            if (clip->pieces_.empty()) {
                done();
                return;
            }
            // Counts all pieces before the first starts, since a piece like an empty sequence
            // completes inside `run`. With three pieces it goes 3, 2, 1, 0, and only the last
            // calls `done`.
            auto left = std::make_shared<std::size_t>(clip->pieces_.size());
            for (std::size_t i = 0; i < clip->pieces_.size(); ++i) {
                // Points at the piece but shares ownership of the whole clip, so nothing is copied
                // and the tree lives as long as a callback needs it.
                auto piece = std::shared_ptr<const TweenClip>(clip, &clip->pieces_[i]);
                run(piece, [left, done] {
                    if (--*left == 0) done();
                });
            }
            return;
        }
    }
}

void TweenTimeline::runFrom(const std::shared_ptr<const TweenClip>& sequence, std::size_t index,
                            std::function<void()> done) {
    if (!active_) return;
    if (index >= sequence->pieces_.size()) {
        done();
        return;
    }
    auto piece = std::shared_ptr<const TweenClip>(sequence, &sequence->pieces_[index]);
    // The next index is bound into this piece's `done`: two pieces run as 0 and 1, then index 2
    // reaches the size and ends the sequence.
    run(piece, weakly(this, &TweenTimeline::runFrom, sequence, index + 1, done));
}

}  // namespace kalvo::platform
