#include "module/highscore/HighscoreWindow.h"

#include <utility>

#include "module/highscore/HighscoreProxy.h"

namespace kalvo {

HighscoreWindow::HighscoreWindow() = default;

HighscoreWindow::~HighscoreWindow() = default;

void HighscoreWindow::setProxy(std::shared_ptr<HighscoreProxy> proxy) {
    proxy_ = std::move(proxy);
}

}  // namespace kalvo
