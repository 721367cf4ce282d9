#pragma once

namespace kalvo {

// What the remote calls say about the network: each reply tells it the network works, each fault
// that it may not. Kept per runtime for whoever wants to show it.
class NetworkAvailability {
public:
    static NetworkAvailability& getInstance();
    void checkNetwork(bool suspectFailure) {
        suspect_ = suspectFailure;
        ++reports_;
    }
    bool suspected() const { return suspect_; }
    int reports() const { return reports_; }

private:
    bool suspect_ = false;
    int reports_ = 0;
};

}  // namespace kalvo
