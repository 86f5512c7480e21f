#pragma once

#include <string>

#include "app/dialogs.h"

namespace Scribenta {

// Creates the Markdown file of an entry just added (a policy, a topic)
// unless something stands at `path` already. A file that can't be made
// leaves the entry as added, and `tell` names the file and says why under
// "Couldn't Create " + its name.
void create_entry_file(const ShowMessage& tell, const std::string& path, const std::string& text);

}  // namespace Scribenta
