/*
 * Gathers the class descriptions of the object behaviours into one list, from which they can be
 * found by name.
 */
#include "module/world2/objects/composites/ObjectBehaviours.h"

#include "module/world2/objects/composites/AreaMediator.h"
#include "module/world2/objects/composites/AvoidAreaMediator.h"
#include "module/world2/objects/composites/ContextDestroyer.h"
#include "module/world2/objects/composites/MouseEventMediator.h"
#include "module/world2/objects/composites/MovieClipMediator.h"
#include "module/world2/objects/resources/WorldGameObjectResourceResolverMediator.h"

namespace kalvo {

// The list is built on the first call and kept, so the returned reference stays valid while the
// program runs. A behaviour missing from it cannot be found through it; the seat, bed and roulette
// classes are not among these entries.
const std::vector<const ClassInfo*>& objectBehaviourClasses() {
    static const std::vector<const ClassInfo*> classes = {
        &AreaMediator::classInfoStatic(),
        &AdvanceAreaMediator::classInfoStatic(),
        &AvoidAreaMediator::classInfoStatic(),
        &MouseEventMediator::classInfoStatic(),
        &ShowBillingScreenMediator::classInfoStatic(),
        &MovieClipMediator::classInfoStatic(),
        &ContextDestroyer::classInfoStatic(),
        &WorldGenericResourceResolveMediator::classInfoStatic(),
        &WorldGameObjectResourceResolverMediator::classInfoStatic(),
    };
    return classes;
}

}  // namespace kalvo
