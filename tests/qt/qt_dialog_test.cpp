// The program's dialogs as the desktop host shows them, on the offscreen
// platform: every text fits, labels sit level with their fields, and the
// keyboard goes through a dialog the way a person reads it.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QWidget>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/dialogs/chart_dialogs.h"
#include "app/dialogs/matrix_format_dialog.h"
#include "app/dialogs/projection_dialog.h"
#include "offscreen.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/qt/dialog_layout.h"
#include "platform/qt/dialog_view.h"
#include "resources/dialog_ids.h"
#include "resources/resources.h"
#include "terrain/matrix_format.h"

namespace vorn {
namespace {

using namespace matrix_format_dialog;
using platform::ControlKind;
using platform::Dialog;
using platform::qt::DialogView;

void Press(QWidget& target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QApplication::sendEvent(&target, &release);
}

// A dialog open on the desktop, with the program's procedure behind it.
class ShownDialog {
public:
    ShownDialog(const platform::DialogTemplate& source, Dialog::Procedure procedure)
        : dialog_(source, std::move(procedure)) {
        dialog_.Send({platform::WM_INITDIALOG, 0, 0});
        view_ = std::make_unique<DialogView>(dialog_, nullptr);
        view_->show();
        view_->activateWindow();
        QApplication::processEvents();
    }

    Dialog& dialog() { return dialog_; }
    DialogView& view() { return *view_; }
    QWidget* Control(int id) { return view_->findChild<QWidget*>(QString::number(id)); }
    // The id of the control that has the keyboard; -1 for none.
    int Focused() {
        const QWidget* focused = view_->focusWidget();
        return focused == nullptr || focused->objectName().isEmpty() ? -1 : focused->objectName().toInt();
    }
    // Presses a key where the keyboard is.
    void Key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focused = view_->focusWidget();
        Press(focused != nullptr ? *focused : *view_, key, modifiers);
    }

private:
    Dialog dialog_;
    std::unique_ptr<DialogView> view_;
};

class MatrixDialogOnDesktop : public testing::Test {
protected:
    ShownDialog& Open() {
        shown_ = std::make_unique<ShownDialog>(
            *FindDialogTemplate(matrix_format_dialog::kTemplateName),
            MatrixFormatDialogProcedure(format_, {}, DescribedFile{"heights.raw", 320000}));
        return *shown_;
    }

