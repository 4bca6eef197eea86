// The desktop program on the offscreen platform: standard keys, the wheel, the
// file dialogs, a file named on the command line, and a window that shows its
// picture while the program is busy.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFileDialog>
#include <QMainWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/commands/commands.h"
#include "app/program_entry.h"
#include "flyby/flyby_writer.h"
#include "map/map_view.h"
#include "overhead_map_fixture.h"
#include "platform/font.h"
#include "platform/qt/qt_host.h"
#include "platform/qt/wheel_steps.h"
#include "platform/qt/window_icon.h"
#include "platform/window.h"
#include "qt/offscreen.h"
#include "raster_fixture.h"
#include "resources/command_ids.h"
#include "resources/resources.h"
#include "temp_folder.h"
#include "usgs_dem_text.h"

namespace {

using namespace platform;
using platform::qt::QtHost;

using vorn::qt_test::UnexpectedMessages;

// Takes the first QMainWindow among the top-level widgets and returns null while there is none.
// With two main windows alive at once it could return the wrong one, so a test has to destroy one
// program before it starts the next.
QMainWindow* MainWindow() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* main = qobject_cast<QMainWindow*>(widget)) return main;
    }
    return nullptr;
}

// The main window must exist before this is called, because its pointer is used unchecked. Null
// here means that the window has no descendant named "client".
QWidget* Client() {
    return MainWindow()->findChild<QWidget*>(QStringLiteral("client"));
}

// Compares the whole text, mnemonic ampersand and trailing spaces included, so "&Open" does not
// match "&Open Flyby ". Null means that no action carries exactly this text.
QAction* FindAction(const QString& text) {
    for (QAction* action : MainWindow()->menuBar()->findChildren<QAction*>()) {
        if (action->text() == text) return action;
    }
    return nullptr;
}

// What the screen shows of the client area now: the main window's backing store, not a fresh paint.
QImage ClientOnScreen() {
    QWidget* client = Client();
    // grabWindow counts its coordinates from the window it is given, so the client's corner is
    // first translated into the main window, past the menu bar.
    const QPoint at = client->mapTo(MainWindow(), QPoint(0, 0));
    return MainWindow()
        ->screen()
        ->grabWindow(MainWindow()->winId(), at.x(), at.y(), client->width(), client->height())
        .toImage();
}

// Delivers one wheel event directly to the widget. Only the angle is filled in and the pixel delta
// stays zero; 120 units are one notch, and a negative y turns the wheel towards the user.
void SendWheel(QWidget* widget, QPoint angle, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPointF at(10, 10);
    QWheelEvent event(at, widget->mapToGlobal(at), QPoint(), angle, Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &event);
}

// Runs `action` on the next modal dialog once it is up.
void OnModal(std::function<void(QWidget*)> action) {
    auto* wait = new QTimer(qApp);
    // The count is shared because the lambda is stored as a copy and has to keep its tally from
    // one timeout to the next.
    auto tries = std::make_shared<int>(0);
    // Polls every 5 ms. The 1000th try without a dialog, after about five seconds, no longer
    // returns early: it records a failure and calls the action with null, which qobject_cast turns
    // into null again.
    QObject::connect(wait, &QTimer::timeout, wait, [wait, tries, action] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr && ++*tries < 1000) return;
        // The timer stops before the action runs, since an action may let events be handled and
        // would otherwise be started a second time. deleteLater keeps the timer, and with it this
        // lambda, alive until the call is over.
        wait->stop();
        wait->deleteLater();
        if (modal == nullptr) ADD_FAILURE() << "no modal dialog";
        action(modal);
    });
    wait->start(5);
}

// --- The host with a small window of its own ---------------------------------------------------------

enum Command { kOpen = 1, kBusy = 2 };

// The two texts are what FindAction looks for, and the two ids come back to Procedure in the low
// word of a WM_COMMAND.
MenuTemplate TestMenu() {
    return {"Test", {{"&File", 0, {{"&Open", kOpen, {}, false}, {"&Busy", kBusy, {}, false}}, false}}};
}

class DesktopHostTest : public ::testing::Test {
protected:
    // Resets the count of unexpected messages, so that TearDown judges this test alone. The font
    // is asserted before it is dereferenced, and a failure there keeps the test body from running.
    // window_ is assigned before Create, which lets Procedure use it for messages that arrive
    // during creation.
    void SetUp() override {
        UnexpectedMessages() = 0;
        font_ = Font::LoadDefault();
        ASSERT_NE(font_, nullptr);
        window_ = std::make_unique<Window>(host_, *font_);
        window_->Create("Vorn", TestMenu(), {100, 100, 740, 580},
                        [this](const Message& message) { return Procedure(message); });
        window_->Show();
        DispatchPending();
    }

