// The animation channel record: made from a document's channel, and written and read back as
// AMF3 with its 13 fields in their order, which is how the merger deep-copies channel lists.
#include <gtest/gtest.h>

#include "framework/creatorAvatar/threeDee/KalvoDAEChannel.h"
#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/value/Error.h"
#include "platform/value/Runtime.h"
#include "support/AvatarFigureWriter.h"

namespace kalvo {
namespace {

using platform::threed::ColladaDocument;

// Every one of the 13 fields is set here, so the round trip and the wire form test can notice a
// dropped or swapped field. Leaving a new field out would let its loss pass unseen, because a
// default would compare equal to a default.
KalvoDAEChannelPtr fullChannel() {
    auto c = std::make_shared<KalvoDAEChannel>();
    auto asset = makeObject();
    asset->set(Text("up_axis"), Value(Text("Y_UP")));
    c->asset = Value(asset);
    c->async = true;
    c->curves = Value(makeArray({Value(1), Value(Text("bezier"))}));
    auto extras = makeObject();
    extras->set(Text("note"), Value(Text("kept")));
    c->extras = Value(extras);
    c->id = Text("channel-1");
    // AMF3 has separate integer and double types. Mixing whole times with 2.5 means the list
    // matches after reading only if both kinds come back as plain numbers.
    c->input = {0, 1, 2.5};
    c->interpolations = {Text("LINEAR"), Text("STEP"), Text("LINEAR")};
    c->name = Text("");  // empty text stays text
    // One entry per key time, three in all. The one-element entry sits between two matrices
    // because it is written as a bare number and not as an array, so the reader has to turn it
    // back into a list of one.
    c->output = {std::vector<double>(16, 1.5), {0.25}, std::vector<double>(16, -2)};
    c->sid = Text("s");
    c->source = Text("Bip01-node-transform-sampler");
    c->target = Text("Bip01-node/transform(1)(2)");
    // Parsed from the target, so it has to come after the line that sets it. The address gives
    // node id "Bip01-node", sid "transform" and indices 1 and 2.
    c->syntax = platform::threed::TargetAddress::parse(c->target.view());
    return c;
}

// Encodes the value and reads it again from the bytes with the same class registry. An array is
// unwrapped to its first item, so it must not be empty; anything else is taken as it is. The
// result is null when what was read is not a channel, which the callers check before using it.
KalvoDAEChannelPtr roundTrip(const Value& value, Value* whole = nullptr) {
    Runtime runtime;
    // Comes before the encoding because writer and reader are both handed this registry. The alias
    // ties the bytes to the C++ class, so that the reader can build a channel again.
    KalvoDAEChannel::registerClassAlias(runtime.classes());
    const auto bytes = platform::encodeAmf3(value, runtime.classes());
    platform::Amf3Reader reader(bytes, runtime.classes());
    Value read = reader.readValue();
    // Taken before the array is unwrapped, so a caller can still reach the items after the first.
    if (whole) *whole = read;
    if (auto array = read.as<Array>()) read = array->items().front();
    return read.as<KalvoDAEChannel>();
}

TEST(KalvoDAEChannelTest, WrittenAndReadBackItKeepsEveryFieldInItsType) {
    const auto original = fullChannel();
    // A list of channels, as the merger copies them, each read back as the class itself.
    Value whole;
    // The same pointer goes in twice. AMF3 writes a repeated object as a reference to its first
    // occurrence, so both items must come back as one new object.
    const auto copy = roundTrip(Value(makeArray({Value(original), Value(original)})), &whole);
    ASSERT_NE(copy, nullptr) << "read back as the channel class";
    // A different pointer shows that a real copy was made; changing the copy cannot reach the
    // original's own members.
    EXPECT_NE(copy, original);
    const auto list = whole.as<Array>();
    ASSERT_EQ(list->length(), 2u);
    EXPECT_EQ(list->items()[1].as<KalvoDAEChannel>(), copy) << "one object written twice stays one";

    EXPECT_EQ(copy->asset.as<Object>()->get("up_axis").asText(), "Y_UP");
    EXPECT_TRUE(copy->async);
    ASSERT_NE(copy->curves.as<Array>(), nullptr);
    EXPECT_EQ(copy->curves.as<Array>()->items()[1].asText(), "bezier");
    EXPECT_EQ(copy->extras.as<Object>()->get("note").asText(), "kept");
    EXPECT_EQ(copy->id, "channel-1");
    EXPECT_EQ(copy->input, original->input);
    EXPECT_EQ(copy->interpolations, original->interpolations);
    // Null text and empty text are different states, and a default channel's id is null. The null
    // check therefore stands beside the comparison with "".
    EXPECT_FALSE(copy->name.isNull());
    EXPECT_EQ(copy->name, "");
    EXPECT_EQ(copy->output, original->output);
    EXPECT_EQ(copy->sid, "s");
    EXPECT_EQ(copy->source, original->source);
    EXPECT_EQ(copy->target, original->target);
    EXPECT_EQ(copy->syntax.nodeId, "Bip01-node");
    EXPECT_EQ(copy->syntax.sid, "transform");
    EXPECT_EQ(copy->syntax.indices, (std::vector<int>{1, 2}));
}

// The wire form is the 13 fields as AMF3 values in this order: asset, async, curves, extras, id,
// input, interpolations, name, output, sid, source, syntax, target.
TEST(KalvoDAEChannelTest, TheWireFormIsTheThirteenFieldsInTheirOrder) {
    // Keeps what arrives through writeObject and swallows the primitive calls. A field written
    // with writeBoolean or writeUTF would thus be missing from the list, and the count of 13 would
    // fail.
    struct Recorder : IDataOutput {
        std::vector<Value> values;
        void writeBoolean(bool) override {}
        void writeByte(int32_t) override {}
        void writeShort(int32_t) override {}
        void writeInt(int32_t) override {}
        void writeUnsignedInt(uint32_t) override {}
        void writeFloat(double) override {}
        void writeDouble(double) override {}
        void writeUTF(std::string_view) override {}
        void writeUTFBytes(std::string_view) override {}
        void writeBytes(std::span<const uint8_t>) override {}
        void writeObject(const Value& v) override { values.push_back(v); }
    } out;
    const auto c = fullChannel();
    c->writeExternal(out);
    ASSERT_EQ(out.values.size(), 13u);
    // Compares pointers: the channel hands over its own asset object and not a copy of it. The
    // same holds for curves and extras below.
    EXPECT_EQ(out.values[0].as<Object>(), c->asset.as<Object>());
    EXPECT_TRUE(out.values[1].asBool());
    EXPECT_EQ(out.values[2].as<Array>(), c->curves.as<Array>());
    EXPECT_EQ(out.values[3].as<Object>(), c->extras.as<Object>());
    EXPECT_EQ(out.values[4].asText(), "channel-1");
    // Key times travel as an array of number values, so input {0, 1, 2.5} has 2.5 at index 2.
    EXPECT_EQ(out.values[5].as<Array>()->items()[2].asNumber(), 2.5);
    EXPECT_EQ(out.values[6].as<Array>()->items()[1].asText(), "STEP");
    EXPECT_EQ(out.values[7].asText(), "");
    const auto output = out.values[8].as<Array>();
    ASSERT_EQ(output->length(), 3u);
    EXPECT_EQ(output->items()[0].as<Array>()->length(), 16u) << "a matrix goes as its 16 numbers";
    EXPECT_EQ(output->items()[1].asNumber(), 0.25) << "a single value goes as the number";
    EXPECT_EQ(out.values[9].asText(), "s");
    EXPECT_EQ(out.values[10].asText(), "Bip01-node-transform-sampler");
    // The parsed address travels as an object whose keys are targetId and targetSid, while the C++
    // members are called nodeId and sid. Renaming a member must not change these keys.
    EXPECT_EQ(out.values[11].as<Object>()->get("targetId").asText(), "Bip01-node");
    EXPECT_EQ(out.values[11].as<Object>()->get("targetSid").asText(), "transform");
    EXPECT_EQ(out.values[12].asText(), "Bip01-node/transform(1)(2)");
}

TEST(KalvoDAEChannelTest, AChannelOfADocumentTakesItsSamplersKeysValuesAndInterpolations) {
    // The 3 is the number of keys, which gives the times 0, 1 and 2 and three matrices below.
    const auto doc = ColladaDocument::parse(testing::writeAnimationFile(3, testing::NodeNaming::NodeSuffix));
    ASSERT_FALSE(doc->animations.empty());
    const auto& animation = doc->animations.front();
    // The animation is passed along with the channel because the channel holds just the name of
    // its sampler; keys and values are looked up in the animation.
    const auto c = KalvoDAEChannel::fromDocument(animation, animation.channels.front());
    EXPECT_EQ(c->source, "Bip01-node-transform-sampler");
    EXPECT_EQ(c->target, "Bip01-node/transform");
    EXPECT_EQ(c->syntax.nodeId, "Bip01-node");
    EXPECT_EQ(c->syntax.sid, "transform");
    EXPECT_EQ(c->input, (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(c->interpolations, (std::vector<Text>{Text("LINEAR"), Text("LINEAR"), Text("LINEAR")}));
    ASSERT_EQ(c->output.size(), 3u);
    EXPECT_EQ(c->output[0].size(), 16u);
    // The matrix is stored row by row, so index 7 = 1 x 4 + 3 is row 1, column 3: the vertical
    // part of the translation.
    EXPECT_EQ(c->output[0][7], 52) << "the root's rest height";

    // Without the sampler a channel keeps its address and has no keys.
    const auto orphan = KalvoDAEChannel::fromDocument(animation, {"nowhere", "Bip01-node/transform"});
    EXPECT_TRUE(orphan->input.empty());
    EXPECT_TRUE(orphan->output.empty());
    EXPECT_EQ(orphan->target, "Bip01-node/transform");
}

TEST(KalvoDAEChannelTest, AnEmptyChannelReadsBackEmptyAndBadListsAreRefused) {
    const auto empty = roundTrip(Value(std::make_shared<KalvoDAEChannel>()));
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->id.isNull());
    EXPECT_TRUE(empty->input.empty());
    EXPECT_TRUE(empty->output.empty());
    EXPECT_TRUE(empty->asset.isNullish());

    // A key time that is no number is an error, not a silent 0.
    struct Feed : IDataInput {
        std::vector<Value> values;
        // Index of the next value to hand out; readObject moves it on by one.
        std::size_t at = 0;
        bool readBoolean() override { return false; }
        int8_t readByte() override { return 0; }
        uint8_t readUnsignedByte() override { return 0; }
        int16_t readShort() override { return 0; }
        uint16_t readUnsignedShort() override { return 0; }
        int32_t readInt() override { return 0; }
        uint32_t readUnsignedInt() override { return 0; }
        double readFloat() override { return 0; }
        double readDouble() override { return 0; }
        Text readUTF() override { return {}; }
        Text readUTFBytes(uint32_t) override { return {}; }
        void readBytes(std::vector<uint8_t>&, uint32_t) override {}
        std::size_t bytesAvailable() const override { return 0; }
        // Past the end of the list a default value is returned, so a reader asking for too many
        // fields does not run out of bounds.
        Value readObject() override { return at < values.size() ? values[at++] : Value(); }
    } in;
    // One default value for each of the 13 fields, so that a single field can be spoiled on its
    // own.
    in.values.resize(13);
    // Index 5 is input in the wire order. The list itself is a proper array; just its element has
    // the wrong type.
    in.values[5] = Value(makeArray({Value(Text("soon"))}));
    KalvoDAEChannel c;
    EXPECT_THROW(c.readExternal(in), Error);
}

}  // namespace
}  // namespace kalvo
