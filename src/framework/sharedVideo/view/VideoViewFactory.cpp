/*
 * Builds the concrete video views and hands them out as interfaces, so callers depend on neither
 * the classes nor their way of construction. The factory keeps no reference to what it makes;
 * ownership passes to the caller.
 */
#include "framework/sharedVideo/view/VideoViewFactory.h"

#include "framework/sharedVideo/view/VideoControlContainer.h"
#include "framework/sharedVideo/view/VideoProgressStatus.h"
#include "framework/sharedVideo/view/VideoScreen.h"
#include "framework/sharedVideo/view/VideoScreenURLCanvas.h"

namespace kalvo {

std::shared_ptr<IVideoScreen> VideoViewFactory::createScreen(std::shared_ptr<VideoScreenState> state,
                                                             std::shared_ptr<IQueue> loadingQueue,
                                                             std::shared_ptr<IMediaLayer> media, double width,
                                                             double height) {
    return sharedVideo::VideoScreen::create(std::move(state), std::move(loadingQueue), std::move(media), width, height);
}

std::shared_ptr<IVideoProgressBar> VideoViewFactory::createProgressBar() {
    return VideoProgressStatus::create();
}

std::shared_ptr<IVideoControlPanel> VideoViewFactory::createControlPanel() {
    return std::make_shared<VideoControlContainer>();
}

// The window starts without a state and therefore without tabs; setVideoScreenState has to follow.
// It keeps the host for the webcam warning.
std::shared_ptr<IVideoLinkWindow> VideoViewFactory::createLinkWindow(std::shared_ptr<IVideoScreenHost> host) {
    return std::make_shared<VideoScreenURLCanvas>(std::move(host));
}

}  // namespace kalvo