    void TearDown() override { EXPECT_EQ(UnexpectedMessages(), 0); }

    // Scroll messages are recorded and still passed on to the default procedure. Commands end here
    // with 0, whether or not their id is one of the two known ones.
    LRESULT Procedure(const Message& message) {
        if (message.id == WM_HSCROLL || message.id == WM_VSCROLL) scrolls_.push_back(message);
        if (message.id != WM_COMMAND) return window_->DefaultProcedure(message);
        if (LOWORD(message.wParam) == kOpen) {
            FileDialogRequest request;
            // The length is given because the text contains null characters: 15 for the label, one
            // null, 3 for the pattern and two closing nulls make 21. Without it the string would
            // end after the label.
            request.filter = std::string("All Files (*.*)\0*.*\0\0", 21);
            request.title = "Open DEM File";
            request.flags = OFN_CREATEPROMPT;
            // Counted before the dialog opens, so a cancelled dialog counts as well.
            ++opened_;
            window_->ChooseFile(FileDialogKind::Open, request);
        }
        if (LOWORD(message.wParam) == kBusy) busy_();
        return 0;
    }

    // Toolkit events go first, so that messages they post are dispatched in the same call. The
    // loop ends when the queue is empty or a WM_QUIT turns up.
    void DispatchPending() {
        QCoreApplication::processEvents();
        Message message;
        while (window_->Peek(message) && message.id != WM_QUIT) window_->Dispatch(message);
    }

    // Paints the whole client area with one colour of the palette without telling the host.
    void Fill(int index) {
        Surface& surface = window_->ClientSurface();
        surface.FillRect(surface.Bounds(), SlotOfIndex(index));
    }

    // The window is built on references to the host and the font, so both are declared before it:
    // members are destroyed in reverse order, and the window goes first.
    QtHost host_{{{kOpen, QKeySequence(Qt::CTRL | Qt::Key_O)}}};
    std::unique_ptr<Font> font_;
    std::unique_ptr<Window> window_;
    std::vector<Message> scrolls_;
    int opened_ = 0;
    // Does nothing until a test assigns its own work. An empty std::function would throw if kBusy
    // were chosen.
    std::function<void()> busy_ = [] {};
};

// Finding the action by the bare "&Open" is part of the check: had the host added the key's name
// to the text, the search would return null.
TEST_F(DesktopHostTest, CtrlOChoosesOpenWhoseTextStaysTheProgramsOwn) {
    QAction* open = FindAction(QStringLiteral("&Open"));
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    // The host was given a key for kOpen alone, so this command must have an empty shortcut.
    EXPECT_EQ(FindAction(QStringLiteral("&Busy"))->shortcut(), QKeySequence());

    bool dialogShown = false;
    // Armed before the key is pressed, because the modal dialog holds up the call that opens it
    // until something closes it. The cast to QDialog rejects a dialog of another kind too, so that
    // the test fails on dialogShown instead of hanging.
    OnModal([&dialogShown](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        dialogShown = dialog != nullptr && dialog->windowTitle() == "Open DEM File";
        if (auto* shown = qobject_cast<QDialog*>(modal)) shown->reject();
    });
    QTest::keyClick(Client(), Qt::Key_O, Qt::ControlModifier);
    DispatchPending();
    EXPECT_EQ(opened_, 1);
    EXPECT_TRUE(dialogShown);

    // A greyed command is not chosen by its key either.
    window_->EnableMenuItem(kOpen, MenuState::Grayed);
    QTest::keyClick(Client(), Qt::Key_O, Qt::ControlModifier);
    DispatchPending();
    EXPECT_EQ(opened_, 1);
}

TEST_F(DesktopHostTest, FileDialogIsReadableAndOpensWhereTheLastOneEnded) {
    const vorn::testing::TempFolder folder("desktop_dialog");
    const QString there = QString::fromStdString(folder.Path().string());
    QSize size;
    QSize screen;
    OnModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        size = dialog->size();
        screen = dialog->screen()->availableSize();
        // The folder is changed and the dialog then cancelled, so the second dialog has to
        // remember where the first one stood even though no file was chosen.
        dialog->setDirectory(there);
        dialog->reject();
    });
    FindAction(QStringLiteral("&Open"))->trigger();
    DispatchPending();
    // Room for a long name and the size, type and date columns, unless the screen is smaller.
    const QFontMetrics metrics(QApplication::font());
    // The smaller of the two limits applies. With characters 10 pixels wide on a screen 800 pixels
    // wide, 100 characters would need 1000 pixels, so 80 percent of the screen, 640, is enough.
    EXPECT_GE(size.width(), std::min(metrics.averageCharWidth() * 100, screen.width() * 8 / 10));
    EXPECT_GE(size.height(), std::min(metrics.height() * 25, screen.height() * 8 / 10));

    QString openedIn;
    OnModal([&openedIn](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        openedIn = dialog->directory().absolutePath();
        dialog->reject();
    });
    FindAction(QStringLiteral("&Open"))->trigger();
    DispatchPending();
    EXPECT_EQ(openedIn, QDir(there).absolutePath());
}

