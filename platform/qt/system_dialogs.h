#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <optional>

#include "platform/file_dialog.h"
#include "platform/message_box.h"

namespace platform {
class Window;
}

namespace platform::qt {

// The toolkit's message box with the caption, text, buttons and icon asked
// for; answers IDOK or IDCANCEL. The main window goes on receiving its
// messages while it is open.
int ShowMessageBox(Window& window, QWidget* owner, const MessageBoxRequest& request);

// What the file dialogs keep while the program runs.
struct FileDialogMemory {
    // The folder the last dialog ended in; the next one opens there.
    QString folder;
    // A file taken as the answer of the next open dialog, which is then not shown.
    std::optional<QString> answer;
    // Every file named with it, when several were (the tiles of a mosaic); a dialog that takes only one
    // file takes the answer alone.
    QStringList answerTogether;
};

// The toolkit's (or desktop's) open or save dialog for the request: its
// filters, title, default extension and overwrite prompt. An open dialog
// takes existing files only.
std::optional<ChosenFile> ChooseFile(Window& window, QWidget* owner, FileDialogKind kind,
                                     const FileDialogRequest& request, FileDialogMemory& memory);

}  // namespace platform::qt
