#pragma once

// Closing the main window (its close button, Alt+F4, the window manager).
// Edits still in the quiet period are written first, while the window can
// still show what came of them: when one can't be (another program changed
// its list, or the file can't be written) the window stays open with the
// message, and closing it again goes on: the edits that failed are tried
// once more at quit, and what fails then is told on standard error.
// Unsaved text in a file editor or the JSON view is asked about as leaving
// a configuration does; Discard closes the window without asking again.

#include <memory>

namespace Ostrel {
class OApp;
}

namespace Scribenta {

class OpenConfigs;

struct CloseWindowRequest {
    Ostrel::OApp* app = nullptr;
    std::shared_ptr<OpenConfigs> configs;
    // True: close now. False: the window stays, showing a message or the
    // question.
    bool operator()() const;
};

}  // namespace Scribenta
