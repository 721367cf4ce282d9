/*
 * Checks the reference and attachment classes for three things: which change events their setters
 * fire, which steps they feed into a checksum and in what order, and what survives an AMF3 round
 * trip. The ContentWire fixture supplies the registry and the round trip. The helpers steps() and
 * checksumOf() expose the checksum as a list of steps and as one number; expected lists are built
 * by hand with a second ChecksumBuilder and compared with what the object fed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "domain/DefaultClassMappings.gen.h"
#include "domain/content/Attachments.gen.h"
#include "domain/content/References.gen.h"
#include "domain/support/ChecksumBuilder.h"
#include "domain/support/Md5.h"
#include "platform/amf/Amf3Reader.h"
#include "platform/amf/Amf3Writer.h"
#include "platform/value/BuiltinClasses.h"
#include "platform/value/ByteArray.h"
#include "platform/value/Error.h"

namespace kalvo {
namespace {

// The constructor runs before each test, so each one gets a fresh registry with the built-in and
// the domain classes already known.
class ContentWire : public ::testing::Test {
protected:
    ContentWire() {
        registerBuiltinClasses(registry);
        DefaultClassMappings::registerDefaultClassMappings(registry);
    }
    // Encodes and decodes with the same registry, so a class comes back as itself only if the
    // registry knows it by an alias.
    Value roundTrip(const Value& v) { return decodeAmf3(encodeAmf3(v, registry), registry); }
    ClassRegistry registry;
};

// Returns the separate values fed to the builder, so a failing comparison shows which step differs
// and in what order they came.
std::vector<int32_t> steps(const Value& v) {
    ChecksumBuilder b;
    b.addUnknown(v);
    return b.checksumValues;
}

// Returns only the combined number, for checks of whether a change matters at all or of a fixed
// result.
int32_t checksumOf(const Value& v) {
    ChecksumBuilder b;
    b.addUnknown(v);
    return b.checksum();
}

// Both repository reference classes, seen through their common interface.
struct RepositoryRefCase {
    const char* name;
    // A factory and not an instance, so the test starts with an untouched object for each class.
    std::function<std::shared_ptr<Object>()> make;
};

const RepositoryRefCase kRepositoryRefs[] = {
    {"ObjectRef", [] { return std::static_pointer_cast<Object>(std::make_shared<ObjectRef>()); }},
    {"ResourceRef", [] { return std::static_pointer_cast<Object>(std::make_shared<ResourceRef>()); }},
};

TEST_F(ContentWire, RepositoryReferencesFireOneNamedEventPerRealChangeToStrongListeners) {
    for (const auto& c : kRepositoryRefs) {
        SCOPED_TRACE(c.name);
        auto obj = c.make();
        // Both pointers are borrowed views of obj, which has to stay alive while they are used.
        auto* ref = dynamic_cast<IRepositoryRef*>(obj.get());
        auto* events = dynamic_cast<WireEventSource*>(obj.get());
        ASSERT_TRUE(ref && events);
        std::vector<std::string> seen;
        auto listener = makeListener([&](Event& e) {
            seen.push_back(e.type().str());
            EXPECT_EQ(e.target(), obj.get());
        });
        // Weak by request, yet held: the reference owns its listeners.
        auto s1 = events->addEventListener(Text("publicUrlChanged"), listener, false, 0, true);
        auto s2 = events->addEventListener(Text("uriChanged"), listener, false, 0, true);
        // Drops the test's own handle. Events that still arrive afterwards prove that the
        // reference kept the listener alive.
        listener.reset();

        // Setting an equal value again is silent. The sequence gives four events: the first URL,
        // the first URI, then "" and then no text at all, since each of these last two differs
        // from the value before it.
        ref->setPublicUrl(Text("http://cdn/a.png"));
        ref->setPublicUrl(Text("http://cdn/a.png"));
        ref->setUri(Text("resource:/User/1/a.png"));
        ref->setUri(Text("resource:/User/1/a.png"));
        ref->setPublicUrl(Text(""));  // "" is a value of its own, not the same as none
        ref->setPublicUrl(Text());
        // The flags change here too, but they must add nothing to the two event names being
        // listened for.
        ref->setIsObject(true);
        ref->setHasContent(true);
        ref->setIsTrashed(true);
        EXPECT_EQ(seen,
                  (std::vector<std::string>{"publicUrlChanged", "uriChanged", "publicUrlChanged", "publicUrlChanged"}));

        try {
            // The base behaviour is to throw, and the exact text is compared, so rewording the
            // message breaks this test.
            ref->checkUrl();
            FAIL() << "checkUrl answered";
        } catch (const Error& e) {
            EXPECT_STREQ(e.what(), "accessing abstract method checkUrl");
        }
    }
}

TEST_F(ContentWire, RepositoryReferenceChecksumFeedsItsFiveFieldsAndNeverTheLoadedObject) {
    auto a = std::make_shared<ObjectRef>();
    a->setPublicUrl(Text("u"));
    a->setUri(Text("object:/User/1/cfg"));
    a->setIsObject(true);
    ChecksumBuilder expected;
    // Fed by hand in the order the class must use: public URL, URI, then three flags, of which
    // only isObject is set.
    expected.addString(Text("u")).addString(Text("object:/User/1/cfg"));
    expected.addBoolean(true).addBoolean(false).addBoolean(false);
    EXPECT_EQ(steps(Value(a)), expected.checksumValues);

    const int32_t before = checksumOf(Value(a));
    // The loaded object is local state. If it counted, a reference would change its checksum
    // merely by being loaded.
    a->setData(Value(makeObject()));
    EXPECT_EQ(checksumOf(Value(a)), before);
    a->setIsTrashed(true);
    EXPECT_NE(checksumOf(Value(a)), before);

    // A resource reference with nothing set.
    EXPECT_EQ(checksumOf(Value(std::make_shared<ResourceRef>())), 1178847269);
}

TEST_F(ContentWire, AnObjectReferenceTravelsWithoutItsLoadedObject) {
    auto a = std::make_shared<ObjectRef>();
    a->setUri(Text("object:/User/1/cfg"));
    a->setPublicUrl(Text("http://cdn/cfg"));
    a->setHasContent(true);
    a->setData(Value(Text("decoded")));
    auto back = roundTrip(Value(a)).as<ObjectRef>();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->uri(), "object:/User/1/cfg");
    EXPECT_EQ(back->publicUrl(), "http://cdn/cfg");
    EXPECT_TRUE(back->hasContent());
    EXPECT_TRUE(back->data().isUndefined());
    // The loaded object must not come back as a dynamic member either, which would happen if it
    // were sent as an undeclared field.
    EXPECT_TRUE(back->members().empty());
}

TEST_F(ContentWire, ByteReferenceFiresOnAnotherArrayAndFeedsTheDigestOfItsBytes) {
    auto r = std::make_shared<ByteRef>();
    int fired = 0;
    auto s = r->addEventListener(Text("dataChanged"), [&](Event&) { ++fired; });
    auto bytes = std::make_shared<ByteArray>(std::vector<uint8_t>{'a', 'b', 'c'});
    // The setter compares arrays by identity, not by content. The first call fires, the same array
    // again does not, and another array with equal bytes does, which makes two.
    r->setData(bytes);
    r->setData(bytes);
    r->setData(std::make_shared<ByteArray>(std::vector<uint8_t>{'a', 'b', 'c'}));
    EXPECT_EQ(fired, 2);

    ChecksumBuilder expected;
    expected.addString(Text(md5Hex(bytes->bytes())));
    // The reference now holds the second array, but the digest depends only on the bytes, so the
    // digest of the first one still matches.
    EXPECT_EQ(steps(Value(r)), expected.checksumValues);

    // No bytes and empty bytes are both a null step.
    auto empty = std::make_shared<ByteRef>();
    empty->setData(std::make_shared<ByteArray>());
    // The digest of zero bytes is not used here; the single step is -1, the same as with no array,
    // so the two states cannot be told apart by checksum.
    EXPECT_EQ(steps(Value(empty)), std::vector<int32_t>{-1});
    EXPECT_EQ(steps(Value(std::make_shared<ByteRef>())), std::vector<int32_t>{-1});
    EXPECT_EQ(checksumOf(Value(empty)), checksumOf(Value(std::make_shared<ByteRef>())));
}

TEST_F(ContentWire, AnExternalReferenceIsSeenByItsPublicUrlAndKeepsWhatElseItReceived) {
    auto r = std::make_shared<ExternalResourceRef>();
    r->setPublicUrl(Text("https://example.org/x.jpg"));
    // Stored among the dynamic members, not in a declared field, so the round trip must carry
    // members as well as properties.
    r->members().set(Text("width"), Value(64));
    auto back = roundTrip(Value(r)).as<ExternalResourceRef>();
    ASSERT_TRUE(back);
    const IExternalReference& view = *back;
    EXPECT_EQ(view.publicUrl(), "https://example.org/x.jpg");
    EXPECT_EQ(back->get("width").asInt(), 64);
    EXPECT_TRUE(dynamic_cast<const IReference*>(back.get()));
}

// Compares the steps of both attachment kinds with lists fed by hand. They share URI and two
// flags; after that a resource attachment feeds the digest of its bytes and its name, while an
// object attachment hands over to the stored object.
TEST_F(ContentWire, AttachmentsFeedTheirFieldsInOrderAndTheStoredObjectsOwnSteps) {
    auto ra = std::make_shared<ResourceAttachment>();
    ra->setUri(Text("resource:/User/1/pic.png_0.5"));
    ra->setAllowUpdate(true);
    ra->setManaged(true);
    ra->setData(std::make_shared<ByteArray>(std::vector<uint8_t>{1, 2, 3}));
    ra->setName(Text("pic.png"));
    ChecksumBuilder expected;
    expected.addString(ra->uri()).addBoolean(true).addBoolean(true);
    expected.addString(Text(md5Hex(ra->data()->bytes()))).addString(Text("pic.png"));
    EXPECT_EQ(steps(Value(ra)), expected.checksumValues);

    auto stored = std::make_shared<ResourceRef>();
    stored->setUri(Text("resource:/x"));
    auto oa = std::make_shared<ObjectAttachment>();
    oa->setUri(Text("object:/User/1/room"));
    oa->setData(Value(stored));
    ChecksumBuilder objectSteps;
    objectSteps.addString(oa->uri()).addBoolean(false).addBoolean(false);
    // The stored reference writes into the same builder, so its steps follow the attachment's
    // three directly, with no separator or nested checksum between them.
    stored->buildChecksum(objectSteps);
    EXPECT_EQ(steps(Value(oa)), objectSteps.checksumValues);

    // Both go out under their own names with every field, in the declared order.
    auto back = roundTrip(Value(ra)).as<ResourceAttachment>();
    ASSERT_TRUE(back && back->data());
    EXPECT_EQ(back->data()->bytes(), ra->data()->bytes());
    EXPECT_EQ(back->name(), "pic.png");
    const IAttachment& view = *back;
    EXPECT_TRUE(view.allowUpdate() && view.managed());
    auto o = roundTrip(Value(oa)).as<ObjectAttachment>();
    ASSERT_TRUE(o);
    EXPECT_EQ(o->data().as<ResourceRef>()->uri(), "resource:/x");
    // Pins names and order together. Renaming, adding or moving a property changes what is sent
    // and fails here.
    std::vector<std::string> names;
    for (const auto* p : ObjectAttachment::classInfoStatic().allProperties()) names.emplace_back(p->name);
    EXPECT_EQ(names, (std::vector<std::string>{"uri", "allowUpdate", "managed", "data"}));
}

}  // namespace
}  // namespace kalvo
