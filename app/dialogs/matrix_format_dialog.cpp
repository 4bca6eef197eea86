#include "app/dialogs/matrix_format_dialog.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <utility>

#include "base/decimal_prefix.h"
#include "platform/message.h"
#include "resources/dialog_ids.h"
#include "resources/resources.h"
#include "terrain/data_matrix.h"
#include "terrain/matrix_size_hint.h"

namespace vorn {

namespace {

using namespace matrix_format_dialog;
using platform::Dialog;
using platform::Message;

// Each choice is stored as the id of the radio button that makes it.
static_assert(kInt16Radio == kMatrixInt16 && kUInt16Radio == kMatrixUInt16 && kInt32Radio == kMatrixInt32 &&
              kUInt32Radio == kMatrixUInt32 && kFloat32Radio == kMatrixFloat32);
static_assert(kLittleEndianRadio == kLittleEndian && kBigEndianRadio == kBigEndian);
static_assert(kHorizontalMetresRadio == kHorizontalMetres && kHorizontalFeetRadio == kHorizontalFeet);
static_assert(kVerticalMetresRadio == kVerticalMetres && kVerticalFeetRadio == kVerticalFeet);
static_assert(kWestToEastRadio == kWestToEast && kEastToWestRadio == kEastToWest);
static_assert(kNorthToSouthRadio == kNorthToSouth && kSouthToNorthRadio == kSouthToNorth);

// A typed spacing counts only as far as the edit is wide.
constexpr std::size_t kSpacingCharacters = 5;

// Each group of radio buttons and the field its choice goes to.
struct RadioGroup {
    int first;
    int last;
    std::int32_t MatrixFormat::*field;
};

constexpr RadioGroup kRadioGroups[] = {
    {kInt16Radio, kFloat32Radio, &MatrixFormat::elementType},
    {kLittleEndianRadio, kBigEndianRadio, &MatrixFormat::byteOrder},
    {kHorizontalMetresRadio, kHorizontalFeetRadio, &MatrixFormat::horizontalUnits},
    {kVerticalMetresRadio, kVerticalFeetRadio, &MatrixFormat::verticalUnits},
    {kWestToEastRadio, kEastToWestRadio, &MatrixFormat::columnOrder},
    {kNorthToSouthRadio, kSouthToNorthRadio, &MatrixFormat::rowOrder},
};

enum class Sign { Unsigned, Signed };

// The edits that hold whole numbers.
struct IntegerEdit {
    int id;
    std::int32_t MatrixFormat::*field;
    Sign sign;
};

constexpr IntegerEdit kIntegerEdits[] = {
    {kRowsEdit, &MatrixFormat::rows, Sign::Unsigned},
    {kColumnsEdit, &MatrixFormat::columns, Sign::Unsigned},
    {kOffsetEdit, &MatrixFormat::offset, Sign::Unsigned},
    {kMissingValueEdit, &MatrixFormat::missingValue, Sign::Signed},
};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// A whole number as an edit gives it to the program: blanks around it are
// ignored; anything else that is not a digit, or a value beyond the 32 bits,
// makes it 0. An unsigned number above 2^31 - 1 keeps its bits in the field.
std::int32_t IntegerFromText(std::string_view text, Sign sign) {
    text = TrimBlanks(text);
    const bool negative = sign == Sign::Signed && !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    if (text.empty() || text.front() == '-' || text.front() == '+') return 0;
    std::uint32_t magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc{} || end != text.data() + text.size()) return 0;
    if (sign == Sign::Unsigned) return static_cast<std::int32_t>(magnitude);
    const std::uint32_t limit = negative ? 2147483648u : 2147483647u;
    if (magnitude > limit) return 0;
    return static_cast<std::int32_t>(negative ? 0u - magnitude : magnitude);
}

std::string IntegerText(std::int32_t value, Sign sign) {
    if (sign == Sign::Unsigned) return std::to_string(static_cast<std::uint32_t>(value));
    return std::to_string(value);
}

class MatrixFormatEditor {
public:
    MatrixFormatEditor(MatrixFormat& format, platform::Point position, std::optional<DescribedFile> file)
        : format_(&format), position_(position), file_(std::move(file)) {}

