#pragma once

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

// The toolkit's (or desktop's) open or save dialog for the request: its
// filters, title, default extension, overwrite and create prompts.
std::optional<ChosenFile> ChooseFile(Window& window, QWidget* owner, FileDialogKind kind,
                                     const FileDialogRequest& request);

}  // namespace platform::qt
