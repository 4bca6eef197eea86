#include "platform/qt/system_dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <utility>

#include "platform/message.h"
#include "platform/qt/file_filter.h"
#include "platform/qt/modal_loop.h"

namespace platform::qt {

namespace {

// Shows a dialog and waits until it is finished; answers its result, or
// Rejected when the program quit meanwhile.
int RunDialog(Window& window, QDialog& dialog) {
    std::optional<int> result;
    const auto connection =
        QObject::connect(&dialog, &QDialog::finished, &dialog, [&result](int code) { result = code; });
    dialog.setModal(true);
    dialog.show();
    RunModalLoop(window, [&result] { return result.has_value(); });
    QObject::disconnect(connection);
    const QRect covered = dialog.frameGeometry();
    dialog.hide();
    RepaintBehind(dialog.parentWidget(), covered);
    return result.value_or(QDialog::Rejected);
}

// What the dialog itself says of a name typed into it that names no file.
void SayNotFound(Window& window, QWidget* owner, const QString& path) {
    QMessageBox box(QMessageBox::Warning, QFileInfo(path).fileName(),
                    QStringLiteral("%1\nFile not found.\nPlease verify the correct file name was given.")
                        .arg(QDir::toNativeSeparators(path)),
                    QMessageBox::Ok, owner);
    box.setTextFormat(Qt::PlainText);
    RunDialog(window, box);
}

// Wide and tall enough for the name, size, type and date columns of a folder
// of long file names, within the screen.
QSize ReadableSize(const QFileDialog& dialog) {
    const QFontMetrics metrics(dialog.font());
    QSize size(metrics.averageCharWidth() * 120, metrics.height() * 34);
    if (const QScreen* screen = dialog.screen()) size = size.boundedTo(screen->availableSize() * 9 / 10);
    return size.expandedTo(dialog.minimumSizeHint());
}

void Configure(QFileDialog& dialog, FileDialogKind kind, const FileDialogRequest& request,
               const QString& folder) {
    const bool save = kind == FileDialogKind::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // An open dialog takes existing files only, whatever the request's create prompt asks: a reader can
    // never open a file that was just agreed to be created.
    dialog.setFileMode(save              ? QFileDialog::AnyFile
                       : request.manyFiles ? QFileDialog::ExistingFiles
                                           : QFileDialog::ExistingFile);
    // The program's descriptions carry their patterns already.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (save && (request.flags & OFN_OVERWRITEPROMPT) == 0)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = NameFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(filters.value(request.filterIndex - 1, filters.front()));
    }
    if (!request.defaultExtension.empty())
        dialog.setDefaultSuffix(QString::fromStdString(request.defaultExtension));
    // Every dialog starts without a proposed name, in the folder the last one ended in.
    dialog.setDirectory(folder.isEmpty() ? QDir::currentPath() : folder);
    dialog.resize(ReadableSize(dialog));
}

// The path as the program takes it, or nullopt for a file to open that is not there.
std::optional<ChosenFile> Accepted(Window& window, QWidget* owner, FileDialogKind kind, const QString& path) {
    if (kind == FileDialogKind::Open && !QFileInfo::exists(path)) {
        SayNotFound(window, owner, path);
        return std::nullopt;
    }
    return ChosenFile{QFile::encodeName(QDir::toNativeSeparators(path)).toStdString(),
                      QFile::encodeName(QFileInfo(path).fileName()).toStdString()};
}

}  // namespace

int ShowMessageBox(Window& window, QWidget* owner, const MessageBoxRequest& request) {
    QMessageBox box(owner);
    box.setWindowTitle(QString::fromStdString(request.caption));
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdString(request.text));
    box.setIcon(request.icon == MessageBoxIcon::Exclamation ? QMessageBox::Warning : QMessageBox::NoIcon);
    QPushButton* ok = box.addButton(QMessageBox::Ok);
    QPushButton* cancel =
        request.buttons == MessageBoxButtons::OkCancel ? box.addButton(QMessageBox::Cancel) : nullptr;
    box.setDefaultButton(ok);
    box.setEscapeButton(cancel != nullptr ? cancel : ok);
    RunDialog(window, box);
    if (box.clickedButton() == ok) return IDOK;
    return cancel != nullptr ? IDCANCEL : IDOK;
}

std::optional<ChosenFile> ChooseFile(Window& window, QWidget* owner, FileDialogKind kind,
                                     const FileDialogRequest& request, FileDialogMemory& memory) {
    // A file named beforehand is the answer, checked as one chosen in the dialog would be.
    std::optional<QString> answer;
    QStringList chosenTogether;
    if (kind == FileDialogKind::Open) answer = std::exchange(memory.answer, std::nullopt);
    if (answer) answer = QFileInfo(*answer).absoluteFilePath();
    const QStringList namedTogether = std::exchange(memory.answerTogether, {});
    if (answer && request.manyFiles && namedTogether.size() > 1) {
        for (const QString& path : namedTogether) chosenTogether.push_back(QFileInfo(path).absoluteFilePath());
    }

    QFileDialog dialog(owner, QString::fromStdString(request.title));
    Configure(dialog, kind, request, answer ? QFileInfo(*answer).absolutePath() : memory.folder);
    for (;;) {
        if (!answer) {
            const int result = RunDialog(window, dialog);
            memory.folder = dialog.directory().absolutePath();
            if (result != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
            answer = dialog.selectedFiles().front();
            if (request.manyFiles && dialog.selectedFiles().size() > 1) chosenTogether = dialog.selectedFiles();
        }
        memory.folder = QFileInfo(*answer).absolutePath();
        if (auto chosen = Accepted(window, owner, kind, *answer)) {
            for (const QString& path : chosenTogether) {
                chosen->paths.push_back(QFile::encodeName(QDir::toNativeSeparators(path)).toStdString());
            }
            return chosen;
        }
        answer.reset();
    }
}

}  // namespace platform::qt