TEST_F(DesktopHostTest, OpenDialogTakesExistingFilesOnlyThoughTheRequestAsksToPromptForCreation) {
    // Stays empty if no file dialog is seen, which makes the final comparison fail instead of
    // passing on a default mode. The request comes from Procedure, which sets OFN_CREATEPROMPT.
    std::optional<QFileDialog::FileMode> mode;
    OnModal([&mode](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        mode = dialog->fileMode();
        dialog->reject();
    });
    FindAction(QStringLiteral("&Open"))->trigger();
    DispatchPending();
    EXPECT_EQ(mode, QFileDialog::ExistingFile);
}

TEST(WheelSteps, EveryHundredAndTwentyUnitsAreOneLine) {
    // A case feeds its turns to one WheelSteps and lists the scroll codes expected from all of
    // them together. A turn of -240 gives two line steps and a single SB_ENDSCROLL. Three turns of
    // -50 reach -150, so one line comes out and -30 is kept. The sum of 40, -40 and 100 stays
    // below 120 and gives nothing, not even the SB_ENDSCROLL.
    struct Case {
        std::vector<QPoint> turns;
        bool shift;
        std::uint32_t bar;
        std::vector<int> codes;
    };
    const Case cases[] = {
        {{{0, 120}}, false, WM_VSCROLL, {SB_LINEUP, SB_ENDSCROLL}},
        {{{0, -240}}, false, WM_VSCROLL, {SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL}},
        // A touchpad's small steps add up; what is left over waits for the next turn.
        {{{0, -50}, {0, -50}, {0, -50}}, false, WM_VSCROLL, {SB_LINEDOWN, SB_ENDSCROLL}},
        {{{0, 40}, {0, -40}, {0, 100}}, false, WM_VSCROLL, {}},
        // Shift scrolls sideways, and so does a sideways turn; positive is to the left.
        {{{0, -120}}, true, WM_HSCROLL, {SB_LINEDOWN, SB_ENDSCROLL}},
        {{{120, 0}}, false, WM_HSCROLL, {SB_LINEUP, SB_ENDSCROLL}},
        {{{-60, 0}, {-60, 0}}, false, WM_HSCROLL, {SB_LINEDOWN, SB_ENDSCROLL}},
    };
    for (const Case& c : cases) {
        // A new object for each case, since the remainder it keeps between turns would otherwise
        // leak into the next one.
        platform::qt::WheelSteps wheel;
        std::vector<Message> messages;
        for (const QPoint turn : c.turns) {
            for (const Message& message : wheel.Turn(turn.x(), turn.y(), c.shift))
                messages.push_back(message);
        }
        std::vector<int> codes;
        for (const Message& message : messages) {
            EXPECT_EQ(message.id, c.bar);
            EXPECT_EQ(message.lParam, 0);
            codes.push_back(LOWORD(message.wParam));
        }
        EXPECT_EQ(codes, c.codes) << c.turns.front().x() << "," << c.turns.front().y() << " shift "
                                  << c.shift;
    }
}

TEST_F(DesktopHostTest, WheelOverTheClientAsksForLineSteps) {
    // Drops whatever was recorded while the window was being set up. One notch sends a line step
    // and an SB_ENDSCROLL, so two notches make four messages, with the line steps at positions 0
    // and 2.
    scrolls_.clear();
    SendWheel(Client(), {0, -120});
    SendWheel(Client(), {0, -120}, Qt::ShiftModifier);
    DispatchPending();
    ASSERT_EQ(scrolls_.size(), 4u);
    EXPECT_EQ(scrolls_[0].id, WM_VSCROLL);
    EXPECT_EQ(LOWORD(scrolls_[0].wParam), SB_LINEDOWN);
    EXPECT_EQ(scrolls_[2].id, WM_HSCROLL);
    EXPECT_EQ(LOWORD(scrolls_[2].wParam), SB_LINEDOWN);
}

