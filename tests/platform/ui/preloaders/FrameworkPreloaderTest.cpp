#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/events/ErrorEvent.h"
#include "platform/events/ProgressEvent.h"
#include "platform/ui/preloaders/FrameworkPreloader.h"

namespace kalvo::platform {
namespace {

struct Heard {
    std::vector<std::string> events;
    std::vector<Subscription> subs;
    void listen(FrameworkPreloader& p) {
        for (const char* type :
             {FrameworkPreloader::PROGRESS, FrameworkPreloader::COMPLETE, FrameworkPreloader::RSL_PROGRESS,
              FrameworkPreloader::RSL_COMPLETE, FrameworkPreloader::RSL_ERROR, FrameworkPreloader::INIT_PROGRESS,
              FrameworkPreloader::INIT_COMPLETE, FrameworkPreloader::PRELOADER_DONE}) {
            subs.push_back(p.addEventListener(Text(type), [this](Event& e) {
                std::string line = e.type().str();
                if (auto* progress = dynamic_cast<ProgressEvent*>(&e))
                    line += " " + std::to_string(progress->bytesLoaded) + "/" + std::to_string(progress->bytesTotal);
                if (auto* error = dynamic_cast<ErrorEvent*>(&e)) line += " " + error->text.str();
                events.push_back(line);
            }));
        }
    }
    std::string joined() const {
        std::string out;
        for (const auto& e : events) out += (out.empty() ? "" : ", ") + e;
        return out;
    }
};

TEST(FrameworkPreloaderTest, ReportsStartUpInOrderAndIsDoneOnceInitializedAndTheDisplayCompleted) {
    struct Case {
        const char* what;
        std::function<void(FrameworkPreloader&, EventDispatcher& display)> run;
        const char* heard;
        bool done;
    };
    auto displayDone = [](EventDispatcher& d) { d.dispatchEvent(std::make_shared<Event>(Text(Event::COMPLETE))); };
    const Case cases[] = {
        {"a whole start",
         [&](FrameworkPreloader& p, EventDispatcher& d) {
             p.downloadProgress(10, 100);
             p.downloadComplete();
             p.libraryProgress(5, 50);
             p.libraryComplete();
             p.initProgress();
             p.initProgress();
             p.initComplete();
             displayDone(d);
         },
         "progress 10/100, complete, rslProgress 5/50, rslComplete, initProgress, initProgress, initComplete, "
         "preloaderDone",
         true},
        {"done waits for the display", [&](FrameworkPreloader& p, EventDispatcher&) { p.initComplete(); },
         "initComplete", false},
        {"a display that completed early is done at initComplete",
         [&](FrameworkPreloader& p, EventDispatcher& d) {
             displayDone(d);
             p.initComplete();
         },
         "initComplete, preloaderDone", true},
        {"nothing after initComplete",
         [&](FrameworkPreloader& p, EventDispatcher& d) {
             p.initComplete();
             p.initProgress();
             p.downloadProgress(1, 2);
             p.initComplete();
             displayDone(d);
             displayDone(d);
         },
         "initComplete, preloaderDone", true},
        {"a library failure ends the reports",
         [&](FrameworkPreloader& p, EventDispatcher& d) {
             p.initProgress();
             p.libraryError(Text("shared code missing"));
             p.initProgress();
             p.initComplete();
             displayDone(d);
         },
         "initProgress, rslError shared code missing", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto preloader = std::make_shared<FrameworkPreloader>();
        auto display = std::make_shared<EventDispatcher>();
        preloader->setDisplay(display);
        Heard heard;
        heard.listen(*preloader);
        k.run(*preloader, *display);
        EXPECT_EQ(heard.joined(), k.heard);
        EXPECT_EQ(preloader->done(), k.done);
    }
}

TEST(FrameworkPreloaderTest, TheDisplayIsHeldWeaklyAndCanBeReplaced) {
    auto preloader = std::make_shared<FrameworkPreloader>();
    auto first = std::make_shared<EventDispatcher>();
    auto second = std::make_shared<EventDispatcher>();
    std::weak_ptr<EventDispatcher> weak = first;
    preloader->setDisplay(first);
    preloader->setDisplay(second);
    first->dispatchEvent(std::make_shared<Event>(Text(Event::COMPLETE)));  // no longer watched
    first.reset();
    EXPECT_TRUE(weak.expired());
    preloader->initComplete();
    EXPECT_FALSE(preloader->done());
    second->dispatchEvent(std::make_shared<Event>(Text(Event::COMPLETE)));
    EXPECT_TRUE(preloader->done());
    EXPECT_EQ(preloader->initSteps(), 0u);
}

}  // namespace
}  // namespace kalvo::platform
