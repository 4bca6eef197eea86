// The desktop program: `vorn [FILE]`. A file named on the command line opens
// as if it were chosen with the menu command that opens its kind.
#include <QApplication>
#include <QFileInfo>
#include <cstdio>
#include <string>

#include "app/commands/commands.h"
#include "app/program_entry.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/window_icon.h"
#include "resources/command_ids.h"
#include "resources/resources.h"

namespace {

// The standard keys of the desktop for the commands that have one; Escape stays the program's own key.
platform::qt::MenuShortcuts StandardShortcuts() {
    return {{vorn::ID_FILE_OPEN, QKeySequence(Qt::CTRL | Qt::Key_O)},
            {vorn::ID_FILE_SAVEAS, QKeySequence(Qt::CTRL | Qt::Key_S)},
            {vorn::ID_FILE_EXIT, QKeySequence(Qt::CTRL | Qt::Key_Q)},
            {vorn::ID_HELP_WHATNEXT, QKeySequence(Qt::Key_F1)}};
}

}  // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vorn"));
    QGuiApplication::setDesktopFileName(QStringLiteral("vorn"));
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() > 2) {
        std::fprintf(stderr, "usage: vorn [FILE]\n");
        return 2;
    }
    const vorn::Icon& icon = vorn::SceneIcon();
    const QImage image = platform::qt::IconImage(icon.width, icon.height, icon.pixels);
    if (!image.isNull()) QApplication::setWindowIcon(platform::qt::IconSet(image));
    platform::qt::QtHost host(StandardShortcuts());
    if (arguments.size() == 2) {
        const std::string path = QFile::encodeName(arguments[1]).toStdString();
        const std::string title = QFile::encodeName(QFileInfo(arguments[1]).fileName()).toStdString();
        host.OpenAtStart(vorn::OpenCommandFor(title), path);
    }
    return vorn::RunProgram(host);
}
