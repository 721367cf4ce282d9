#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/loader/LoaderSettings.h"
#include "core/queue/Queue.h"
#include "platform/log/Log.h"
#include "support/PictureBytes.h"
#include "support/client/ClientUnderTest.h"
#include "support/world/FileServer.h"

namespace kalvo::testing {

// Records log entries of one level and up.
class LoaderLogRecorder : public LogTarget {
public:
    std::vector<std::string> lines;
    void logEvent(const platform::LogEntry& e) override {
        lines.push_back(std::string(e.category) + " " + e.message.str());
    }
};

// A client under test on a manual clock (network timeouts stay on real time) or the machine's, a
// static file server and a log recorder.
class LoaderFixture : public ::testing::Test {
protected:
    explicit LoaderFixture(bool manualClock = true)
        : client(manualClock ? std::make_unique<ClientUnderTest>(9)
                             : std::make_unique<ClientUnderTest>(ClientUnderTest::OnMachineClock{})) {
        png = makePng(4, 3, std::vector<uint32_t>(12, 0xFF2040C0));
        server.addFile("/a.png", std::string(png.begin(), png.end()), "image/png");
        server.addFile("/b.png", std::string(png.begin(), png.end()), "image/png");
        server.addFile("/c.png", std::string(png.begin(), png.end()), "image/png");
        server.addFile("/data.txt", "hello queue", "text/plain");
        server.addFile("/other.txt", "other", "text/plain");
        server.addFile("/empty.bin", "", "application/octet-stream");
        server.failWith("/missing.txt", 404);
        server.start();
        log = std::make_shared<LoaderLogRecorder>();
        log->setLevel(LogEventLevel::DEBUG);
        Log::instance().addTarget(log);
    }
    ~LoaderFixture() override { Log::instance().removeTarget(*log); }

    bool runUntil(const std::function<bool()>& pred, int64_t ms = 5000) { return loop->runUntil(pred, ms); }
    void settle(int64_t ms = 150) {
        loop->runUntil([] { return false; }, ms);
    }
    bool logged(const std::string& part) const {
        for (const auto& l : log->lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    // The server goes last, after the runtime's HTTP client closed its connections.
    FileServer server;
    std::unique_ptr<ClientUnderTest> client;
    EventLoop* loop = &client->loop();
    std::vector<uint8_t> png;
    std::shared_ptr<LoaderLogRecorder> log;
};

}  // namespace kalvo::testing
