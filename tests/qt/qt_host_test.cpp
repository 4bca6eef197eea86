// The desktop host on the offscreen platform: the window it shows follows
// the program's window, and what a person does reaches the program.
#include <gtest/gtest.h>

#include <QAbstractSlider>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "offscreen.h"
#include "platform/font.h"
#include "platform/qt/file_filter.h"
#include "platform/qt/qt_host.h"
#include "platform/window.h"

namespace platform::qt {
namespace {

using vorn::qt_test::UnexpectedMessages;

// WM_COMMAND carries these ids in the low word of wParam. TestMenu hands them out and Procedure
// answers kOpen, kExit and kDialog; kGrey and kCheck are there only to be greyed and checked.
enum Command { kOpen = 1, kExit = 2, kGrey = 3, kCheck = 4, kDialog = 5 };
// The function Control below hides this enum's name, so only its values are used. The radio ids
// must stay next to each other, because CheckRadioButton takes the first and last id of the group.
enum Control { kEdit = 100, kFirstRadio = 101, kSecondRadio = 102, kSlider = 103 };

// Positions matter as well as ids: Procedure greys "&More" as item 2 of popup 1, both counted from
// zero, because a popup has no command id. Moving an item in "&View" means changing that path too.
MenuTemplate TestMenu() {
    return {"Test",
            {MenuPopup("&File", {MenuCommand("&Open", kOpen), MenuSeparator(), MenuCommand("E&xit", kExit)}),
             MenuPopup("&View", {MenuCommand("&Grey", kGrey), MenuCommand("&Check", kCheck),
                                 MenuPopup("&More", {MenuCommand("&Dialog", kDialog)})})}};
}

// Bounds are left, top, right, bottom in template units. A true group starts a new group, which
// runs on to the next control that has the flag.
ControlTemplate Control(ControlKind kind, int id, std::string text, Rect bounds, bool group = false) {
    ControlTemplate control;
    control.kind = kind;
    control.id = id;
    control.text = std::move(text);
    control.bounds = bounds;
    control.group = group;
    return control;
}

// The flag on the first radio button opens the group and the one on the slider closes it, which
// leaves exactly the two radio buttons in it. OK is built apart because Control has no parameter
// for the default button.
DialogTemplate TestDialog() {
    ControlTemplate ok = Control(ControlKind::PushButton, IDOK, "OK", {10, 80, 60, 94});
    ok.defaultButton = true;
    return {"IDD_TEST",
            "Test Values",
            {0, 0, 160, 100},
            {Control(ControlKind::GroupBox, -1, "Values", {4, 4, 156, 74}),
             Control(ControlKind::Edit, kEdit, "", {10, 16, 60, 30}),
             Control(ControlKind::RadioButton, kFirstRadio, "First", {10, 36, 60, 46}, true),
             Control(ControlKind::RadioButton, kSecondRadio, "Second", {70, 36, 130, 46}),
             Control(ControlKind::Slider, kSlider, "", {10, 52, 150, 68}, true), ok,
             Control(ControlKind::PushButton, IDCANCEL, "Cancel", {90, 80, 140, 94})}};
}

// What the program saw of the dialog when it closed.
struct DialogOutcome {
    int result = 0;
    std::string text;
    bool secondChecked = false;
    int slider = 0;
    // Whether a WM_PAINT reached the main window between the command that opened the dialog and
    // its closing.
    bool paintedMeanwhile = false;
};

class QtHostTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The count is shared by the whole process, so each test starts it again from zero and
        // TearDown judges only what came since.
        UnexpectedMessages() = 0;
        font_ = Font::LoadDefault();
        // A fatal failure here makes GoogleTest skip the test body, so no test runs without a
        // window.
        ASSERT_NE(font_, nullptr);
        window_ = std::make_unique<Window>(host_, *font_);
        // The window is 640 by 480, from the corner at 100, 100. Its messages come back to the
        // fixture through the lambda.
        window_->Create("Vorn", TestMenu(), {100, 100, 740, 580},
                        [this](const Message& message) { return Procedure(message); });
        window_->Show();
    }

