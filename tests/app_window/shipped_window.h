#pragma once

// The real window of the view tests: the sample site copied into the test's
// folder and the shipped layer files loaded as the program loads them.

#include <gtest/gtest.h>

#include <filesystem>

#include "ext/ostrel/engine/asset_loading.h"
#include "tests/config/temp_dir.h"
#include "tests/desktop/harness.h"

namespace window_test {

inline const std::string kSourceDir = SCRIBENTA_SOURCE_DIR;

// Copies examples/acme-docs to dir/"acme-docs" and returns that folder.
inline std::filesystem::path copy_sample(const TempDir& dir) {
    const std::filesystem::path copy = dir / "acme-docs";
    std::filesystem::copy(kSourceDir + "/examples/acme-docs", copy,
                          std::filesystem::copy_options::recursive);
    return copy;
}

// The framework's and the application's layer files and themes; what
// loading prints is not shown.
inline bool load_shipped_layers(Ostrel::OApp& app) {
    desktop_test::qt_app();
    testing::internal::CaptureStderr();
    const bool loaded = Ostrel::load_assets(app, desktop_test::framework_themes_dir(),
                                            kSourceDir + "/ext/ostrel/styles",
                                            desktop_test::kDarkTheme, {kSourceDir + "/styles"});
    testing::internal::GetCapturedStderr();
    return loaded;
}

}  // namespace window_test