TEST_F(DesktopHostTest, WhatIsDrawnWhileBusyIsOnTheScreenAtOnce) {
    // Three clearly different colours, so that a pixel read back tells which Fill reached the
    // screen: index 0 is red, 1 is blue and 2 is green.
    LogicalPalette palette(
        {{200, 0, 0, PC_NOCOLLAPSE}, {0, 0, 200, PC_NOCOLLAPSE}, {0, 160, 0, PC_NOCOLLAPSE}});
    window_->RealisePalette(palette);
    DispatchPending();
    QColor statusLine;
    QColor behindTheBox;
    busy_ = [&] {
        // A status line before a long read that dispatches nothing.
        Fill(2);
        window_->ShowDrawing(window_->ClientSurface().Bounds());
        // Read straight after ShowDrawing, with no event handled in between. If the host merely
        // scheduled a repaint, the earlier picture would still be here.
        statusLine = ClientOnScreen().pixelColor(5, 5);

        // A box asks something half-way; while it is up the picture changes under it.
        QRect box;
        OnModal([&](QWidget* modal) {
            // The box's frame is in screen coordinates and is mapped to the client's, since the
            // captured image is read in those. It has to be taken now, while the box is still up.
            box = QRect(Client()->mapFromGlobal(modal->frameGeometry().topLeft()),
                        modal->frameGeometry().size());
            // Changes the surface without a ShowDrawing, so the blue can reach the screen only
            // through what the host does when the box closes.
            Fill(1);
            if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->accept();
        });
        window_->MessageBox({"Vorn", "Long Computation Required for Large Map", MessageBoxButtons::OkCancel,
                             MessageBoxIcon::Exclamation});
        // Still busy: no event has been handled since the box closed.
        const QImage screen = ClientOnScreen();
        // The box may reach beyond the client area, so the pixel is taken from the middle of the
        // part they share, which the box certainly covered.
        const QRect inside = box.intersected(Client()->rect());
        ASSERT_FALSE(inside.isEmpty());
        behindTheBox = screen.pixelColor(inside.center());
    };
    // Posted instead of calling busy_ directly, so that the work runs inside the dispatch of a
    // message, as a real command does, and the event loop stays blocked meanwhile.
    window_->Post({WM_COMMAND, MAKEWPARAM(kBusy, 0), 0});
    DispatchPending();
    EXPECT_EQ(statusLine, QColor(0, 160, 0));
    EXPECT_EQ(behindTheBox, QColor(0, 0, 200));
}

TEST_F(DesktopHostTest, DrawingsInQuickSuccessionAreOnTheScreenAtOnceAndRowsWaitForThePoll) {
    LogicalPalette palette(
        {{200, 0, 0, PC_NOCOLLAPSE}, {0, 0, 200, PC_NOCOLLAPSE}, {0, 160, 0, PC_NOCOLLAPSE}});
    window_->RealisePalette(palette);
    DispatchPending();
    Surface& surface = window_->ClientSurface();

    // A status line drawn right after another drawing, with no event handled in between.
    const Rect corner{0, 0, 10, 10};
    // Red is shown first and green at once after it. Reading green proves that the second drawing
    // was neither delayed nor swallowed by the first.
    surface.FillRect(corner, SlotOfIndex(0));
    window_->ShowDrawing(corner);
    surface.FillRect(corner, SlotOfIndex(2));
    window_->ShowDrawing(corner);
    EXPECT_EQ(ClientOnScreen().pixelColor(5, 5), QColor(0, 160, 0));

    // A renderer's row waits for the next turn of the loop, unless a drawing shown at once comes first.
    const Rect row{0, 20, surface.Width(), 21};
    surface.FillRect(row, SlotOfIndex(1));
    window_->ShowDrawing(row, Showing::WithNextPoll);
    // The row lies below the corner rectangle, so the pixel at (30, 20) can turn blue through the
    // row alone. It must not have done so yet.
    EXPECT_NE(ClientOnScreen().pixelColor(30, 20), QColor(0, 0, 200));
    surface.FillRect(corner, SlotOfIndex(0));
    // Showing the corner at once has to bring the waiting row along, although the row lies outside
    // the rectangle passed here.
    window_->ShowDrawing(corner);
    QImage screen = ClientOnScreen();
    EXPECT_EQ(screen.pixelColor(30, 20), QColor(0, 0, 200));
    EXPECT_EQ(screen.pixelColor(5, 5), QColor(200, 0, 0));

    const Rect next{0, 21, surface.Width(), 22};
    surface.FillRect(next, SlotOfIndex(2));
    window_->ShowDrawing(next, Showing::WithNextPoll);
    // Events are processed without looking at the window's own message queue, so a turn of the
    // toolkit's loop must be enough to show the waiting row.
    QCoreApplication::processEvents();
    EXPECT_EQ(ClientOnScreen().pixelColor(30, 21), QColor(0, 160, 0));
}

