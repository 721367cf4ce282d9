// The built-in animation archives: each is a ZIP whose first entry is a COLLADA animation file at
// one key per second, and merged in order they give the embedded avatar table again.
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <string>

#include "framework/creatorAvatar/AnimationTable.h"
#include "framework/creatorAvatar/threeDee/BuiltinAnimations.h"
#include "platform/threed/ColladaDocument.h"
#include "platform/threed/Model.h"
#include "platform/threed/ZipArchive.h"

namespace kalvo {
namespace {

using platform::threed::ColladaDocument;
using platform::threed::ZipArchive;

// The order is part of the test: a file's start frame is the sum of the key counts of the files
// before it, so swapping two names can shift the rows away from the embedded table.
constexpr const char* kMergeOrder[] = {"still", "walk", "sit", "lie", "dance", "idle1", "idle2", "wave"};

// The text is kept beside the parsed document because the table values are read from the raw XML,
// while keys and channels come from the document.
struct BuiltinFile {
    std::string text;
    std::shared_ptr<ColladaDocument> document;
};

// A missing archive, an archive without entries or an unreadable entry gives a file with a null
// document, so callers must check the document before they use it.
BuiltinFile readBuiltin(bool female, const char* action) {
    const auto archive = ZipArchive::open(builtinAnimation(female, action));
    if (!archive || archive->names().empty()) return {};
    const auto entry = archive->read(archive->names().front());
    if (!entry) return {};
    BuiltinFile file{std::string(entry->begin(), entry->end()), nullptr};
    file.document = ColladaDocument::parse(file.text);
    return file;
}

// Parses the text a second time, as plain XML, and hands the COLLADA root element to the table
// reader.
AnimationFileTable tableElement(const std::string& text) {
    pugi::xml_document doc;
    doc.load_string(text.c_str());
    return AnimationFileTable::read(doc.child("COLLADA"));
}

// Every channel of a file: its key times and values, at one key per second.
int keysPerChannel(const ColladaDocument& document) {
    // -1 stands for "no channel seen yet" and is also the result for a document without channels.
    int keys = -1;
    for (const auto& animation : document.animations)
        for (const auto& channel : animation.channels) {
            // A channel names its sampler, and the sampler's INPUT and OUTPUT name the sources
            // with the key times and the values.
            const auto* sampler = animation.sampler(channel.source);
            EXPECT_NE(sampler, nullptr) << channel.source;
            if (!sampler) continue;
            const auto* input = animation.source(sampler->inputs.at("INPUT"));
            const auto* output = animation.source(sampler->inputs.at("OUTPUT"));
            // A stride of 16 makes one value a whole 4x4 matrix, so count() is compared with the
            // number of times: 3 keys go with 3 matrices, or 48 floats.
            EXPECT_EQ(output->stride, 16) << channel.target;
            EXPECT_EQ(output->count(), input->floats.size()) << channel.target;
            for (std::size_t k = 0; k < input->floats.size(); ++k) EXPECT_EQ(input->floats[k], double(k));
            // The first channel sets the count that the later ones are held to.
            if (keys < 0) keys = int(input->floats.size());
            EXPECT_EQ(int(input->floats.size()), keys) << channel.target << " differs from the file's other channels";
        }
    return keys;
}

TEST(BuiltinAnimationsTest, MergedInOrderTheArchivesGiveTheEmbeddedAvatarTable) {
    const auto embedded = AnimationTable::avatarTable();
    for (const bool female : {true, false}) {
        SCOPED_TRACE(female ? "female" : "male");
        // A fresh table for each sex takes the rewrites, so the male run does not start from the
        // female results, and `embedded` supplies the expected values.
        auto table = AnimationTable::avatarTable();
        int timeline = 0;  // the frames the merged timeline holds before the next file
        for (const char* action : kMergeOrder) {
            SCOPED_TRACE(action);
            const BuiltinFile file = readBuiltin(female, action);
            ASSERT_NE(file.document, nullptr) << "no archive, entry or document";
            const int keys = keysPerChannel(*file.document);
            const AnimationFileTable element = tableElement(file.text);
            EXPECT_EQ(element.totalframes, keys);
            // A file counts its frames from 0; its place in the merged animation comes from
            // `timeline` alone.
            EXPECT_EQ(element.startframe, 0);
            // The row gets the timeline as it stands before this file's keys are added. If the
            // first file had 2 keys, its row would start at 0 and the next one at 2.
            table->rewriteRow(action, timeline, element);
            timeline += keys;
        }
        // Called once, after the last row has its final frames. The comparison below then runs
        // over all rows of the embedded table, not just the names in kMergeOrder.
        table->alignPictureRows();
        EXPECT_EQ(timeline, 20);
        for (const auto& row : embedded->rows()) {
            SCOPED_TRACE(row.name());
            const auto merged = table->row(row.name());
            EXPECT_EQ(merged.startframe(), row.startframe());
            EXPECT_EQ(merged.totalframes(), row.totalframes());
            EXPECT_EQ(merged.compression(), row.compression());
            EXPECT_EQ(merged.appendrenderedframes(), row.appendrenderedframes());
            EXPECT_EQ(merged.swfFramesPerImage(), row.swfFramesPerImage());
        }
    }
}

TEST(BuiltinAnimationsTest, EveryFileDrivesTheSameJointsAndItsModelPoses) {
    // The female "still" file is the reference. The lists are compared as vectors, so the joints
    // must match in order as well as in name.
    const BuiltinFile still = readBuiltin(true, "still");
    ASSERT_NE(still.document, nullptr);
    std::vector<std::string> targets;
    for (const auto& a : still.document->animations)
        for (const auto& c : a.channels) targets.push_back(c.target);
    // Without this check, files that had no channels at all would compare equal and pass.
    ASSERT_FALSE(targets.empty());
    for (const bool female : {true, false})
        for (const char* action : kMergeOrder) {
            SCOPED_TRACE(std::string(female ? "female " : "male ") + action);
            const BuiltinFile file = readBuiltin(female, action);
            ASSERT_NE(file.document, nullptr);
            std::vector<std::string> own;
            for (const auto& a : file.document->animations)
                for (const auto& c : a.channels) own.push_back(c.target);
            EXPECT_EQ(own, targets);
            // The file's own scene holds every target, so a model of it keeps every channel.
            platform::threed::Model model(file.document);
            EXPECT_EQ(model.channels().size(), targets.size());
        }
}

TEST(BuiltinAnimationsTest, AnUnknownActionHasNoArchive) {
    EXPECT_TRUE(builtinAnimation(true, "petComplete").empty());
    EXPECT_TRUE(builtinAnimation(false, "").empty());
    // A known name through the same call shows that the empty results above come from the names.
    EXPECT_FALSE(builtinAnimation(false, "wave").empty());
}

}  // namespace
}  // namespace kalvo
