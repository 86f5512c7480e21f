/*
 * Closes the window only after queued edits are written and any unsaved text is answered for.
 */
#include "app/close_window.h"

#include "app/open_configs.h"
#include "ext/ostrel/engine/oapp.h"

namespace Scribenta {

bool CloseWindowRequest::operator()() const {
    if (!configs->written_before_leaving()) return false;
    return configs->confirm_close_window([app = app] {
        if (app->close_window_service) app->close_window_service();
    });
}

}  // namespace Scribenta
