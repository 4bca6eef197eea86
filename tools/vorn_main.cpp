// The desktop program: `vorn [FILE]`. A file named on the command line opens
// as if it were chosen with the menu command that opens its kind.
#include <QApplication>
#include <QFileInfo>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "app/commands/commands.h"
#include "app/program_entry.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/window_icon.h"
#include "resources/command_ids.h"
#include "resources/resources.h"
#include "tools/version.h"

namespace {

// The standard keys of the desktop for the commands that have one; Escape stays the program's own key.
platform::qt::MenuShortcuts StandardShortcuts() {
    return {{vorn::ID_FILE_OPEN, QKeySequence(Qt::CTRL | Qt::Key_O)},
            {vorn::ID_FILE_SAVEAS, QKeySequence(Qt::CTRL | Qt::Key_S)},
            {vorn::ID_FILE_EXIT, QKeySequence(Qt::CTRL | Qt::Key_Q)},
            {vorn::ID_HELP_WHATNEXT, QKeySequence(Qt::Key_F1)}};
}

constexpr const char* kUsage =
    "Usage: vorn [FILE]\n\n"
    "Looks at digital terrain: opens FILE (a terrain file, or a .fly flyby) as File - Open or\n"
    "FlyBy - Open Flyby would, shows it as a colour map and draws the scene chosen on it.\n"
    "\n"
    "  -h, --help     print this help and exit\n"
    "      --version  print the version and exit\n";

// The desktop's own options, answered before the toolkit starts, so they need no display.
std::optional<int> AnswerOption(int argc, char** argv) {
    if (argc != 2) return std::nullopt;
    if (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s\n", vorn::VersionLine("vorn").c_str());
        return 0;
    }
    if (argv[1][0] == '-' && argv[1][1] == '-') {
        std::fprintf(stderr, "vorn: unknown option %s\n%s", argv[1], kUsage);
        return 2;
    }
    return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
    if (const auto answered = AnswerOption(argc, argv)) return *answered;
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vorn"));
    QGuiApplication::setDesktopFileName(QStringLiteral("vorn"));
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 2) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const vorn::Icon& icon = vorn::SceneIcon();
    const QImage image = platform::qt::IconImage(icon.width, icon.height, icon.pixels);
    if (!image.isNull()) QApplication::setWindowIcon(platform::qt::IconSet(image));
    platform::qt::QtHost host(StandardShortcuts());
    host.OpenDroppedFilesWith([](const std::string& name) { return vorn::OpenCommandFor(name); });
    if (arguments.size() == 2) {
        const std::string path = QFile::encodeName(arguments[1]).toStdString();
        const std::string title = QFile::encodeName(QFileInfo(arguments[1]).fileName()).toStdString();
        host.OpenAtStart(vorn::OpenCommandFor(title), path);
    }
    return vorn::RunProgram(host);
}