    MatrixFormat format_;
    std::unique_ptr<ShownDialog> shown_;
};

// Reading order: the type buttons and the offset beside them, the byte order
// and the missing value, columns and rows, their orders, the spacing and its
// unit, the vertical unit, the buttons. Each radio group is one stop, at its
// checked button.
TEST_F(MatrixDialogOnDesktop, TabVisitsEachGroupOnceInReadingOrder) {
    format_.elementType = kMatrixFloat32;
    format_.byteOrder = kBigEndian;
    format_.rowOrder = kSouthToNorth;
    ShownDialog& shown = Open();
    const std::vector<int> expected{kFloat32Radio,
                                    kOffsetEdit,
                                    kBigEndianRadio,
                                    kMissingValueEdit,
                                    kColumnsEdit,
                                    kRowsEdit,
                                    kWestToEastRadio,
                                    kSouthToNorthRadio,
                                    kSpacingEdit,
                                    kHorizontalMetresRadio,
                                    kVerticalMetresRadio,
                                    1,
                                    2};
    std::vector<int> visited{shown.Focused()};
    for (std::size_t i = 1; i < expected.size(); ++i) {
        shown.Key(Qt::Key_Tab);
        visited.push_back(shown.Focused());
    }
    EXPECT_EQ(visited, expected);
    shown.Key(Qt::Key_Tab);
    EXPECT_EQ(shown.Focused(), kFloat32Radio) << "Tab goes round to the first stop";
    shown.Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(shown.Focused(), 2);
}

TEST_F(MatrixDialogOnDesktop, ArrowKeysChooseWithinTheGroup) {
    ShownDialog& shown = Open();
    ASSERT_EQ(shown.Focused(), kInt16Radio);
    const std::vector<std::pair<int, int>> steps{
        {Qt::Key_Down, kUInt16Radio},  {Qt::Key_Right, kInt32Radio}, {Qt::Key_Down, kUInt32Radio},
        {Qt::Key_Down, kFloat32Radio}, {Qt::Key_Down, kInt16Radio},  // round the end
        {Qt::Key_Up, kFloat32Radio},   {Qt::Key_Left, kUInt32Radio},
    };
    for (const auto& [key, chosen] : steps) {
        shown.Key(key);
        EXPECT_EQ(shown.Focused(), chosen);
        EXPECT_TRUE(shown.dialog().IsChecked(chosen)) << chosen;
        EXPECT_TRUE(static_cast<QAbstractButton*>(shown.Control(chosen))->isChecked()) << chosen;
    }
    // The group is still one stop, now at the button chosen last.
    shown.Key(Qt::Key_Tab);
    EXPECT_EQ(shown.Focused(), kOffsetEdit);
    shown.Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(shown.Focused(), kUInt32Radio);
    // Arrows leave the other groups alone.
    EXPECT_TRUE(shown.dialog().IsChecked(kLittleEndianRadio));
    EXPECT_TRUE(shown.dialog().IsChecked(kHorizontalMetresRadio));
}

TEST_F(MatrixDialogOnDesktop, EnterPressesOkAndEscapeCancels) {
    ShownDialog& confirmed = Open();
    auto* rows = static_cast<QLineEdit*>(confirmed.Control(kRowsEdit));
    rows->setFocus();
    rows->setText("400");
    emit rows->textEdited(rows->text());
    confirmed.Key(Qt::Key_Return);
    EXPECT_TRUE(confirmed.dialog().Ended());
    EXPECT_EQ(confirmed.dialog().Result(), 1);
    EXPECT_EQ(format_.rows, 400);

    ShownDialog& cancelled = Open();
    auto* columns = static_cast<QLineEdit*>(cancelled.Control(kColumnsEdit));
    columns->setFocus();
    columns->setText("800");
    emit columns->textEdited(columns->text());
    cancelled.Key(Qt::Key_Escape);
    EXPECT_TRUE(cancelled.dialog().Ended());
    EXPECT_EQ(cancelled.dialog().Result(), 0);
    EXPECT_EQ(format_.columns, 0);
}

TEST_F(MatrixDialogOnDesktop, HintNamesTheFileAndFollowsTheType) {
    ShownDialog& shown = Open();
    const auto text = [&](int id) { return static_cast<QLabel*>(shown.Control(id))->text().toStdString(); };
    EXPECT_EQ(text(kFileLine), "heights.raw, 320000 bytes");
    EXPECT_NE(text(kSizeLine).find("400 x 400"), std::string::npos) << text(kSizeLine);
    static_cast<QAbstractButton*>(shown.Control(kInt32Radio))->click();
    EXPECT_NE(text(kSizeLine).find("400 x 200"), std::string::npos) << text(kSizeLine);
    EXPECT_EQ(text(kSizeLine).find("400 x 400"), std::string::npos) << text(kSizeLine);
}

TEST_F(MatrixDialogOnDesktop, ALongFileNameIsShortenedInTheMiddle) {
    const std::string name = std::string(200, 'a') + "-heights.raw";
    shown_ =
        std::make_unique<ShownDialog>(*FindDialogTemplate(matrix_format_dialog::kTemplateName),
                                      MatrixFormatDialogProcedure(format_, {}, DescribedFile{name, 320000}));
    auto* line = static_cast<QLabel*>(shown_->Control(kFileLine));
    EXPECT_LE(QFontMetrics(line->font()).horizontalAdvance(line->text()), line->width());
    EXPECT_TRUE(line->text().startsWith("aaa")) << line->text().toStdString();
    EXPECT_TRUE(line->text().endsWith("320000 bytes")) << line->text().toStdString();
    EXPECT_EQ(line->toolTip().toStdString(), name + ", 320000 bytes");
}

// Which field each label names: the one beside it on its row, the nearer of two.
TEST(LabelledFields, EachLabelNamesTheFieldBesideIt) {
    const auto fieldsOf = [](const platform::DialogTemplate& source) {
        std::map<std::string, int> named;  // label text -> id of its field
        const std::vector<int> fields = platform::qt::LabelledFields(source);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (fields[i] >= 0) named[source.controls[i].text] = source.controls[fields[i]].id;
        }
        return named;
    };
    EXPECT_EQ(fieldsOf(*FindDialogTemplate(matrix_format_dialog::kTemplateName)),
              (std::map<std::string, int>{{"Offset", kOffsetEdit},
                                          {"(Bytes)", kOffsetEdit},
                                          {"Assigned", kMissingValueEdit},
                                          {"Value", kMissingValueEdit},
                                          {"Columns", kColumnsEdit},
                                          {"Rows", kRowsEdit}}));
    // "N. Edge" stands right of the south edge and left of the north edge, nearer to the north.
    const auto chart = fieldsOf(*FindDialogTemplate(chart_file_dialog::kTemplateName));
    EXPECT_EQ(chart.at("S. Edge"), chart_file_dialog::kSouthEdit);
    EXPECT_EQ(chart.at("N. Edge"), chart_file_dialog::kNorthEdit);
    EXPECT_EQ(chart.at("Columns"), chart_file_dialog::kColumnsEdit);
}

