#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>
#include <QtGlobal>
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

// How many warnings Qt printed that a test did not expect.
inline int& UnexpectedMessages() {
    static int count = 0;
    return count;
}

// Counts Qt's warnings from now on. The offscreen platform cannot pass the size hints of a fixed-size dialog
// on and says so; any other warning is a fault.
inline void CountUnexpectedMessages() {
    static QtMessageHandler previous = nullptr;
    previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            if (text.contains(QStringLiteral("propagateSizeHints"))) return;
            if (type != QtDebugMsg && type != QtInfoMsg) ++UnexpectedMessages();
            previous(type, context, text);
        });
}

}  // namespace vorn::qt_test