    // This runs before the members are destroyed, so messages counted while the window goes away
    // are not seen here.
    void TearDown() override { EXPECT_EQ(UnexpectedMessages(), 0); }

    // Paint, scroll and destroy messages are noted and then still go to DefaultProcedure. Only
    // WM_COMMAND is answered here, with 0, even for an id the switch does not know.
    LRESULT Procedure(const Message& message) {
        if (message.id == WM_PAINT) painted_ = true;
        if (message.id == WM_VSCROLL) scrolls_.push_back(message);
        // The quit message is what ends the Get loop of the closing test, and its 0 is the
        // QuitCode expected there.
        if (message.id == WM_DESTROY) window_->PostQuit(0);
        if (message.id != WM_COMMAND) return window_->DefaultProcedure(message);
        switch (LOWORD(message.wParam)) {
            case kOpen:
                window_->EnableMenuItem(kGrey, MenuState::Grayed);
                // Popup 1 is "&View" and its item 2 is "&More", which can be reached only by
                // position.
                window_->EnableMenuItemByPosition({1, 2}, MenuState::Grayed);
                window_->CheckMenuItem(kCheck, true);
                window_->SetTitle("Vorn - test.dem");
                break;
            case kExit:
                // Exit takes the same way as any WM_CLOSE, through this procedure into
                // DefaultProcedure, instead of destroying the window itself.
                window_->Send({WM_CLOSE, 0, 0});
                break;
            case kDialog:
                // Cleared just before the dialog opens, so a paint from earlier cannot pass for
                // one made while it is open.
                painted_ = false;
                // DialogBox returns only when DialogProcedure has ended the dialog. Until then the
                // Dispatch call that led here is still running, so a test must arrange its actions
                // on the dialog beforehand.
                outcome_.result = window_->DialogBox(TestDialog(), [this](Dialog& dialog, const Message& m) {
                    return DialogProcedure(dialog, m);
                });
                break;
        }
        return 0;
    }

    bool DialogProcedure(Dialog& dialog, const Message& message) {
        if (message.id == WM_INITDIALOG) {
            // From here until OK or Cancel the timers of the tests can reach the dialog, and end
            // it if something goes wrong.
            openDialog_ = &dialog;
            dialog.SetItemText(kEdit, "12");
            dialog.CheckRadioButton(kFirstRadio, kSecondRadio, kFirstRadio);
            dialog.SetRange(kSlider, 0, 255);
            dialog.SetPosition(kSlider, 40);
            return true;
        }
        if (message.id != WM_COMMAND) return false;
        const int id = LOWORD(message.wParam);
        // Both buttons record the values, and they do so before End, while the dialog still holds
        // them. The pointer is cleared first so that nobody uses it once the dialog is over.
        if (id == IDOK || id == IDCANCEL) {
            outcome_.text = dialog.ItemText(kEdit);
            outcome_.secondChecked = dialog.IsChecked(kSecondRadio);
            outcome_.slider = dialog.Position(kSlider);
            outcome_.paintedMeanwhile = painted_;
            openDialog_ = nullptr;
            dialog.End(id);
            return true;
        }
        return false;
    }

    // Stops at an empty queue or at WM_QUIT, which is not dispatched. Tests call it after acting
    // on a widget, since the program's side runs only when its messages are dispatched.
    void DispatchPending() {
        Message message;
        while (window_->Peek(message) && message.id != WM_QUIT) window_->Dispatch(message);
    }

    // Looks the window up among Qt's own top-level widgets, so the tests see what is shown and not
    // what the host reports. Null if there is none.
    QMainWindow* MainWindow() const {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* main = qobject_cast<QMainWindow*>(widget)) return main;
        }
        return nullptr;
    }

    // The search goes down into submenus, so "&Dialog" inside "&More" is found too. The text must
    // match with its ampersand. It needs a main window to exist and gives null when no action
    // matches.
    QAction* FindAction(const QString& text) const {
        for (QAction* action : MainWindow()->menuBar()->findChildren<QAction*>()) {
            if (action->text() == text) return action;
        }
        return nullptr;
    }

    // Members are destroyed in reverse order, so the window goes before the font and the host it
    // was built from. Keep this order.
    QtHost host_;
    std::unique_ptr<Font> font_;
    std::unique_ptr<Window> window_;
    bool painted_ = false;
    std::vector<Message> scrolls_;
    // Not owned; null whenever no dialog is open.
    Dialog* openDialog_ = nullptr;
    DialogOutcome outcome_;
};

