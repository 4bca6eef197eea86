// Writes the program's icon as a PNG file for the desktop entry.
#include <cstdio>

#include "platform/qt/window_icon.h"
#include "resources/resources.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vorn-write-icon FILE.png\n");
        return 2;
    }
    const vorn::Icon& icon = vorn::SceneIcon();
    const QImage image = platform::qt::IconImage(icon.width, icon.height, icon.pixels);
    if (image.isNull() || !image.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "vorn-write-icon: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
