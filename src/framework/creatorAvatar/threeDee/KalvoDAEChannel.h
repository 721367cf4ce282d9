#pragma once

#include <memory>
#include <vector>

#include "platform/threed/ColladaDocument.h"
#include "platform/value/IExternalizable.h"
#include "platform/value/Object.h"

namespace kalvo {

// One animated value of one node, as the animation merger copies and joins it: the sampler it
// comes from (`source`), what it drives (`target` and its parsed form `syntax`), one key time
// (`input`, seconds), interpolation and value per key; a value is one number, or 16 for a
// matrix. Its wire form is its 13 fields as AMF3 values in a fixed order, so a channel list is
// deep-copied by writing and reading it.
class KalvoDAEChannel : public Object, public IExternalizable {
public:
    static constexpr const char* kAlias = "com.kalvo.module.avatarCreator.threeDee.KalvoDAEChannel";

    KalvoDAEChannel() = default;
    // The channel of a document's animation: its sampler's INPUT, OUTPUT and INTERPOLATION
    // sources give the key times, values and interpolations; a missing sampler or source
    // leaves those lists empty.
    static std::shared_ptr<KalvoDAEChannel> fromDocument(const platform::threed::ColladaAnimation& animation,
                                                         const platform::threed::ColladaChannel& channel);

    static const ClassInfo& classInfoStatic();
    const ClassInfo& classInfo() const override { return classInfoStatic(); }
    // Binds the alias to the class in a registry, so the channel reads back as itself.
    static void registerClassAlias(ClassRegistry& classes);

    Value asset;
    bool async = false;
    Value curves;
    Value extras;
    Text id;
    std::vector<double> input;
    std::vector<Text> interpolations;
    Text name;
    std::vector<std::vector<double>> output;
    Text sid;
    Text source;
    platform::threed::TargetAddress syntax;
    Text target;

    void readExternal(IDataInput& in) override;
    void writeExternal(IDataOutput& out) const override;
    void forEachOwnChild(const std::function<void(const Value&)>& visit) const override;
    void unlink() override;
};

using KalvoDAEChannelPtr = std::shared_ptr<KalvoDAEChannel>;

}  // namespace kalvo
