#include "core/queue/Queue.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/log/Log.h"
#include "platform/util/WeakSelf.h"
#include "platform/value/Runtime.h"

namespace kalvo {

namespace {

template <class List>
auto findIn(List& list, const IQueueItem& item) {
    return std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &item; });
}

}  // namespace

Queue::Queue(uint32_t maxConcurrentTasks, EventLoop* loop)
    : loop_(loop ? *loop : EventLoop::current()), maxConcurrentTasks_(maxConcurrentTasks) {}

Queue::~Queue() = default;

void Queue::add(const std::shared_ptr<IQueueItem>& item) {
    if (!item) return;
    std::string id = item->getQueueId().str();
    auto it = queueItemsByIds_.find(id);
    if (it != queueItemsByIds_.end()) {
        if (findIn(it->second, *item) != it->second.end()) {
            trace(Text("[com.kalvo.core.queue.Queue] detecting duplicate add " + id));
            return;
        }
        // Waits behind the earlier requests of its id, even when slots are free.
        it->second.push_back(item);
        return;
    }
    items_.push_back(item);
    queueItemsByIds_.emplace(std::move(id), std::vector<ItemPtr>{item});
    startStep();
}

void Queue::startStep() {
    if (activeItems_.size() >= maxConcurrentTasks_ || items_.empty()) return;
    // Priorities are read once per sort, so a getter that changes mid-sort cannot break the
    // ordering; equal priorities keep their arrival order.
    std::vector<std::pair<int32_t, ItemPtr>> keyed;
    keyed.reserve(items_.size());
    for (auto& item : items_) keyed.emplace_back(item->queuePriority(), std::move(item));
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    items_.clear();
    for (auto& [priority, item] : keyed) items_.push_back(std::move(item));
    ItemPtr first = items_.front();
    items_.erase(items_.begin());
    startItem(first);
}

void Queue::startItem(const ItemPtr& item) {
    activeItems_.push_back(item);
    if (startItemDelay_ == 0) {
        beginTask(item);
        return;
    }
    // Until its task starts the request has no start time, so the healer leaves it alone.
    item->setQueueStartTime(std::nan(""));
    auto weak = weakOf(this);
    std::weak_ptr<IQueueItem> weakItem = item;
    delayedStarts_.add(loop_.setTimeout(startItemDelay_, weakly(weak, [weakItem](Queue* self) {
                                            auto started = weakItem.lock();
                                            // A request withdrawn or ended while its start was delayed does not start
                                            // any more.
                                            if (!started || self->findActive(*started) == self->activeItems_.end())
                                                return;
                                            self->beginTask(started);
                                        })));
}

void Queue::beginTask(const ItemPtr& item) {
    item->setQueueStartTime(loop_.wallTimeMs());
    if (!healer_.pending()) {
        healer_ = loop_.setInterval(kHealerIntervalMs, weakly(this, &Queue::healerTick));
    }
    item->doQueueTask(shared_from_this());
}

void Queue::finishQueueItem(const IQueueItem& item) {
    auto active = findActive(item);
    if (active == activeItems_.end()) return;
    // Held until the end of the call: the list entries may be the last owners.
    ItemPtr finished = *active;
    activeItems_.erase(active);

    auto byId = std::find_if(queueItemsByIds_.begin(), queueItemsByIds_.end(),
                             [&](const auto& entry) { return findIn(entry.second, item) != entry.second.end(); });
    if (byId != queueItemsByIds_.end()) {
        auto& list = byId->second;
        list.erase(findIn(list, item));
        if (list.empty()) {
            queueItemsByIds_.erase(byId);
        } else {
            // The next request of the id takes the freed slot whatever its priority.
            ItemPtr next = list.front();
            startItem(next);
        }
    }
    if (activeItems_.empty()) stopHealer();
    startStep();
}

void Queue::remove(const IQueueItem& item) {
    auto waiting = findIn(items_, item);
    if (waiting != items_.end()) items_.erase(waiting);
    for (auto it = queueItemsByIds_.begin(); it != queueItemsByIds_.end(); ++it) {
        auto& list = it->second;
        auto pos = findIn(list, item);
        if (pos == list.end()) continue;
        bool wasFirst = pos == list.begin();
        ItemPtr held = *pos;
        list.erase(pos);
        if (wasFirst) {
            if (list.empty()) {
                queueItemsByIds_.erase(it);
            } else {
                // Competes by priority from now on; nothing starts until the next add or finish.
                items_.push_back(list.front());
            }
        }
        break;
    }
}

bool Queue::isActive(const IQueueItem& item) const {
    return std::any_of(activeItems_.begin(), activeItems_.end(), [&](const ItemPtr& p) { return p.get() == &item; });
}

std::vector<Queue::ItemPtr>::iterator Queue::findActive(const IQueueItem& item) {
    return findIn(activeItems_, item);
}

void Queue::healerTick() {
    double limit = loop_.wallTimeMs() - kHealerMaxTaskMs;
    // Only the requests active at the tick count; ones that start during it have fresh times.
    std::vector<ItemPtr> snapshot = activeItems_;
    for (const ItemPtr& item : snapshot) {
        double started = item->queueStartTime();
        // A delayed request that has not started has no start time (NaN) and is never ended.
        if (std::isnan(started) || !(started < limit)) continue;
        finishQueueItem(*item);
    }
}

void Queue::abandonAll() {
    delayedStarts_.clear();
    stopHealer();
    // Moved out first: a request's destructor may call back into the queue.
    auto items = std::move(items_);
    auto active = std::move(activeItems_);
    auto byIds = std::move(queueItemsByIds_);
    items_.clear();
    activeItems_.clear();
    queueItemsByIds_.clear();
}

void Queue::stopHealer() {
    healer_.reset();
}

}  // namespace kalvo