TEST_F(QtHostTest, MenuBarFollowsTheMenuAfterACommand) {
    ASSERT_NE(MainWindow(), nullptr);
    const QList<QAction*> bar = MainWindow()->menuBar()->actions();
    ASSERT_EQ(bar.size(), 2);
    EXPECT_EQ(bar[0]->text(), "&File");
    EXPECT_EQ(bar[1]->text(), "&View");
    EXPECT_EQ(MainWindow()->windowTitle(), "Vorn");
    ASSERT_NE(FindAction("&Grey"), nullptr);
    EXPECT_TRUE(FindAction("&Grey")->isEnabled());
    EXPECT_FALSE(FindAction("&Check")->isChecked());

    // Triggering the action only starts the command; the changes checked below are made by
    // Procedure.
    FindAction("&Open")->trigger();
    DispatchPending();

    EXPECT_FALSE(FindAction("&Grey")->isEnabled());
    EXPECT_FALSE(FindAction("&More")->isEnabled());
    EXPECT_TRUE(FindAction("&Check")->isChecked());
    EXPECT_TRUE(FindAction("&Open")->isEnabled());
    EXPECT_EQ(MainWindow()->windowTitle(), "Vorn - test.dem");

    // Choosing a checked item does not uncheck it: only the program does.
    FindAction("&Check")->trigger();
    // A checkable QAction flips its own mark when triggered, and Procedure does nothing for
    // kCheck, so the mark stays only if the host keeps it.
    EXPECT_TRUE(FindAction("&Check")->isChecked());
}

TEST_F(QtHostTest, ModalDialogShowsTheProgramsValuesAndReportsThePersonsChanges) {
    // The timer is set before the command because DispatchPending does not return while the dialog
    // is open. It fires inside the dialog's own event loop.
    QTimer::singleShot(0, [this] {
        auto* dialog = QApplication::activeModalWidget();
        if (dialog == nullptr || openDialog_ == nullptr) {
            ADD_FAILURE() << "no modal dialog";
            // Without this the dialog would stay open and DispatchPending would never return.
            if (openDialog_ != nullptr) openDialog_->End(IDCANCEL);
            return;
        }
        EXPECT_EQ(dialog->windowTitle(), "Test Values");
        auto* edit = dialog->findChild<QLineEdit*>();
        auto* slider = dialog->findChild<QAbstractSlider*>();
        ASSERT_TRUE(edit != nullptr && slider != nullptr);
        EXPECT_EQ(edit->text(), "12");
        EXPECT_EQ(slider->value(), 40);
        EXPECT_EQ(slider->maximum(), 255);

        // The main window is still served while the dialog is open.
        window_->Invalidate(false);
        edit->setText("345");
        // QLineEdit sends textEdited only for a person's typing, not for setText, so the test
        // sends it by hand.
        emit edit->textEdited(edit->text());
        for (QRadioButton* radio : dialog->findChildren<QRadioButton*>()) {
            if (radio->text() == "Second") radio->click();
        }
        slider->triggerAction(QAbstractSlider::SliderPageStepAdd);
        // OK once the main window has had its paint.
        auto* ok = new QTimer(dialog);
        // The timer repeats each millisecond and does nothing until the paint asked for above has
        // arrived. Clicking OK at once could close the dialog before the main window was served.
        // As a child of the dialog the timer goes away with it.
        QObject::connect(ok, &QTimer::timeout, dialog, [this, dialog] {
            if (!painted_) return;
            for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                if (button->text() == "OK") button->click();
            }
        });
        ok->start(1);
    });
    FindAction("&Dialog")->trigger();
    DispatchPending();

    EXPECT_EQ(outcome_.result, IDOK);
    EXPECT_EQ(outcome_.text, "345");
    EXPECT_TRUE(outcome_.secondChecked);
    // One page is a fifth of the range in whole numbers, 255 / 5 = 51, so the slider ends at 91.
    EXPECT_EQ(outcome_.slider, 40 + 255 / 5);
    EXPECT_TRUE(outcome_.paintedMeanwhile);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(QtHostTest, EscapeIsTheDialogsCancel) {
    QTimer::singleShot(0, [this] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            // QDialog calls reject for the Escape key, so this takes the same way without a key
            // event.
            dialog->reject();
        } else if (openDialog_ != nullptr) {
            ADD_FAILURE() << "no modal dialog";
            openDialog_->End(IDOK);
        }
    });
    FindAction("&Dialog")->trigger();
    DispatchPending();
    EXPECT_EQ(outcome_.result, IDCANCEL);
}

