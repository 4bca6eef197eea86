// Writes the program's icon for the desktop into an icon theme folder:
// FOLDER/<side>x<side>/apps/vorn.png for every size desktops ask for, and
// FOLDER/scalable/apps/vorn.svg.
#include <QDir>
#include <QFile>
#include <cstdio>
#include <string>

#include "platform/qt/window_icon.h"
#include "resources/resources.h"

namespace {

// True only if the file opens and the write takes every byte; a short count is a failure. Truncate
// drops old content, so a shorter text leaves no stale tail.
bool WriteText(const QString& path, const std::string& text) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(text.data(), static_cast<qint64>(text.size())) == static_cast<qint64>(text.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: vorn-write-icon FOLDER\n");
        return 2;
    }
    const QDir folder(QFile::decodeName(argv[1]));
    const vorn::Icon& icon = vorn::SceneIcon();
    const QImage image = platform::qt::IconImage(icon.width, icon.height, icon.pixels);
    const std::string svg = platform::qt::IconSvg(icon.width, icon.height, icon.pixels);
    // Carries success through all the steps below: once false, && skips every later folder and
    // file, though those already written stay.
    bool written = !image.isNull() && !svg.empty();
    for (const int side : platform::qt::kIconSides) {
        // arg replaces both %1 marks, so a side of 48 gives "48x48/apps".
        const QString apps = QStringLiteral("%1x%1/apps").arg(side);
        // The folder must come first, since save does not create it; mkpath also makes missing
        // parents and succeeds if the path already exists.
        written = written && folder.mkpath(apps) &&
                  platform::qt::IconAtSide(image, side).save(folder.filePath(apps + "/vorn.png"), "PNG");
    }
    written = written && folder.mkpath(QStringLiteral("scalable/apps")) &&
              WriteText(folder.filePath(QStringLiteral("scalable/apps/vorn.svg")), svg);
    // Covers an empty image or SVG too, not just failed writes.
    if (!written) {
        std::fprintf(stderr, "vorn-write-icon: cannot write the icons into %s\n", argv[1]);
        return 1;
    }
    return 0;
}
