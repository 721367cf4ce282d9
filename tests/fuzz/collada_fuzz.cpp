// Reads arbitrary bytes as a COLLADA document, poses what it read at a few keys and draws it.
// Anything may be refused with ColladaError, but nothing may crash or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/threed/ColladaDocument.h"
#include "platform/threed/Model.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace kalvo::platform::threed;
    try {
        auto doc = ColladaDocument::parse(std::string_view(reinterpret_cast<const char*>(data), size));
        Model model(doc);
        kalvo::platform::BitmapData target(64, 64, true, 0);
        Camera camera;
        camera.lookAt({0, 0, 0});
        for (int key : {0, 1, 1000}) {
            model.poseAt(key);
            renderModels({&model}, camera, target, 32, 48);
        }
    } catch (const ColladaError&) {
    }
    return 0;
}
