#pragma once

#include <memory>
#include <string>
#include <vector>

#include "callproxy/CallProxy.h"
#include "callproxy/Contexts.gen.h"
#include "module/error/ErrorManagerMediator.h"
#include "runtime/context/Contexts.h"
#include "runtime/mvc/IContextFacade.h"
#include "uikit/view/windows/StandardDialog.h"

namespace kalvo::app {

// The texts of the error manager's open dialogs on the current client, oldest first.
inline std::vector<std::string> errorTexts() {
    std::vector<std::string> shown;
    auto context = Contexts::available(contexts::ErrorManager);
    auto errors =
        context
            ? std::dynamic_pointer_cast<ErrorManagerMediator>(context->facade()->retrieveMediator(Text("ErrorManager")))
            : nullptr;
    if (errors)
        for (const auto& d : errors->dialogs()) shown.push_back(d->text.str());
    return shown;
}

// The open dialog of the error manager that shows text on the current client, or null.
inline std::shared_ptr<ErrorManagerMediator::Dialog> openErrorDialog(const std::string& text) {
    auto context = Contexts::available(contexts::ErrorManager);
    auto errors =
        context
            ? std::dynamic_pointer_cast<ErrorManagerMediator>(context->facade()->retrieveMediator(Text("ErrorManager")))
            : nullptr;
    if (errors)
        for (const auto& d : errors->dialogs())
            if (d->open && d->text.str() == text) return d;
    return nullptr;
}

}  // namespace kalvo::app