TEST_F(QtHostTest, ClientAreaShowsTheSurfaceThroughTheSystemPalette) {
    auto* client = MainWindow()->findChild<QWidget*>(QStringLiteral("client"));
    ASSERT_NE(client, nullptr);
    DispatchPending();
    // Before any drawing the client area is white.
    EXPECT_EQ(client->grab().toImage().pixelColor(5, 5), QColor(Qt::white));

    // PC_NOCOLLAPSE asks for a slot of its own instead of a match with a colour already there, so
    // the entry can change later without touching others.
    LogicalPalette palette({{200, 0, 0, PC_NOCOLLAPSE}});
    window_->RealisePalette(palette);
    window_->ClientSurface().FillRect({0, 0, 10, 10}, SlotOfIndex(0));
    // The pixel read at 5, 5 lies inside this rectangle.
    window_->ShowDrawing({0, 0, 10, 10});
    EXPECT_EQ(client->grab().toImage().pixelColor(5, 5), QColor(200, 0, 0));

    // A new colour in the same slot shows without drawing again.
    const PaletteEntry blue{0, 0, 200, PC_NOCOLLAPSE};
    palette.SetEntries(0, std::span(&blue, 1));
    // The surface still holds the same slot number; only the colour behind it has changed, and
    // realising the palette again brings it to the screen.
    window_->RealisePalette(palette);
    EXPECT_EQ(client->grab().toImage().pixelColor(5, 5), QColor(0, 0, 200));
}

TEST_F(QtHostTest, APlacementSizesTheFrameAndTheClientFollows) {
    // A maximised window is restored and takes the placement as its outer frame; the client area is
    // what the frame leaves, and the program hears of it through a size message.
    MainWindow()->showMaximized();
    DispatchPending();
    // The first placement is 480 by 360 and the second 640 by 480, so the window is once made
    // smaller from its maximised state and once made larger.
    for (const Rect placement : {Rect{272, 204, 752, 564}, Rect{192, 144, 832, 624}}) {
        window_->SetPlacement(placement);
        host_.Poll();
        DispatchPending();
        EXPECT_FALSE(MainWindow()->isMaximized());
        const QRect frame = MainWindow()->frameGeometry();
        EXPECT_EQ(frame.width(), placement.Width());
        EXPECT_EQ(frame.height(), placement.Height());
        auto* client = MainWindow()->findChild<QWidget*>(QStringLiteral("client"));
        ASSERT_NE(client, nullptr);
        EXPECT_EQ(window_->ClientSize().width, client->width());
        EXPECT_EQ(window_->ClientSize().height, client->height());
        EXPECT_LT(client->height(), placement.Height());  // the menu bar takes its room
    }
}

TEST_F(QtHostTest, CloseBoxHonoursTheCloseItemAndExitEndsTheLoop) {
    // With the close item greyed the close box must do nothing, and the window still exists after
    // its messages are handled.
    window_->EnableClose(MenuState::Grayed);
    MainWindow()->close();
    DispatchPending();
    EXPECT_TRUE(window_->Exists());

    window_->EnableClose(MenuState::Enabled);
    // Exit sends WM_CLOSE, the window is destroyed, and WM_DESTROY posts the quit at which Get
    // returns false.
    FindAction("E&xit")->trigger();
    Message message;
    while (window_->Get(message)) window_->Dispatch(message);
    EXPECT_FALSE(window_->Exists());
    EXPECT_EQ(window_->QuitCode(), 0);
}