TEST(DesktopIcon, EverySizeShowsThePictureAndTheVectorOneHasEveryPixel) {
    const vorn::Icon& icon = vorn::SceneIcon();
    const QImage image = platform::qt::IconImage(icon.width, icon.height, icon.pixels);
    ASSERT_FALSE(image.isNull());
    for (const int side : platform::qt::kIconSides) {
        const QImage sized = platform::qt::IconAtSide(image, side);
        EXPECT_EQ(sized.size(), QSize(side, side));
        // Whole multiples are blocks of the icon's own pixels, nothing blurred.
        if (side % icon.width != 0) continue;
        // With a 32 pixel icon, a side of 64 gives blocks of 2, so pixel (5, 3) must equal the
        // icon's pixel (2, 1). The same factor serves both directions, which relies on a square
        // icon. Sides that are no multiple are checked for their size alone.
        const int block = side / icon.width;
        for (int y = 0; y < side; ++y) {
            for (int x = 0; x < side; ++x) {
                ASSERT_EQ(sized.pixel(x, y), image.pixel(x / block, y / block))
                    << side << " " << x << "," << y;
            }
        }
    }

    const std::string svg = platform::qt::IconSvg(icon.width, icon.height, icon.pixels);
    EXPECT_NE(svg.find("viewBox=\"0 0 32 32\""), std::string::npos);
    // One square per run of equal pixels in a row, so the runs add up to every pixel of the icon.
    int width = 0;
    // The search starts at the first rect to skip the width of the svg element itself. The 7 steps
    // over the characters of width=" and stoi stops at the closing quote. A row made of runs of 20
    // and 12 pixels adds 32 to the sum.
    for (std::size_t at = svg.find("width=\"", svg.find("<rect")); at != std::string::npos;
         at = svg.find("width=\"", at + 1)) {
        width += std::stoi(svg.substr(at + 7));
    }
    EXPECT_EQ(width, icon.width * icon.height);
    // The text is 14 characters long, as in fill="#0000c8", and with its terminating null it fits
    // into the 16 bytes.
    char topLeft[16];
    std::snprintf(topLeft, sizeof topLeft, "fill=\"#%02x%02x%02x\"", icon.pixels[0].red, icon.pixels[0].green,
                  icon.pixels[0].blue);
    // Equal positions mean that the first fill in the document is the colour of the top left
    // pixel, which pins the order in which the pixels are written.
    EXPECT_EQ(svg.find("fill="), svg.find(topLeft));
    // The icon has more than the four pixels that 2 by 2 asks for, and a count that does not match
    // gives an empty text.
    EXPECT_TRUE(platform::qt::IconSvg(2, 2, icon.pixels).empty());
}

// --- The program on the desktop host -----------------------------------------------------------------

// The real program on a desktop host of its own.
class DesktopProgram {
public:
    // The prepare step gets the host before the window and the program exist, so that a file to
    // open at start is already registered when the main window is created.
    explicit DesktopProgram(std::function<void(QtHost&)> prepare = {}) {
        if (prepare) prepare(host);
        font = Font::LoadDefault();
        window = std::make_unique<Window>(host, *font);
        program = std::make_unique<vorn::Program>(*window);
        vorn::CreateMainWindow(*program);
    }

    // Serves the toolkit and the program's messages until `done`, as the message loop would.
    bool RunUntil(const std::function<bool()>& done) {
        // The limit counts turns, not time. It makes a condition that is not met end as a false
        // result instead of an endless loop. The condition is tested before each turn and once
        // more for the result, so it must bear being called repeatedly.
        for (int turn = 0; turn < 10000 && !done(); ++turn) {
            QCoreApplication::processEvents();
            Message message;
            while (window->Peek(message) && message.id != WM_QUIT) window->Dispatch(message);
        }
        return done();
    }

    // The order matters as in the fixture above: the program uses the window, and the window uses
    // the host and the font, so destruction has to run from the program back to the host.
    QtHost host;
    std::unique_ptr<Font> font;
    std::unique_ptr<Window> window;
    std::unique_ptr<vorn::Program> program;
};

