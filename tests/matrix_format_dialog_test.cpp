// The "Matrix Data Format" dialog: what it shows when it opens, how typing
// and clicking change its working copy, and what OK and Cancel leave behind.

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "app/dialogs/matrix_format_dialog.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "resources/dialog_ids.h"
#include "resources/resources.h"
#include "terrain/matrix_format.h"

namespace vorn {
namespace {

using namespace matrix_format_dialog;
using platform::Dialog;

// A dialog on the real template, opened over `format` as the program opens it.
class OpenDialog {
public:
    // The tests read format after OK, so it has to be the caller's own object and has to outlive
    // the dialog. The template is looked up by name and dereferenced at once, so it must exist in
    // the resources.
    explicit OpenDialog(MatrixFormat& format, platform::Point position = {})
        : dialog_(*FindDialogTemplate(matrix_format_dialog::kTemplateName),
                  MatrixFormatDialogProcedure(format, position)) {
        // The opening message is sent by hand, so every test that uses this class starts from
        // controls already filled from format.
        dialog_.Send({platform::WM_INITDIALOG, 0, 0});
    }
    Dialog* operator->() { return &dialog_; }
    Dialog& operator*() { return dialog_; }

private:
    Dialog dialog_;
};

// Ids come back in the order of the template's controls, not in the order of clicks, so expected
// lists must follow the template. Comparing the whole list also catches a group with two marks (an
// extra id) or with none (a missing one).
std::vector<int> CheckedRadios(const Dialog& dialog) {
    std::vector<int> checked;
    for (const auto& control : dialog.Template().controls) {
        if (control.kind == platform::ControlKind::RadioButton && dialog.IsChecked(control.id)) {
            checked.push_back(control.id);
        }
    }
    return checked;
}

TEST(MatrixDialogOpening, ShowsTheDefaults) {
    MatrixFormat format;
    OpenDialog dialog(format);
    // A default format must already select one radio in each of the six groups; an empty group
    // would shorten this list.
    EXPECT_EQ(CheckedRadios(*dialog),
              (std::vector<int>{kInt16Radio, kLittleEndianRadio, kWestToEastRadio, kNorthToSouthRadio,
                                kHorizontalMetresRadio, kVerticalMetresRadio}));
    EXPECT_EQ(dialog->ItemText(kRowsEdit), "0");
    EXPECT_EQ(dialog->ItemText(kColumnsEdit), "0");
    EXPECT_EQ(dialog->ItemText(kOffsetEdit), "0");
    EXPECT_EQ(dialog->ItemText(kMissingValueEdit), "0");
    EXPECT_EQ(dialog->ItemText(kSpacingEdit), "0");
    EXPECT_FALSE(dialog->Ended());
}

TEST(MatrixDialogOpening, ShowsTheLastValuesOneRadioPerGroup) {
    MatrixFormat format;
    format.elementType = kMatrixFloat32;
    format.byteOrder = kBigEndian;
    format.columnOrder = kEastToWest;
    format.rowOrder = kSouthToNorth;
    format.horizontalUnits = kHorizontalFeet;
    format.verticalUnits = kVerticalFeet;
    format.rows = 1201;
    format.columns = 1200;
    format.offset = -1;  // typed as 4294967295
    format.missingValue = -9999;
    OpenDialog dialog(format);
    EXPECT_EQ(CheckedRadios(*dialog),
              (std::vector<int>{kFloat32Radio, kBigEndianRadio, kEastToWestRadio, kSouthToNorthRadio,
                                kHorizontalFeetRadio, kVerticalFeetRadio}));
    EXPECT_EQ(dialog->ItemText(kRowsEdit), "1201");
    EXPECT_EQ(dialog->ItemText(kColumnsEdit), "1200");
    // The offset is shown unsigned: the 32 bits of -1 read as 2^32 - 1 = 4294967295. The missing
    // value below is signed and keeps its minus.
    EXPECT_EQ(dialog->ItemText(kOffsetEdit), "4294967295");
    EXPECT_EQ(dialog->ItemText(kMissingValueEdit), "-9999");
}

TEST(MatrixDialogOpening, StandsWhereItIsPlaced) {
    MatrixFormat format;
    OpenDialog dialog(format, {12, 34});
    EXPECT_EQ(dialog->screenPosition, (platform::Point{12, 34}));
}

TEST(MatrixDialogSpacing, ShownWithFourSignificantDigits) {
    // Digits are counted from the first nonzero one, so 12.345 rounds to 12.35 and 1000.25 loses
    // its fraction. The exponent form takes over below 0.0001 and from five digits before the
    // point: 123456 is 1.23456e5 and becomes 1.235e+05.
    const std::vector<std::pair<float, std::string>> cases{
        {30.0f, "30"},       {0.5f, "0.5"},       {12.345f, "12.35"},       {1000.25f, "1000"},
        {0.0001f, "0.0001"}, {0.00001f, "1e-05"}, {123456.0f, "1.235e+05"}, {0.0f, "0"},
    };
    for (const auto& [spacing, text] : cases) {
        SCOPED_TRACE(spacing);
        EXPECT_EQ(SpacingText(spacing), text);
        MatrixFormat format;
        format.gridSpacing = spacing;
        OpenDialog dialog(format);
        EXPECT_EQ(dialog->ItemText(kSpacingEdit), text);
    }
}

TEST(MatrixDialogSpacing, TypedSpacingCountsFiveCharacters) {
    // Only the first five characters count: "1000.5" is cut to "1000." and gives 1000, and
    // "1.5e+2" is cut to "1.5e+", whose exponent has no digits, so 1.5 remains. Reading stops at
    // the first character that does not fit, hence 2.5 from "2.5km" and 0 from "0x10". Text
    // without a number, the words inf and nan, and 9e99, which is too large for a float, all give
    // 0.
    const std::vector<std::pair<std::string, float>> cases{
        {"1000.5", 1000.0f}, {"30", 30.0f},    {"12345678", 12345.0f}, {" 2.5", 2.5f},
        {"2.5km", 2.5f},     {"1e3", 1000.0f}, {"1e", 1.0f},           {".5", 0.5f},
        {"-4", -4.0f},       {"+7", 7.0f},     {"abc", 0.0f},          {"", 0.0f},
        {".", 0.0f},         {"9e99", 0.0f},   {"inf", 0.0f},          {"nan", 0.0f},
        {"0x10", 0.0f},      {"1.5e+2", 1.5f},
    };
    for (const auto& [text, spacing] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(SpacingFromText(text), spacing);
    }
}

// The program's own filling of the edits must not read the four-digit text back into the value.
TEST(MatrixDialogSpacing, OpeningAndConfirmingKeepsTheValue) {
    MatrixFormat format;
    format.gridSpacing = 12345.0f;
    OpenDialog dialog(format);
    // 12345 lies halfway between two four-digit values and is shown as 1.234e+04. Reading that
    // text back would take its first five characters, "1.234", and turn a spacing of 12345 into
    // 1.234.
    EXPECT_EQ(dialog->ItemText(kSpacingEdit), "1.234e+04");
    dialog->UserClicks(platform::IDOK);
    EXPECT_EQ(format.gridSpacing, 12345.0f);
}

TEST(MatrixDialogTyping, EveryChangeIsReadAtOnce) {
    MatrixFormat format;
    OpenDialog dialog(format);
    dialog->UserSetsText(kRowsEdit, "25");
    dialog->UserSetsText(kColumnsEdit, "40");
    dialog->UserSetsText(kOffsetEdit, "128");
    dialog->UserSetsText(kMissingValueEdit, "-32767");
    dialog->UserSetsText(kSpacingEdit, "1000.5");
    // Nothing is typed after this click, so the values checked below must have been taken from the
    // edits as they changed or at OK. Result 1 marks a confirmed dialog; Cancel gives 0.
    dialog->UserClicks(platform::IDOK);
    EXPECT_TRUE(dialog->Ended());
    EXPECT_EQ(dialog->Result(), 1);
    EXPECT_EQ(format.rows, 25);
    EXPECT_EQ(format.columns, 40);
    EXPECT_EQ(format.offset, 128);
    EXPECT_EQ(format.missingValue, -32767);
    EXPECT_EQ(format.gridSpacing, 1000.0f);
}

TEST(MatrixDialogTyping, WholeNumbersAsTheEditsGiveThem) {
    struct Case {
        int id;
        std::string text;
        // Signed for the offset too, because the format stores it in 32 signed bits: a typed
        // 4294967295 is expected as -1.
        std::int32_t expected;
    };
    // Blanks around a number are accepted, but one stray character makes the whole text 0, unlike
    // the spacing, which keeps a leading number. Rows refuse either sign. The offset accepts up to
    // 2^32 - 1 and the missing value the full signed range, -2147483648 included; one step beyond
    // either upper limit gives 0, not a wrapped or clamped value.
    const std::vector<Case> cases{
        {kRowsEdit, " 42 ", 42},
        {kRowsEdit, "12abc", 0},
        {kRowsEdit, "-5", 0},
        {kRowsEdit, "+5", 0},
        {kRowsEdit, "", 0},
        {kOffsetEdit, "4294967295", -1},
        {kOffsetEdit, "4294967296", 0},
        {kMissingValueEdit, "-5", -5},
        {kMissingValueEdit, "2147483647", 2147483647},
        {kMissingValueEdit, "2147483648", 0},
        {kMissingValueEdit, "-2147483648", std::numeric_limits<std::int32_t>::min()},
        {kMissingValueEdit, "-", 0},
        {kMissingValueEdit, "--5", 0},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.text);
        MatrixFormat format;
        // Starting from 7 tells a text that was read as 0 from one that was ignored, which would
        // leave the 7 in place.
        format.rows = 7;
        format.offset = 7;
        format.missingValue = 7;
        OpenDialog dialog(format);
        dialog->UserSetsText(test.id, test.text);
        dialog->UserClicks(platform::IDOK);
        // Picks the field that belongs to the edit under test; whatever is neither rows nor offset
        // is taken as the missing value.
        const std::int32_t value = test.id == kRowsEdit     ? format.rows
                                   : test.id == kOffsetEdit ? format.offset
                                                            : format.missingValue;
        EXPECT_EQ(value, test.expected);
    }
}

TEST(MatrixDialogTyping, RadioClickRecordsItsGroup) {
    MatrixFormat format;
    OpenDialog dialog(format);
    // One radio from each group, each different from the default, so every group has to change.
    for (const int id : {kInt32Radio, kBigEndianRadio, kEastToWestRadio, kSouthToNorthRadio,
                         kHorizontalFeetRadio, kVerticalFeetRadio})
        dialog->UserClicks(id);
    EXPECT_EQ(CheckedRadios(*dialog),
              (std::vector<int>{kInt32Radio, kBigEndianRadio, kEastToWestRadio, kSouthToNorthRadio,
                                kHorizontalFeetRadio, kVerticalFeetRadio}));
    // A second choice within the element type group must clear kInt32Radio and leave the other
    // five groups as they are.
    dialog->UserClicks(kUInt32Radio);
    EXPECT_EQ(CheckedRadios(*dialog),
              (std::vector<int>{kUInt32Radio, kBigEndianRadio, kEastToWestRadio, kSouthToNorthRadio,
                                kHorizontalFeetRadio, kVerticalFeetRadio}));
    dialog->UserClicks(platform::IDOK);
    EXPECT_EQ(format.elementType, kMatrixUInt32);
    EXPECT_EQ(format.byteOrder, kBigEndian);
    EXPECT_EQ(format.columnOrder, kEastToWest);
    EXPECT_EQ(format.rowOrder, kSouthToNorth);
    EXPECT_EQ(format.horizontalUnits, kHorizontalFeet);
    EXPECT_EQ(format.verticalUnits, kVerticalFeet);
}

// The two lines under the buttons tell what the description is for; the
// sizes follow the type and the offset, and the values stay as typed.
TEST(MatrixDialogHint, NamesTheFileAndTheSizesThatFillIt) {
    MatrixFormat format;
    format.offset = 8;
    // Built without OpenDialog, which passes no file, so the opening message has to be sent here
    // as well.
    Dialog dialog(*FindDialogTemplate(matrix_format_dialog::kTemplateName),
                  MatrixFormatDialogProcedure(format, {}, DescribedFile{"heights.raw", 320008}));
    dialog.Send({platform::WM_INITDIALOG, 0, 0});
    EXPECT_EQ(dialog.ItemText(kFileLine), "heights.raw, 320008 bytes");
    // 320008 - 8 = 320000 bytes, or 160000 points of 2 bytes, and 400 x 400 = 160000. With 4-byte
    // points below, 80000 remain, and 320 x 250 = 80000.
    EXPECT_EQ(dialog.ItemText(kSizeLine), "400 x 400, 500 x 320 or 625 x 256 points of 2 bytes");
    dialog.UserClicks(kInt32Radio);
    EXPECT_EQ(dialog.ItemText(kSizeLine), "320 x 250, 400 x 200 or 500 x 160 points of 4 bytes");
    // 400000 is more than the 320008 bytes of the file, so the sizes give way to a message until a
    // usable offset is typed again.
    dialog.UserSetsText(kOffsetEdit, "400000");
    EXPECT_EQ(dialog.ItemText(kSizeLine), "The offset lies past the end of the file");
    dialog.UserSetsText(kOffsetEdit, "8");
    // The hint depends on the size of an element, not on its sign: kUInt16Radio brings back the
    // line that the default 16-bit signed type gave.
    dialog.UserClicks(kUInt16Radio);
    EXPECT_EQ(dialog.ItemText(kSizeLine), "400 x 400, 500 x 320 or 625 x 256 points of 2 bytes");
    // Other fields leave the hint alone.
    dialog.UserSetsText(kRowsEdit, "400");
    dialog.UserClicks(kBigEndianRadio);
    EXPECT_EQ(dialog.ItemText(kSizeLine), "400 x 400, 500 x 320 or 625 x 256 points of 2 bytes");
    EXPECT_EQ(dialog.ItemText(kFileLine), "heights.raw, 320008 bytes");
    dialog.UserClicks(platform::IDOK);
    EXPECT_EQ(format.elementType, kMatrixUInt16);
    EXPECT_EQ(format.offset, 8);
    EXPECT_EQ(format.rows, 400);
}

TEST(MatrixDialogHint, StaysEmptyWithoutAFile) {
    MatrixFormat format;
    OpenDialog dialog(format);
    // Without a described file there is no size to divide, so both lines stay blank even though
    // the dialog is filled.
    EXPECT_EQ(dialog->ItemText(kFileLine), "");
    EXPECT_EQ(dialog->ItemText(kSizeLine), "");
}

TEST(MatrixDialogClosing, CancelChangesNothing) {
    MatrixFormat format;
    format.rows = 3;
    OpenDialog dialog(format);
    // Both kinds of control are changed, an edit and a radio, so that Cancel has to discard a
    // typed value as well as a clicked one.
    dialog->UserSetsText(kRowsEdit, "99");
    dialog->UserClicks(kFloat32Radio);
    dialog->UserClicks(platform::IDCANCEL);
    EXPECT_TRUE(dialog->Ended());
    EXPECT_EQ(dialog->Result(), 0);
    EXPECT_EQ(format.rows, 3);
    EXPECT_EQ(format.elementType, kMatrixInt16);
}

TEST(MatrixDialogClosing, HeightUnitIsKept) {
    MatrixFormat format;
    // None of the controls used here sets the height unit. OK must therefore carry it through from
    // the format the dialog was opened with, since a description built afresh would lose the 0.5.
    format.heightUnit = 0.5f;
    OpenDialog dialog(format);
    dialog->UserClicks(platform::IDOK);
    EXPECT_EQ(format.heightUnit, 0.5f);
}

}  // namespace
}  // namespace vorn
