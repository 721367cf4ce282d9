// amfdump over files: values re-encoded byte for byte, a declaration file inflated first, and each
// bad input or call a clear error with its exit status.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/amfdump/Amfdump.h"
#include "callproxy/Contexts.gen.h"
#include "domain/support/ChecksumBuilder.h"
#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Zlib.h"
#include "platform/value/Runtime.h"
#include "runtime/context/ContextDeclarationFile.h"
#include "support/ToolTestFolder.h"
#include "support/amf/Amf3Vectors.h"
#include "support/amf/AmfTestClasses.h"

namespace kalvo::amfdump {
namespace {

using namespace platform::amftest;

using Result = kalvo::testing::ToolResult;

// Tool output arrives as a string; as bytes it can go through the same hex helper as the expected
// data.
Bytes outBytes(const Result& r) {
    return Bytes(r.out.begin(), r.out.end());
}

// Each test writes its input into the fixture's folder and runs the tool in-process through its
// run function, so status, output and errors come back as one Result. Only the last test in the
// class starts the built program.
class AmfdumpTest : public ::testing::Test {
protected:
    std::string write(const Bytes& data, const std::string& name = "input.bin") { return folder_.write(data, name); }
    static Result run(std::vector<std::string> args) { return kalvo::testing::runTool(&amfdump::run, args); }
    // The input goes to the default name input.bin, so a second call in the same test overwrites
    // the file of the first. With zlib set the tool is given the compressed file but still writes
    // plain AMF3 bytes.
    Result recode(const Bytes& data, bool zlib = false) {
        const std::string path = write(data);
        return zlib ? run({"--zlib", "--recode", path}) : run({"--recode", path});
    }

