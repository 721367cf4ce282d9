// The built-in animation tables, the table element of animation files and the rewrite of a
// table from merged files.
#include <gtest/gtest.h>

#include "framework/creatorAvatar/AnimationTable.h"
#include "platform/threed/ColladaDocument.h"
#include "platform/value/Error.h"

namespace kalvo {
namespace {

// The expected values of one row, in the order the tables below list them. The image count is
// written out, not computed, so that it checks the row's own arithmetic: frames plus appended
// frames, times the number of directions.
struct RowCase {
    const char* name;
    const char* format;
    int height, startframe, totalframes;
    double zoom;
    int compression;
    bool useScaleMatrix;
    int swfFramesPerImage;
    bool isMovement;
    std::vector<std::string> directions;
    std::size_t images;
};

// The order counts: a direction's place in the list is the step number used in the image slots.
const std::vector<std::string> kFive = {"south", "southwest", "west", "northwest", "north"};
const std::vector<std::string> kSouth = {"south"};

// Compares a whole table with its expected rows, position by position. A failed size check leaves
// only this helper, before any row is indexed; the calling test goes on.
void expectRows(const AnimationTable& table, const std::vector<RowCase>& cases) {
    const auto rows = table.rows();
    ASSERT_EQ(rows.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const RowCase& c = cases[i];
        const AnimationRow& row = rows[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(row.name(), c.name) << "rows keep the rendering order";
        EXPECT_EQ(row.format(), c.format);
        EXPECT_EQ(row.height(), c.height);
        EXPECT_EQ(row.startframe(), c.startframe);
        EXPECT_EQ(row.totalframes(), c.totalframes);
        EXPECT_DOUBLE_EQ(row.zoom(), c.zoom);
        EXPECT_EQ(row.compression(), c.compression);
        EXPECT_EQ(row.useScaleMatrix(), c.useScaleMatrix);
        EXPECT_EQ(row.swfFramesPerImage(), c.swfFramesPerImage);
        EXPECT_EQ(row.isMovement(), c.isMovement);
        EXPECT_EQ(row.directions(), c.directions);
        EXPECT_EQ(row.imageCount(), c.images);
        // The count and the list of images are separate calls and must agree.
        EXPECT_EQ(row.images().size(), c.images);
        EXPECT_TRUE(table.row(c.name)) << "found by name";
    }
}

// The 43 steps are 3 preview rows of one step and 8 rows of five. Images follow from frames and
// steps: walk has 4 x 5 = 20, dance (8 + 6 appended) x 5 = 70 and wave (3 + 1) x 5 = 20.
TEST(AnimationTableTest, TheAvatarTableHasElevenRowsOfFortyThreeSteps) {
    const auto table = AnimationTable::avatarTable();
    // The same directions as in the other rows, written out because this row differs in its
    // rotations, which are checked further down.
    const std::vector<std::string> lie = {"south", "southwest", "west", "northwest", "north"};
    expectRows(*table, {
                           {"preview_100", "png", 100, 0, 1, 0.055, 70, true, 1, false, kSouth, 1},
                           {"preview_150", "png", 150, 0, 1, 0.082, 70, true, 1, false, kSouth, 1},
                           {"preview_300", "png", 300, 0, 1, 0.082, 70, false, 1, false, kSouth, 1},
                           {"still", "swf", 0, 0, 1, 0.057, 70, true, 1, false, kFive, 5},
                           {"idle1", "swf", 0, 15, 1, 0.057, 70, true, 1, false, kFive, 5},
                           {"idle2", "swf", 0, 16, 1, 0.057, 70, true, 1, false, kFive, 5},
                           {"walk", "swf", 0, 1, 4, 0.057, 25, true, 1, true, kFive, 20},
                           {"sit", "swf", 0, 5, 1, 0.057, 70, true, 1, false, kFive, 5},
                           {"lie", "swf", 0, 6, 1, 0.057, 70, true, 1, false, lie, 5},
                           {"dance", "swf", 0, 7, 8, 0.057, 60, true, 2, false, kFive, 70},
                           {"wave", "swf", 0, 17, 3, 0.057, 70, true, 2, false, kFive, 20},
                       });
    EXPECT_EQ(table->stepCount(), 43u);
    EXPECT_EQ(table->rowsWithFormat("png").size(), 3u);

    // Rotations and the tilted preview step; "lie" turns the model by 90 degrees less.
    const auto preview = table->row("preview_100").steps();
    // Stops the test before the only step is read by index.
    ASSERT_EQ(preview.size(), 1u);
    EXPECT_TRUE(preview[0].usePerspective);
    EXPECT_DOUBLE_EQ(preview[0].rotation, 90);
    std::vector<double> still, lying;
    for (const auto& s : table->row("still").steps()) {
        still.push_back(s.rotation);
        EXPECT_FALSE(s.usePerspective);
    }
    for (const auto& s : table->row("lie").steps()) lying.push_back(s.rotation);
    // South is 90 degrees and each following direction adds 45, which ends at 270 for north.
    EXPECT_EQ(still, (std::vector<double>{90, 135, 180, 225, 270}));
    // The same five steps start at 0 here, so south to north runs from 0 to 180.
    EXPECT_EQ(lying, (std::vector<double>{0, 45, 90, 135, 180}));
    // Frame 1 is rendered once more after frames 0, 1 and 2. A row without the attribute has an
    // empty list.
    EXPECT_EQ(table->row("wave").appendrenderedframes(), std::vector<int>{1});
    EXPECT_TRUE(table->row("still").appendrenderedframes().empty());
}

// Rows differ in how many directions they have, so the image count must use the row's own steps:
// main has 5 x 3 = 15 images, jump 4 x 2 = 8 and eat 2 x 1 = 2.
TEST(AnimationTableTest, ThePetTableHasTenRowsWithDirectionsInTag) {
    const auto table = AnimationTable::petTable();
    const std::vector<std::string> three = {"southwest", "west", "northwest"};
    const std::vector<std::string> two = {"southwest", "west"};
    const std::vector<std::string> sw = {"southwest"};
    expectRows(*table, {
                           {"preview_100", "png", 100, 0, 1, 0.09, 70, false, 1, false, kSouth, 1},
                           {"preview_150", "png", 150, 0, 1, 0.09, 70, false, 1, false, kSouth, 1},
                           {"preview_300", "png", 300, 0, 1, 0.09, 70, false, 1, false, kSouth, 1},
                           {"main", "swf", 0, 0, 5, 0.057, 70, true, 1, false, three, 15},
                           {"walk", "swf", 0, 5, 4, 0.057, 70, true, 1, false, kFive, 20},
                           {"eat", "swf", 0, 9, 2, 0.057, 70, true, 1, false, sw, 2},
                           {"playdead", "swf", 0, 11, 1, 0.057, 70, true, 1, false, two, 2},
                           {"beg", "swf", 0, 12, 2, 0.057, 70, true, 1, false, sw, 2},
                           {"jump", "swf", 0, 14, 4, 0.057, 70, true, 1, false, two, 8},
                           {"dance", "swf", 0, 18, 3, 0.057, 70, true, 1, false, {"northwest"}, 3},
                       });
    // This list is read in order with its repeats, and it does not change the image count, which
    // stays at 5 frames x 3 directions.
    EXPECT_EQ(table->row("main").subFrameList(), (std::vector<int>{1, 1, 2, 1}));
    // An unknown name gives a row that tests as false, not an error, so callers have to check a
    // row before they use it.
    EXPECT_FALSE(table->row("nothing"));
}

// Pins the order of the images, which code that finds an image by its index relies on. Slot frames
// count from 0 within the row, although the row itself starts at frame 7 of the timeline.
TEST(AnimationTableTest, DanceImagesAreFrameByStepThenTheAppendedFrames) {
    const auto images = AnimationTable::avatarTable()->row("dance").images();
    ASSERT_EQ(images.size(), 70u);
    std::vector<AnimationImageSlot> expected;
    // The 8 own frames followed by the 6 appended ones. The dance thus runs up to frame 7 and back
    // down to 1, and can start over at 0 without showing an end frame twice.
    for (int f : {0, 1, 2, 3, 4, 5, 6, 7, 6, 5, 4, 3, 2, 1}) {
        // All five steps of a frame come before the next frame, which gives 14 x 5 = 70 slots.
        for (int s = 0; s < 5; ++s) expected.push_back({f, s});
    }
    EXPECT_EQ(images, expected);
    // Image f x S + s is frame f, step s.
    EXPECT_EQ(images[3 * 5 + 2], (AnimationImageSlot{3, 2}));
}

TEST(AnimationTableTest, RowsReadTheirValuesAsTheTablesWriteThem) {
    // Each row sets odd values on purpose, and the last one has only its name, to show the
    // defaults.
    const auto table = AnimationTable::parse(R"(<animations>
        <animation name="a" useScaleMatrix="True" totalframes="2.7" compression="x"
                   appendrenderedframes="" swfFramesPerImage="0"><step direction="west"/></animation>
        <animation name="b" useScaleMatrix="1" totalframes="-1" appendrenderedframes="1,x,2.9"/>
        <animation name="c" useScaleMatrix="true" isMovement="true"/>
        <animation name="d"/>
    </animations>)");
    // Only the exact text "true" counts as true; "True" and "1" do not. Fractions are cut, so 2.7
    // becomes 2, and text that is no number becomes 0, also inside a list: "1,x,2.9" gives 1, 0,
    // 2. A missing attribute takes its default, 70 for compression and 1 for frames per image,
    // whereas a written "0" stays 0.
    struct Case {
        const char* name;
        bool useScaleMatrix;
        int totalframes, compression, swfFramesPerImage;
        bool isMovement;
        std::vector<int> appended;
        std::size_t images;
    } cases[] = {
        {"a", false, 2, 0, 0, false, {}, 2},
        {"b", false, -1, 70, 1, false, {1, 0, 2}, 0},  // no steps: no images
        {"c", true, 0, 70, 1, false, {}, 0},
        {"d", false, 0, 70, 1, false, {}, 0},
    };
    for (const Case& c : cases) {
        const AnimationRow row = table->row(c.name);
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(row);
        EXPECT_EQ(row.useScaleMatrix(), c.useScaleMatrix);
        EXPECT_EQ(row.totalframes(), c.totalframes);
        EXPECT_EQ(row.compression(), c.compression);
        EXPECT_EQ(row.swfFramesPerImage(), c.swfFramesPerImage);
        EXPECT_EQ(row.isMovement(), c.isMovement);
        EXPECT_EQ(row.appendrenderedframes(), c.appended);
        // Row "a" has 2 frames and one step, so 2 images. A negative frame count is kept as it is
        // read, and without steps the image count is still 0.
        EXPECT_EQ(row.imageCount(), c.images);
    }
}

// The element counts when it is a direct child of a COLLADA root and in the same namespace as that
// root, and the first such element wins. Without one, the file has the defaults 0, 1, 70, no
// appended frames and 1.
TEST(AnimationTableTest, TheTableElementOfAColladaFile) {
    const std::string ns = R"(xmlns="http://www.collada.org/2005/11/COLLADASchema")";
    // When the element is there, its missing attributes read as 0 or empty and not as the defaults
    // above: totalframes="4" alone gives compression 0, not 70. This also differs from the rows of
    // an animation table, where a missing compression is 70.
    struct Case {
        const char* what;
        std::string xml;
        AnimationFileTable expected;
    } cases[] = {
        {"none", "<COLLADA " + ns + "><asset/></COLLADA>", {0, 1, 70, "", 1}},
        {"all values",
         "<COLLADA " + ns +
             R"(><kalvo startframe="3" totalframes="8" compression="60" appendrenderedframes="6,5" swfFramesPerImage="2"/></COLLADA>)",
         {3, 8, 60, "6,5", 2}},
        {"totalframes only", "<COLLADA " + ns + R"(><kalvo totalframes="4"/></COLLADA>)", {0, 4, 0, "", 0}},
        {"a fraction and no number",
         "<COLLADA " + ns + R"(><kalvo totalframes="2.7" compression="x"/></COLLADA>)",
         {0, 2, 0, "", 0}},
        {"only the first counts",
         "<COLLADA " + ns + R"(><kalvo totalframes="5"/><kalvo totalframes="9" compression="9"/></COLLADA>)",
         {0, 5, 0, "", 0}},
        {"another namespace does not count",
         "<COLLADA " + ns + R"(><kalvo xmlns="urn:other" totalframes="5"/><kalvo totalframes="6"/></COLLADA>)",
         {0, 6, 0, "", 0}},
        {"only in another namespace",
         "<COLLADA " + ns + R"(><o:kalvo xmlns:o="urn:o" totalframes="5"/></COLLADA>)",
         {0, 1, 70, "", 1}},
        {"a prefix of the same namespace",
         R"(<c:COLLADA xmlns:c="http://www.collada.org/2005/11/COLLADASchema"><c:kalvo totalframes="7"/></c:COLLADA>)",
         {0, 7, 0, "", 0}},
        {"an unprefixed child of a prefixed root is outside",
         R"(<c:COLLADA xmlns:c="urn:c"><kalvo totalframes="7"/></c:COLLADA>)",
         {0, 1, 70, "", 1}},
        {"not a direct child",
         "<COLLADA " + ns + R"(><asset><kalvo totalframes="7"/></asset></COLLADA>)",
         {0, 1, 70, "", 1}},
        {"no namespace at all", R"(<COLLADA><kalvo startframe="1" totalframes="2"/></COLLADA>)", {1, 2, 0, "", 0}},
        {"a root that is no COLLADA", R"(<other><kalvo totalframes="2"/></other>)", {0, 1, 70, "", 1}},
    };
    for (const Case& c : cases) {
        pugi::xml_document doc;
        // Checks first that the text is well-formed, so a later mismatch is due to the reader and
        // not to the test's own XML.
        ASSERT_TRUE(doc.load_string(c.xml.c_str())) << c.what;
        EXPECT_EQ(AnimationFileTable::read(doc), c.expected) << c.what;
        // The reader takes the document or its root element, and both ways must give the same
        // values.
        EXPECT_EQ(AnimationFileTable::read(doc.document_element()), c.expected) << c.what << " (from the root)";
        // A model keeps what its document gave beside the libraries; the reader takes an
        // unprefixed root only.
        if (std::string_view(doc.document_element().name()) != "COLLADA") continue;
        // Only roots named plainly COLLADA get here. pugixml returns the name with its prefix, so
        // "c:COLLADA" was passed over above, as was the root of another name.
        const auto document = platform::threed::ColladaDocument::parse(c.xml);
        EXPECT_EQ(AnimationFileTable::read(*document), c.expected) << c.what << " (from the read document)";
    }
}

// A rewrite takes the file's place in the merged timeline and the table read from that file. It
// replaces start, length, compression, appended frames and frames per image; directions, zoom and
// the movement flag remain.
TEST(AnimationTableTest, RewritingFromMergedFilesKeepsAllButTheTimelineValues) {
    const auto embedded = AnimationTable::avatarTable();
    // All rewrites go to the copy, so that the end of the test can compare it with the table it
    // came from.
    const auto table = embedded->copy();
    // "still" of 1 frame, "walk" of 4 after it, then "dance" whose file starts at its frame 2, and
    // "sit" from a file without a table element.
    table->rewriteRow("still", 0, {0, 1, 70, "", 1});
    table->rewriteRow("walk", 3, {0, 4, 25, "", 1});
    // The start is the place in the timeline plus the file's own start: 7 + 2 = 9. The file's
    // compression of 0 is taken over as it is and does not fall back to the row's earlier 60.
    table->rewriteRow("dance", 7, {2, 6, 0, "4,3", 3});
    // A default-made table has the same values as a file without the element, so the row gets 1
    // frame and compression 70.
    table->rewriteRow("sit", 11, AnimationFileTable{});
    // There is no such row; the call must pass without an error and leave the others alone.
    table->rewriteRow("missing", 1, AnimationFileTable{});
    // Needs to come after "still" is rewritten, because the picture rows take their start from it.
    table->alignPictureRows();

    struct Case {
        const char* row;
        int startframe, totalframes, compression;
        std::vector<int> appended;
        int swfFramesPerImage;
    } cases[] = {
        {"still", 0, 1, 70, {}, 1},  {"walk", 3, 4, 25, {}, 1},        {"dance", 9, 6, 0, {4, 3}, 3},
        {"sit", 11, 1, 70, {}, 1},   {"preview_100", 0, 1, 70, {}, 1}, {"preview_300", 0, 1, 70, {}, 1},
        {"wave", 17, 3, 70, {1}, 2},  // not merged: as embedded
    };
    // The picture rows are expected at 0 here, which is also their embedded start. The move of
    // "still" to 21 further down is what shows that they are really aligned.
    for (const Case& c : cases) {
        const AnimationRow row = table->row(c.row);
        SCOPED_TRACE(c.row);
        EXPECT_EQ(row.startframe(), c.startframe);
        EXPECT_EQ(row.totalframes(), c.totalframes);
        EXPECT_EQ(row.compression(), c.compression);
        EXPECT_EQ(row.appendrenderedframes(), c.appended);
        EXPECT_EQ(row.swfFramesPerImage(), c.swfFramesPerImage);
    }
    // The rest of a rewritten row stays, and the embedded table is untouched by its copy.
    EXPECT_TRUE(table->row("walk").isMovement());
    EXPECT_DOUBLE_EQ(table->row("dance").zoom(), 0.057);
    EXPECT_EQ(table->row("dance").directions(), kFive);
    // Had the copy shared its rows with the original, these would read 9 and 0.
    EXPECT_EQ(embedded->row("dance").startframe(), 7);
    EXPECT_EQ(embedded->row("dance").compression(), 60);

    // Picture rows follow "still" wherever it went.
    table->rewriteRow("still", 20, {1, 1, 70, "", 1});
    // Picture rows do not move by themselves, so a later rewrite of "still" needs this call again.
    table->alignPictureRows();
    // "still" now starts at 20 + 1 = 21, the place in the timeline plus the file's own start.
    for (const AnimationRow& row : table->rowsWithFormat("png")) EXPECT_EQ(row.startframe(), 21) << row.name();
    // Writes the table out and reads it back, so the rewritten start must be in the XML and not
    // only in the rows in memory.
    EXPECT_EQ(AnimationTable::parse(table->toXml())->row("preview_150").startframe(), 21);
}

// Empty text, an element left open and a well-formed document with the wrong root all throw. A
// caller thus does not get an empty table for bad input.
TEST(AnimationTableTest, TextThatIsNoTableIsAnError) {
    for (const char* xml : {"", "<animations>", "<rows><animation name=\"a\"/></rows>"}) {
        EXPECT_THROW(AnimationTable::parse(xml), Error) << xml;
    }
}

}  // namespace
}  // namespace kalvo