// Where the program puts the focus on opening, the desktop puts it too; elsewhere the first stop has it.
TEST(DialogOnDesktop, OpensWithTheFocusTheProgramChose) {
    ProjectionParameters projection;
    ShownDialog scene(*FindDialogTemplate(projection_dialog::kTemplateName),
                      ProjectionDialogProcedure(projection, {}));
    EXPECT_EQ(scene.Focused(), projection_dialog::kOkButton);
    ChartDescription chart;
    ShownDialog chartFile(*FindDialogTemplate(chart_file_dialog::kTemplateName),
                          ChartFileDialogProcedure(chart, {}));
    EXPECT_EQ(chartFile.Focused(), platform::IDOK);
    MatrixFormat format;
    ShownDialog matrix(*FindDialogTemplate(matrix_format_dialog::kTemplateName),
                       MatrixFormatDialogProcedure(format, {}, std::nullopt));
    EXPECT_NE(matrix.Focused(), platform::IDOK);
    EXPECT_NE(matrix.Focused(), -1);
}

// The program centres a dialog by its template size; grown for this font it must still be on the screen.
TEST(DialogOnDesktop, StaysOnTheScreen) {
    ShownDialog shown(*FindDialogTemplate(matrix_format_dialog::kTemplateName),
                      [](Dialog& dialog, const platform::Message& message) {
                          if (message.id == platform::WM_INITDIALOG) dialog.screenPosition = {100000, 100000};
                          return true;
                      });
    const QRect screen = shown.view().screen()->availableGeometry();
    // The window's frame is the window manager's; the dialog itself must be inside.
    EXPECT_TRUE(screen.contains(QRect(shown.view().pos(), shown.view().size())))
        << shown.view().x() << "," << shown.view().y() << " on " << screen.width() << "x" << screen.height();
}

// ------------------------------------------------------------------ every dialog

class EveryDialog : public testing::TestWithParam<std::string> {
protected:
    ShownDialog shown_{*FindDialogTemplate(GetParam()),
                       [](Dialog&, const platform::Message&) { return true; }};
};