    kalvo::testing::TestFolder folder_{"amfdump-test"};
    // Initialised from folder_, so it must stay declared after it: members are built in
    // declaration order.
    std::filesystem::path dir_ = folder_.path();
};

// The check for empty standard error matters as much as the status: a value that re-encodes to
// other bytes also ends with status 0 and is only named on standard error. Comparing hex text
// makes a mismatch readable.
void expectReproduced(const Result& r, const Bytes& input) {
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(hex(outBytes(r)), hex(input));
}

// Every hand-built vector, one per file and then all in one file: each value of a file has
// reference tables of its own, so the concatenation must come back unchanged too.
TEST_F(AmfdumpTest, RecodeReproducesEveryHandBuiltVector) {
    std::vector<std::pair<std::string, Bytes>> inputs;
    for (const auto& v : vectors()) inputs.emplace_back(v.name, v.data);
    // Indexes on both sides of a length step of the variable-length integer. A string or object
    // reference is written as the index times two, so 63 gives 126 and fits one byte, while 64
    // gives 128 and needs two. 127/128 and 16383/16384 are the steps at which the bare index
    // itself would grow by a byte.
    for (uint32_t index : {63u, 64u, 127u, 128u, 16383u, 16384u}) {
        const std::string at = " at reference index " + std::to_string(index);
        inputs.emplace_back("strings" + at, stringsThenReference(index));
        inputs.emplace_back("objects" + at, objectsThenReference(index));
        inputs.emplace_back("traits" + at, traitsThenReference(index));
    }
    // Collects every input in the order tested, to be recoded as one file after the loop.
    Bytes all;
    for (const auto& [name, data] : inputs) {
        SCOPED_TRACE(name);
        expectReproduced(recode(data), data);
        all.insert(all.end(), data.begin(), data.end());
    }
    SCOPED_TRACE("all in one file");
    expectReproduced(recode(all), all);
    // The same bytes once more, compressed: the expected output is the inflated data, not a
    // compressed stream.
    expectReproduced(recode(zlibDeflate(all), true), all);
}

// These inputs come from outside the test, so a checkout without the folder skips the test instead
// of failing it.
TEST_F(AmfdumpTest, RecodeReproducesOtherCodecsBytes) {
    auto dir = sharedFixtures();
    if (!dir) GTEST_SKIP() << "the shared fixtures folder (../shared/fixtures/amf) is not present in this checkout";
    // Without this flag, a folder that holds no matching file would pass with nothing checked.
    bool any = false;
    for (const auto& entry : std::filesystem::directory_iterator(*dir)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("amf3-")) continue;
        SCOPED_TRACE(name);
        any = true;
        // The fixture is read where it lies, not copied into the test folder.
        const Result r = run({"--recode", entry.path().string()});
        expectReproduced(r, readFile(entry.path()));
    }
    EXPECT_TRUE(any) << "no amf3-* file in " << *dir;
}

TEST_F(AmfdumpTest, NonCanonicalInputIsRecodedTheCodecsWayAndNamed) {
    // The integer 1 written in two bytes, then a canonical "a".
    const Result r = recode(bytes({0x04, 0x80, 0x01, 0x06, 0x03, 'a'}));
    // Bytes that differ after recoding are a notice, not a failure, so the status stays 0.
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(hex(outBytes(r)), hex(bytes({0x04, 0x01, 0x06, 0x03, 'a'})));
    // The range is half open: the marker and the two integer bytes lie at offsets 0, 1 and 2, and
    // 3 is where the next value starts. Value 1 gets no line, because it comes back unchanged.
    EXPECT_EQ(r.err, "amfdump: value 0 (bytes 0 to 3) re-encodes to other bytes\n");
}

TEST_F(AmfdumpTest, DeclarationFileIsInflatedAndItsScriptsVersionKept) {
    Runtime rt;
    // The declaration classes must be in the class table before it is handed to the writer below.
    registerDeclarationClasses(rt.classes());
    DeclarationFile file;
    auto d = std::make_shared<ContextDeclaration>();
    d->name = contexts::User;
    d->extendedName = Text("com.kalvo::Base");
    d->modules = {Text("user")};
    // One state with one dependency, whose second text is the one the dump must show as the
    // context field.
    d->states.push_back({Text("initialized"), {.dependencies = {{Text("profile"), Text("com.kalvo::Profile")}}}});
    file.declarations = {d};
    file.scriptsVersion = Text("42");
    // The file object holds version 42 in both rounds; only the flag passed to the writer decides
    // whether it is stored.
    for (bool withVersion : {true, false}) {
        SCOPED_TRACE(withVersion ? "with scripts version" : "without");
        const Bytes packed = writeDeclarationFile(file, rt.classes(), withVersion);
        // Recoding a compressed file yields its inflated content, so that is what the output is
        // compared with.
        const Bytes inflated = zlibInflate(packed);
        expectReproduced(recode(packed, true), inflated);

        const Result dump = run({"--zlib", write(packed)});
        EXPECT_EQ(dump.status, 0);
        EXPECT_EQ(dump.err, "");
        // Value 0 is the list of declarations, hence the bracket before the class name.
        EXPECT_TRUE(dump.out.starts_with("0: [com.kalvo.core.context.ContextDeclaration{")) << dump.out;
        EXPECT_NE(dump.out.find("context: \"com.kalvo::Profile\""), std::string::npos) << dump.out;
        // Comparing with the flag checks both ways: the version line must close the dump when it
        // was written and must not be there when it was not.
        EXPECT_EQ(dump.out.ends_with("\nscripts version 42\n"), withVersion) << dump.out;
    }
}

TEST_F(AmfdumpTest, ValuesPrintOneLineEach) {
    // The array length 2 is stored as 2 * 2 + 1 = 5, and the 0x01 after it is the empty key that
    // ends the array's named part. Two integers follow, then a separate string value, which gets
    // its own number in the output.
    const Result r = run({write(bytes({0x09, 0x05, 0x01, 0x04, 0x01, 0x04, 0x02, 0x06, 0x03, 'a'}))});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "0: [1, 2]\n1: \"a\"\n");
}

// The checksum modes print what the content checksum gives for each decoded value.
TEST_F(AmfdumpTest, ChecksumsAreTheBuildersOfEachValue) {
    const Bytes values[] = {bytes({0x09, 0x05, 0x01, 0x04, 0x01, 0x06, 0x03, 'a'}),
                            bytes({0x05, 0x40, 0x0C, 0, 0, 0, 0, 0, 0})};
    // The expected text is built with the checksum builder itself, so the test ties the tool to
    // the builder and holds no fixed checksum numbers.
    Runtime rt;
    Bytes data;
    std::string sums, steps;
    for (std::size_t i = 0; i < std::size(values); ++i) {
        data.insert(data.end(), values[i].begin(), values[i].end());
        // A new builder for each value, since the tool's checksum of one value must not include
        // those before it.
        ChecksumBuilder builder;
        builder.addUnknown(decodeAmf3(values[i], rt.classes()));
        const std::string line = std::to_string(i) + ": checksum " + std::to_string(builder.checksum()) + "\n";
        sums += line;
        // The steps mode repeats the checksum line and adds an indented line with the numbers that
        // went into the builder, so both expected texts grow from the same line.
        steps += line + "  steps:";
        for (int32_t v : builder.checksumValues) steps += " " + std::to_string(v);
        steps += "\n";
    }
    const std::string path = write(data);
    EXPECT_EQ(run({"--checksum", path}).out, sums);
    EXPECT_EQ(run({"--checksum-steps", path}).out, steps);
}