TEST_F(QtHostTest, ScrollBarsTakeTheirRoomAndOnlyAsk) {
    // Both bars start shown; an empty range hides one.
    window_->SetScrollRange(ScrollBar::Vertical, 0, 0);
    DispatchPending();
    const Size before = window_->ClientSize();
    window_->SetScrollRange(ScrollBar::Vertical, 0, 100);
    const Size after = window_->ClientSize();
    // A vertical bar costs width and leaves the height alone. The new size is read without
    // dispatching, so it must hold as soon as SetScrollRange returns.
    EXPECT_LT(after.width, before.width);
    EXPECT_EQ(after.height, before.height);

    QScrollBar* vertical = nullptr;
    for (QScrollBar* bar : MainWindow()->findChildren<QScrollBar*>()) {
        if (bar->orientation() == Qt::Vertical) vertical = bar;
    }
    ASSERT_NE(vertical, nullptr);
    DispatchPending();
    // Drops earlier scroll messages, so that front() is the one caused by the page step.
    scrolls_.clear();
    vertical->triggerAction(QAbstractSlider::SliderPageStepAdd);
    DispatchPending();
    ASSERT_FALSE(scrolls_.empty());
    EXPECT_EQ(LOWORD(scrolls_.front().wParam), SB_PAGEDOWN);
    // The bar waits for the program to move it.
    EXPECT_EQ(vertical->value(), 0);
    window_->SetScrollPos(ScrollBar::Vertical, 10);
    EXPECT_EQ(vertical->value(), 10);
}

TEST_F(QtHostTest, ModelessDialogIsItsOwnWindowUntilDestroyed) {
    DialogTemplate scale{"IDD_SCALE", "Scale", {0, 0, 60, 100}, {}};
    Dialog* dialog = window_->CreateModeless(scale, [](Dialog&, const Message&) { return false; });
    dialog->surface = Surface(40, 90, kWhiteSlot);
    // The surface and the position are set before the first paint, which shows the window. Its
    // size comes from the surface, 40 by 90, and not from the template's 60 by 100.
    dialog->screenPosition = {30, 40};
    window_->PaintModeless(*dialog);
    // Qt may list hidden top-level widgets too, so only visible ones with this title count.
    const auto scaleWindows = [] {
        std::vector<QWidget*> found;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (widget->isVisible() && widget->windowTitle() == "Scale") found.push_back(widget);
        }
        return found;
    };
    ASSERT_EQ(scaleWindows().size(), 1u);
    EXPECT_EQ(scaleWindows().front()->size(), QSize(40, 90));
    EXPECT_EQ(scaleWindows().front()->pos(), QPoint(30, 40));
    EXPECT_EQ(scaleWindows().front()->grab().toImage().pixelColor(5, 5), QColor(Qt::white));

    window_->DestroyModeless(dialog);
    EXPECT_TRUE(scaleWindows().empty());
}

TEST(FileFilter, PairsBecomeNameFilters) {
    using namespace std::string_literals;
    // The s suffix keeps the text behind the first NUL, which a plain literal would lose. The
    // description stays whole and the pattern is added in brackets; *.* becomes *, which also
    // matches names without a dot.
    EXPECT_EQ(NameFilters("USGS DEM (*.dem)\0*.dem\0All Files (*.*)\0*.*\0\0"s),
              QStringList({"USGS DEM (*.dem) (*.dem)", "All Files (*.*) (*)"}));
    EXPECT_EQ(NameFilters("Maps\0*.dem; *.bil\0\0"s), QStringList({"Maps (*.dem *.bil)"}));
    // Without its closing NULs, or with a description left alone, only whole pairs count.
    EXPECT_EQ(NameFilters("Bitmaps\0*.bmp\0Flyby"s), QStringList({"Bitmaps (*.bmp)"}));
    EXPECT_TRUE(NameFilters("").isEmpty());
    EXPECT_TRUE(NameFilters("\0\0"s).isEmpty());
}

}  // namespace
}  // namespace platform::qt

int main(int argc, char** argv) {
    // Qt chooses its platform when QApplication is constructed, so this has to come first.
    vorn::qt_test::UseOffscreenPlatform();
    vorn::qt_test::CountUnexpectedMessages();
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
