#pragma once

#include "framework/sharedVideo/view/VideoViewInterfaces.h"

namespace kalvo {

// The framework's own views of a room's video screen: the player, the progress bar, the
// controls panel and the link window.
class VideoViewFactory final : public IVideoViewFactory {
public:
    std::shared_ptr<IVideoScreen> createScreen(std::shared_ptr<VideoScreenState> state,
                                               std::shared_ptr<IQueue> loadingQueue, std::shared_ptr<IMediaLayer> media,
                                               double width, double height) override;
    std::shared_ptr<IVideoProgressBar> createProgressBar() override;
    std::shared_ptr<IVideoControlPanel> createControlPanel() override;
    std::shared_ptr<IVideoLinkWindow> createLinkWindow(std::shared_ptr<IVideoScreenHost> host) override;
};

}  // namespace kalvo