// Radio marks, button frames and group titles take room the templates did not plan for.
TEST_P(EveryDialog, EveryTextFitsItsControl) {
    for (QAbstractButton* button : shown_.view().findChildren<QAbstractButton*>()) {
        const int needed = qobject_cast<QPushButton*>(button) != nullptr
                               ? QFontMetrics(button->font()).horizontalAdvance(button->text())
                               : button->sizeHint().width();
        EXPECT_GE(button->width(), needed) << button->text().toStdString();
        EXPECT_GE(button->height(), button->sizeHint().height()) << button->text().toStdString();
    }
    for (QLabel* label : shown_.view().findChildren<QLabel*>()) {
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
        EXPECT_GE(label->height(), label->sizeHint().height()) << label->text().toStdString();
    }
    for (QGroupBox* box : shown_.view().findChildren<QGroupBox*>()) {
        EXPECT_GT(box->width(), QFontMetrics(box->font()).horizontalAdvance(box->title()))
            << box->title().toStdString();
    }
    for (QLineEdit* edit : shown_.view().findChildren<QLineEdit*>()) {
        EXPECT_GE(edit->height(), edit->minimumSizeHint().height());
    }
}

// Nothing touches a frame: what a group box holds stays below its title and inside its border.
TEST_P(EveryDialog, GroupBoxesHoldTheirControlsClearOfTheFrame) {
    const auto& controls = shown_.dialog().Template().controls;
    const std::vector<QWidget*>& widgets = shown_.view().Widgets();
    ASSERT_EQ(widgets.size(), controls.size());
    const QRect dialogArea = shown_.view().rect();
    for (std::size_t b = 0; b < controls.size(); ++b) {
        EXPECT_TRUE(dialogArea.contains(widgets[b]->geometry())) << controls[b].text;
        if (controls[b].kind != ControlKind::GroupBox) continue;
        const QRect box = widgets[b]->geometry();
        const int titleBottom = box.top() + QFontMetrics(widgets[b]->font()).height();
        for (std::size_t i = 0; i < controls.size(); ++i) {
            const platform::Rect& inner = controls[i].bounds;
            const platform::Rect& outer = controls[b].bounds;
            const bool held = i != b && inner.left >= outer.left && inner.right <= outer.right &&
                              inner.top >= outer.top && inner.bottom <= outer.bottom;
            if (!held) continue;
            const QRect place = widgets[i]->geometry();
            SCOPED_TRACE(controls[b].text + " holds " + std::to_string(controls[i].id) + " " +
                         controls[i].text);
            EXPECT_GE(place.top(), titleBottom);
            EXPECT_TRUE(box.adjusted(2, 2, -2, -2).contains(place));
        }
    }
}

// A label beside a field sits level with the field's text; two labels beside one field are centred together.
TEST_P(EveryDialog, LabelsAreLevelWithTheirFields) {
    const platform::DialogTemplate& source = shown_.dialog().Template();
    const std::vector<int> fields = platform::qt::LabelledFields(source);
    const std::vector<QWidget*>& widgets = shown_.view().Widgets();
    ASSERT_EQ(widgets.size(), source.controls.size());
    std::map<int, QRect> labelled;  // field -> the labels' joint rectangle
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i] < 0) continue;
        labelled[fields[i]] = labelled[fields[i]].united(widgets[i]->geometry());
    }
    for (const auto& [field, labels] : labelled) {
        const QRect place = widgets[static_cast<std::size_t>(field)]->geometry();
        EXPECT_LE(std::abs(labels.center().y() - place.center().y()), 1) << source.controls[field].id;
    }
}

INSTANTIATE_TEST_SUITE_P(Templates, EveryDialog,
                         testing::Values(matrix_format_dialog::kTemplateName, colour_dialog::kTemplateName,
                                         peak_colour_dialog::kTemplateName, chart_scene_dialog::kTemplateName,
                                         projection_dialog::kTemplateName, flyby_dialog::kTemplateName,
                                         chart_file_dialog::kTemplateName));

}  // namespace
}  // namespace vorn

int main(int argc, char** argv) {
    vorn::qt_test::UseOffscreenPlatform();
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