TEST(DesktopProgramTest, WheelScrollsTheMapByTheProgramsLineStep) {
    UnexpectedMessages() = 0;
    DesktopProgram running;
    vorn::Program& program = *running.program;
    // A terrain larger than the window, once the window has its size.
    ASSERT_TRUE(running.RunUntil([&running] {
        return Client() != nullptr && Client()->isVisible() && !running.window->HasPending();
    }));
    // The extra 300 pixels each way leave room to scroll in both directions. The heights repeat
    // along the diagonals: x 200 and y 100 give 300 % 233, which is 67.
    vorn::testing::PlaceTerrain(program, vorn::SourceKind::DataMatrix, program.mainWindow.clientWidth + 300,
                                program.mainWindow.clientHeight + 300, 233,
                                [](int x, int y) { return static_cast<std::int16_t>((x + y) % 233); });
    vorn::HandOverToMap(program);
    // The map is drawn while messages are served, so the test waits for the drawing to finish
    // before it reads the scroll position and turns the wheel.
    ASSERT_TRUE(running.RunUntil([&program] { return !program.mapView.drawing; }));
    ASSERT_EQ(program.stage, vorn::ProgramStage::OverheadMap);

    const int startY = program.mapView.scrollY;
    SendWheel(Client(), {0, -120});
    running.RunUntil([&] { return program.mapView.scrollY != startY; });
    // The expected value comes from the program's own rule for a line step, so the test does not
    // depend on how many pixels a step has. If the wait above ran out, this is where it shows.
    EXPECT_EQ(program.mapView.scrollY, vorn::RequestedScrollPosition(SB_LINEDOWN, startY, 0));

    const int startX = program.mapView.scrollX;
    SendWheel(Client(), {0, -120}, Qt::ShiftModifier);
    running.RunUntil([&] { return program.mapView.scrollX != startX; });
    EXPECT_EQ(program.mapView.scrollX, vorn::RequestedScrollPosition(SB_LINEDOWN, startX, 0));
    // Compared with the value after the first notch: the turn with Shift must leave the vertical
    // position alone.
    EXPECT_EQ(program.mapView.scrollY, vorn::RequestedScrollPosition(SB_LINEDOWN, startY, 0));
    EXPECT_EQ(UnexpectedMessages(), 0);
}

// Counts the file dialogs that were put on the screen.
class ShownFileDialogs : public QObject {
public:
    // A filter on the application object sees the events of its widgets, so this has to be created
    // before the dialogs it should count, and after the QApplication.
    ShownFileDialogs() { qApp->installEventFilter(this); }
    ~ShownFileDialogs() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && qobject_cast<QFileDialog*>(watched) != nullptr) ++count;
        // Returning false lets the event go on to the widget. Returning true would swallow it.
        return false;
    }
};

TEST(DesktopProgramTest, AFileNamedAtStartOpensAsFileOpenOpensIt) {
    UnexpectedMessages() = 0;
    const vorn::testing::TempFolder folder("desktop_start");
    vorn::testing::DemFile dem;
    // Three profiles of four heights each, which become the three columns checked at the end.
    dem.profiles = {{0.0, {100, 101, 102, 103}}, {0.0, {110, 111, 112, 113}}, {0.0, {120, 121, 122, 123}}};
    const std::string path = folder.Write("peak.dem", vorn::testing::DemText(dem));

    // Holds copies, the pixels included, because the program they come from is destroyed at the
    // end of its block, before the two runs are compared.
    struct Seen {
        std::string title;
        std::string openPath;
        std::string openTitle;
        vorn::ProgramStage stage;
        int columns;
        int rows;
        std::vector<std::uint8_t> picture;
        int dialogs;
    };
    const auto look = [](DesktopProgram& running, const ShownFileDialogs& shown) {
        const vorn::Program& program = *running.program;
        const auto pixels = running.window->ClientSurface().Pixels();
        return Seen{
            running.window->Title(), program.openFile.path, program.openFile.title,         program.stage,
            program.grid.columns,    program.grid.rows,     {pixels.begin(), pixels.end()}, shown.count};
    };

    // The two runs have blocks of their own, so the first main window is gone before MainWindow()
    // and FindAction search for the second one.
    Seen named;
    {
        ShownFileDialogs shown;
        DesktopProgram running(
            [&path](QtHost& host) { host.OpenAtStart(vorn::OpenCommandFor("peak.dem"), path); });
        ASSERT_TRUE(
            running.RunUntil([&] { return running.program->stage == vorn::ProgramStage::OverheadMap; }));
        running.RunUntil([&] { return !running.window->HasPending(); });
        named = look(running, shown);
    }
    Seen chosen;
    {
        ShownFileDialogs shown;
        DesktopProgram running;
        OnModal([&path](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            // QFileDialog declares accept as protected, so it is called through QDialog, where it
            // is public. The call is virtual and still reaches the file dialog's own version,
            // which takes up the selected file.
            dialog->selectFile(QString::fromStdString(path));
            // As the Open button does.
            static_cast<QDialog*>(dialog)->accept();
        });
        running.RunUntil([] { return MainWindow() != nullptr; });
        FindAction(QStringLiteral("&Open"))->trigger();
        ASSERT_TRUE(
            running.RunUntil([&] { return running.program->stage == vorn::ProgramStage::OverheadMap; }));
        running.RunUntil([&] { return !running.window->HasPending(); });
        chosen = look(running, shown);
    }

    EXPECT_EQ(named.dialogs, 0);
    EXPECT_EQ(chosen.dialogs, 1);
    EXPECT_EQ(named.title, "peak.dem");
    EXPECT_EQ(named.title, chosen.title);
    EXPECT_EQ(named.openPath, chosen.openPath);
    EXPECT_EQ(named.openTitle, chosen.openTitle);
    EXPECT_EQ(named.stage, chosen.stage);
    // A fixed number besides the comparisons, so that two runs that both loaded nothing could not
    // pass as equal.
    EXPECT_EQ(named.columns, 3);
    EXPECT_EQ(named.rows, chosen.rows);
    EXPECT_TRUE(named.picture == chosen.picture);
    EXPECT_EQ(UnexpectedMessages(), 0);
}

