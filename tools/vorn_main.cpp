#include <QApplication>
#include <QIcon>
#include <QPixmap>

#include "app/program_entry.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/window_icon.h"
#include "resources/resources.h"

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vorn"));
    QGuiApplication::setDesktopFileName(QStringLiteral("vorn"));
    const vorn::Icon& icon = vorn::SceneIcon();
    const QImage image = platform::qt::IconImage(icon.width, icon.height, icon.pixels);
    if (!image.isNull()) QApplication::setWindowIcon(QIcon(QPixmap::fromImage(image)));
    platform::qt::QtHost host;
    return vorn::RunProgram(host);
}
