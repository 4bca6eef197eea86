#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <filesystem>
#include <string>

namespace vorn::qt_test {

// The Qt tests never open windows on a person's desktop; Qt wants its runtime folder to exist with mode 0700.
inline void UseOffscreenPlatform() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const auto runtime =
        std::filesystem::temp_directory_path() / ("vorn-qt-test-" + std::to_string(getuid()));
    std::filesystem::create_directories(runtime);
    chmod(runtime.c_str(), 0700);
    qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(runtime.string()));
}

}  // namespace vorn::qt_test