TEST(DesktopProgramTest, AMissingFileNamedAtStartIsNotOfferedForCreation) {
    UnexpectedMessages() = 0;
    const vorn::testing::TempFolder folder("desktop_missing");
    const std::string path = (folder.Path() / "missing.dem").string();
    QString said;
    bool dialogShown = false;
    OnModal([&](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_NE(box, nullptr);
        said = box->text();
        // The next wait is set up before the box is accepted, because the file dialog appears
        // after the box has closed. No event is handled between the two calls, so this wait cannot
        // catch the box itself.
        OnModal([&dialogShown](QWidget* next) {
            dialogShown = qobject_cast<QFileDialog*>(next) != nullptr;
            if (auto* dialog = qobject_cast<QDialog*>(next)) dialog->reject();
        });
        box->accept();
    });
    DesktopProgram running([&path](QtHost& host) { host.OpenAtStart(vorn::ID_FILE_OPEN, path); });
    ASSERT_TRUE(running.RunUntil([&] { return dialogShown; }));
    running.RunUntil([&] { return !running.window->HasPending(); });
    EXPECT_TRUE(said.contains(QStringLiteral("File not found"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("Create"))) << said.toStdString();
    // The dialog was cancelled: no reader ran, so none says it cannot open the file.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(running.program->stage, vorn::ProgramStage::None);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(UnexpectedMessages(), 0);
}

// --- Flyby playback on the desktop -------------------------------------------------------------------

constexpr int kFrameWidth = 320;
constexpr int kFrameHeight = 200;

// Two frames that show palette index 1, a blue, everywhere.
std::string WriteBlueFlyby(const vorn::testing::TempFolder& folder) {
    const std::string path = (folder.Path() / "blue.fly").string();
    auto created = vorn::FlybyWriter::Create(path, kFrameWidth, kFrameHeight, 2);
    // std::get throws if Create returned its other alternative, so a failure to create the file
    // ends the test here.
    auto& writer = std::get<vorn::FlybyWriter>(created);
    vorn::ColourTable colours{};
    colours[4] = 200;  // entry 1: blue, green, red, 0
    // One byte for each pixel, 320 * 200 = 64000 in all, and each of them holds palette index 1.
    const std::vector<std::uint8_t> picture(static_cast<std::size_t>(kFrameWidth * kFrameHeight), 1);
    for (int frame = 0; frame < 2; ++frame) EXPECT_TRUE(writer.AddFrame(picture, colours));
    // Finish reports a failure through the optional it returns, so an empty one means success.
    EXPECT_FALSE(writer.Finish().has_value());
    return path;
}

// Takes the enabled play command as the sign that the frames have run. This holds only as long as
// the command is not yet enabled before a flyby has been played.
bool PlaybackEnded(const DesktopProgram& running) {
    return running.window->GetMenu().FindById(vorn::ID_FLYBY_PLAY)->state == MenuState::Enabled;
}

// Whatever the window was before, the frames play in an area of their size inside the frame and menu.
TEST(DesktopProgramTest, PlaybackClientIsTheFrameSizeWhateverTheWindowWasBefore) {
    UnexpectedMessages() = 0;
    const vorn::testing::TempFolder folder("desktop_playback");
    const std::string path = WriteBlueFlyby(folder);
    struct Case {
        const char* before;
        std::function<void()> prepare;
    };
    const Case cases[] = {
        {"maximised", [] { MainWindow()->showMaximized(); }},
        {"resized", [] {
             MainWindow()->showNormal();
             MainWindow()->resize(700, 560);
         }},
        {"at start", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        // A case without a prepare step is the one that names the file at start. The others bring
        // the window into its state first and then open the file through the menu.
        const bool atStart = !c.prepare;
        DesktopProgram running([&](QtHost& host) {
            if (atStart) host.OpenAtStart(vorn::OpenCommandFor("blue.fly"), path);
        });
        if (!atStart) {
            ASSERT_TRUE(running.RunUntil([&] { return Client() != nullptr && Client()->isVisible(); }));
            c.prepare();
            running.RunUntil([&] { return !running.window->HasPending(); });
            OnModal([&path](QWidget* modal) {
                auto* dialog = qobject_cast<QFileDialog*>(modal);
                ASSERT_NE(dialog, nullptr);
                dialog->selectFile(QString::fromStdString(path));
                static_cast<QDialog*>(dialog)->accept();
            });
            FindAction(QStringLiteral("&Open Flyby "))->trigger();
        }
        ASSERT_TRUE(running.RunUntil([&] { return PlaybackEnded(running); }));
        running.RunUntil([&] { return !running.window->HasPending(); });
        // The client and the scroll bars the last frame brought back.
        EXPECT_EQ(Client()->parentWidget()->size(), QSize(kFrameWidth, kFrameHeight));
        // Taking the frame's size must also end the maximised state, which the first case sets up.
        EXPECT_FALSE(MainWindow()->isMaximized());
        EXPECT_EQ(ClientOnScreen().pixelColor(kFrameWidth / 2, kFrameHeight / 2), QColor(0, 0, 200));
    }
    EXPECT_EQ(UnexpectedMessages(), 0);
}

// Drops `files` on the main window as a file manager would.
void DropOnWindow(const QList<QUrl>& files) {
    // sendEvent returns after the event has been handled, so the data on the stack outlives both
    // events. The enter event goes first because a real drop follows a drag that has entered the
    // window.
    QMimeData data;
    data.setUrls(files);
    const QPoint at = MainWindow()->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(MainWindow(), &enter);
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(MainWindow(), &drop);
}

TEST(DesktopProgramTest, AFileDroppedOnTheWindowOpensAsFileOpenOpensIt) {
    UnexpectedMessages() = 0;
    const vorn::testing::TempFolder folder("desktop_drop");
    vorn::testing::DemFile dem;
    dem.profiles = {{0.0, {100, 101, 102}}, {0.0, {110, 111, 112}}};
    const std::string path = folder.Write("dropped.dem", vorn::testing::DemText(dem));

    ShownFileDialogs shown;
    DesktopProgram running(
        [](QtHost& host) { host.OpenDroppedFilesWith([](const std::string& name) { return vorn::OpenCommandFor(name); }); });
    ASSERT_TRUE(running.RunUntil([&running] {
        return MainWindow() != nullptr && MainWindow()->isVisible() && !running.window->HasPending();
    }));
    // Something that is not a local file is not the program's to open.
    DropOnWindow({QUrl(QStringLiteral("https://example.invalid/peak.dem"))});
    running.RunUntil([&] { return !running.window->HasPending(); });
    EXPECT_EQ(running.program->stage, vorn::ProgramStage::None);

    DropOnWindow({QUrl::fromLocalFile(QString::fromStdString(path))});
    ASSERT_TRUE(running.RunUntil([&] { return running.program->stage == vorn::ProgramStage::OverheadMap; }));
    EXPECT_EQ(running.window->Title(), "dropped.dem");
    EXPECT_EQ(running.program->grid.columns, 2);

    // Two tiles dropped together open as the mosaic the open dialog makes of them.
    vorn::testing::RasterLayout west;
    west.columns = 10;
    west.rows = 8;
    west.epsg = 32632;
    // Origin x, pixel width, a zero, origin y, a zero and the negative pixel height, as GDAL
    // orders them. The 10 columns and 8 rows need the 80 values below.
    west.transform = {500000.0, 30.0, 0.0, 5000000.0, 0.0, -30.0};
    west.values.assign(80, 200.0);
    vorn::testing::RasterLayout east = west;
    // Moves the origin east by the full width of the first tile, from 500000 to 500300, so the two
    // touch without a gap and make 20 columns and 8 rows.
    east.transform[0] += 10 * 30.0;
    const std::string westPath = (folder.Path() / "west.tif").string();
    const std::string eastPath = (folder.Path() / "east.tif").string();
    vorn::testing::WriteRaster(westPath, "GTiff", west);
    vorn::testing::WriteRaster(eastPath, "GTiff", east);
    DropOnWindow({QUrl::fromLocalFile(QString::fromStdString(westPath)),
                  QUrl::fromLocalFile(QString::fromStdString(eastPath))});
    // Waits for the title, because the stage is still OverheadMap from the file dropped before and
    // would be satisfied at once.
    ASSERT_TRUE(running.RunUntil([&] { return running.window->Title() == "west.tif + 1"; }));
    running.RunUntil([&] { return running.program->stage == vorn::ProgramStage::OverheadMap; });
    EXPECT_EQ(running.program->grid.columns, 20);
    EXPECT_EQ(running.program->grid.rows, 8);
    EXPECT_EQ(shown.count, 0);
    EXPECT_EQ(UnexpectedMessages(), 0);
}

}  // namespace

int main(int argc, char** argv) {
    // The platform has to be chosen before the QApplication is constructed, since its constructor
    // loads the platform plugin. The application object then lives until the last test has run.
    vorn::qt_test::UseOffscreenPlatform();
    vorn::qt_test::CountUnexpectedMessages();
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
