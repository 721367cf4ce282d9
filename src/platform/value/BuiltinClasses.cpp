/*
 * Fills a registry with the platform's value classes, so that they can be found by qualified name
 * and, for two of them, by wire alias.
 */
#include "platform/value/BuiltinClasses.h"

#include "platform/value/ArrayCollection.h"
#include "platform/value/ByteArray.h"
#include "platform/value/Date.h"
#include "platform/value/Dictionary.h"
#include "platform/value/ObjectProxy.h"
#include "platform/value/VectorDouble.h"
#include "platform/value/VectorInt.h"
#include "platform/value/VectorObject.h"
#include "platform/value/VectorUint.h"
#include "platform/value/Xml.h"
#include "platform/value/XmlDocument.h"

namespace kalvo::platform {

void registerBuiltinClasses(ClassRegistry& registry) {
    // The registry keeps the addresses of these records, which each class hands out by reference.
    for (const ClassInfo* c :
         {&ByteArray::classInfoStatic(), &Date::classInfoStatic(), &Dictionary::classInfoStatic(),
          &VectorInt::classInfoStatic(), &VectorUint::classInfoStatic(), &VectorDouble::classInfoStatic(),
          &VectorObject::classInfoStatic(), &Xml::classInfoStatic(), &XmlDocument::classInfoStatic()})
        registry.registerClass(*c);
    // registerAlias also registers the class by name, which is why these two are missing from the
    // loop above.
    registry.registerAlias(ArrayCollection::kAlias, ArrayCollection::classInfoStatic());
    registry.registerAlias(ObjectProxy::kAlias, ObjectProxy::classInfoStatic());
}

}  // namespace kalvo::platform