    bool operator()(Dialog& dialog, const Message& message) {
        if (message.id == platform::WM_INITDIALOG) {
            Initialise(dialog);
            return true;
        }
        if (message.id == platform::WM_COMMAND) return Command(dialog, platform::LOWORD(message.wParam));
        return false;
    }

private:
    void Initialise(Dialog& dialog) {
        working_ = *format_;
        dialog.screenPosition = position_;
        for (const RadioGroup& group : kRadioGroups) {
            dialog.CheckRadioButton(group.first, group.last, working_.*group.field);
        }
        // The edits report the program's own filling as changes; those must not
        // read the shown text back, or the four-digit spacing would replace the value.
        filling_ = true;
        for (const IntegerEdit& edit : kIntegerEdits) {
            dialog.SetItemText(edit.id, IntegerText(working_.*edit.field, edit.sign));
        }
        dialog.SetItemText(kSpacingEdit, SpacingText(working_.gridSpacing));
        filling_ = false;
        if (file_) dialog.SetItemText(kFileLine, MatrixFileLine(file_->name, file_->size));
        ShowSizeHint(dialog);
    }

    // The sizes depend on the type and the offset only.
    void ShowSizeHint(Dialog& dialog) const {
        if (!file_) return;
        const std::int32_t elementSize = MatrixElementSize(working_.elementType);
        dialog.SetItemText(kSizeLine, MatrixSizeHint(file_->size, MatrixOffset(working_), elementSize));
    }

    bool Command(Dialog& dialog, int id) {
        if (id == platform::IDOK) {
            *format_ = working_;
            dialog.End(1);
            return true;
        }
        if (id == platform::IDCANCEL) {
            dialog.End(0);
            return true;
        }
        if (id == kSpacingEdit) {
            if (!filling_) working_.gridSpacing = SpacingFromText(dialog.ItemText(id));
            return true;
        }
        for (const IntegerEdit& edit : kIntegerEdits) {
            if (edit.id != id) continue;
            if (!filling_) working_.*edit.field = IntegerFromText(dialog.ItemText(id), edit.sign);
            if (edit.field == &MatrixFormat::offset) ShowSizeHint(dialog);
            return true;
        }
        const platform::ControlTemplate* control = dialog.Template().Control(id);
        if (control == nullptr || control->kind != platform::ControlKind::RadioButton) return false;
        for (const RadioGroup& group : kRadioGroups) {
            if (id < group.first || id > group.last) continue;
            working_.*group.field = id;
            dialog.CheckRadioButton(group.first, group.last, id);
            if (group.field == &MatrixFormat::elementType) ShowSizeHint(dialog);
            return true;
        }
        return false;
    }

    MatrixFormat* format_;
    platform::Point position_;
    std::optional<DescribedFile> file_;
    MatrixFormat working_;
    bool filling_ = false;
};

}  // namespace

std::string SpacingText(float spacing) {
    char text[32];
    const auto result = std::to_chars(text, text + sizeof text, spacing, std::chars_format::general, 4);
    return std::string(text, result.ptr);
}

float SpacingFromText(std::string_view text) {
    text = text.substr(0, kSpacingCharacters);
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    std::string_view number = text.substr(0, ScanDecimalPrefix(text).length);
    // The conversion below takes no plus sign.
    if (!number.empty() && number.front() == '+') number.remove_prefix(1);
    float spacing = 0.0f;
    // Out of the float range the spacing stays 0, which the checks refuse.
    std::from_chars(number.data(), number.data() + number.size(), spacing);
    return spacing;
}

// Where a dialog stands when centred on the screen: its size in pixels
// comes from dialog units through the font's character cell.
platform::Dialog::Procedure MatrixFormatDialogProcedure(MatrixFormat& format, platform::Point position,
                                                        std::optional<DescribedFile> file) {
    return MatrixFormatEditor(format, position, std::move(file));
}

bool ShowMatrixFormatDialog(Program& program, std::uint64_t fileSize) {
    const platform::DialogTemplate& source = *FindDialogTemplate(kTemplateName);
    const platform::Point position = DialogCentredOnScreen(source, program.mainWindow);
    const DescribedFile file{std::filesystem::path(program.openFile.path).filename().string(), fileSize};
    return program.window.DialogBox(source,
                                    MatrixFormatDialogProcedure(program.matrixFormat, position, file)) == 1;
}

}  // namespace vorn
