#pragma once

namespace kalvo {

class IContextFacade;

// The avatar shop's members come from its context declaration: each one, as it starts, connects
// the members of the shop framework found in the context by name (the models, the controller,
// the two tag controllers and the window mediator), and the window mediator adds the two
// preselection models when the declaration has none.
void wireShopMembers(IContextFacade& facade);

}  // namespace kalvo