TEST_F(AmfdumpTest, BadInputAndBadCallsAreClearErrors) {
    const std::string folder = dir_.string();
    const std::string missing = (dir_ / "missing.bin").string();
    // Value 0 is a whole integer. Value 1 is a string whose length byte 0x0B stands for 5 bytes (5
    // * 2 + 1), of which only one is there, so the error must name value 1.
    const std::string truncated = write(bytes({0x04, 0x01, 0x06, 0x0B, 'h'}), "truncated.bin");
    const std::string plain = write(bytes({0x04, 0x01}), "plain.bin");
    // Starts with a valid zlib header, so the failure comes from the stream after it; plain.bin
    // fails without such a header.
    const std::string damaged = write(bytes({0x78, 0x9C, 0xFF, 0xFF, 0xFF}), "damaged.bin");
    // One byte more than the limit once inflated; a run of zeros keeps the file itself small.
    const std::string huge = write(zlibDeflate(Bytes(kDeclarationFileInflateLimit + 1, 0)), "huge.bin");
    // Status 1 stands for input that cannot be used, status 2 for a wrong call, which prints the
    // usage text.
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string err;  // the start of what goes to standard error
    } cases[] = {
        {{folder}, 1, "amfdump: " + folder + " is a folder, not a file\n"},
        {{"--recode", folder}, 1, "amfdump: " + folder + " is a folder, not a file\n"},
        {{missing}, 1, "amfdump: " + missing + ": no such file\n"},
        {{"--recode", truncated}, 1, "amfdump: value 1: "},
        {{"--zlib", plain}, 1, "amfdump: " + plain + ": zlib: "},
        {{"--zlib", damaged}, 1, "amfdump: " + damaged + ": zlib: damaged stream"},
        {{"--zlib", "--recode", huge}, 1, "amfdump: " + huge + ": zlib: inflated data exceeds the limit"},
        {{}, 2, "usage: amfdump"},
        {{"--recode"}, 2, "usage: amfdump"},
        {{"--recode", "--checksum", plain}, 2, "usage: amfdump"},
        {{"--frobnicate", plain}, 2, "usage: amfdump"},
        {{plain, plain}, 2, "usage: amfdump"},
    };
    for (const auto& c : cases) {
        std::string call;
        for (const auto& a : c.args) call += a + " ";
        SCOPED_TRACE(call);
        const Result r = run(c.args);
        EXPECT_EQ(r.status, c.status);
        // Only the start is compared, because some rows leave out the detail that follows in the
        // message.
        EXPECT_TRUE(r.err.starts_with(c.err)) << r.err;
    }
    // What was read before a bad value is still written.
    EXPECT_EQ(hex(outBytes(run({"--recode", truncated}))), hex(bytes({0x04, 0x01})));
}

// The program the default build makes, with its real standard output and exit status.
TEST_F(AmfdumpTest, TheBuiltProgramRecodesToStandardOutput) {
    const Bytes data = vectors().back().data;
    const std::string in = write(data);
    const std::string out = (dir_ / "out.bin").string();
    const std::string program = KALVO_AMFDUMP_EXECUTABLE;
    // The quotes keep paths with spaces whole in the shell. The output goes to a file, so the
    // comparison sees the bytes as the program really wrote them.
    const int recoded = std::system(("'" + program + "' --recode '" + in + "' > '" + out + "'").c_str());
    // The result of system is a wait status, and the exit code in it means something only if the
    // program ended normally.
    ASSERT_TRUE(WIFEXITED(recoded));
    EXPECT_EQ(WEXITSTATUS(recoded), 0);
    EXPECT_EQ(hex(readFile(out)), hex(data));
    // The message is expected here, so it is kept out of the test log; only the status is checked.
    const int onFolder = std::system(("'" + program + "' '" + dir_.string() + "' 2> /dev/null").c_str());
    ASSERT_TRUE(WIFEXITED(onFolder));
    EXPECT_EQ(WEXITSTATUS(onFolder), 1);
}

}  // namespace
}  // namespace kalvo::amfdump
