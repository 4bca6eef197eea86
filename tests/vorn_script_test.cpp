/*
 * Feeds short scripts to RunScriptText and compares the printed transcript, and in two tests the
 * exit code, with the expected text. A script holds one action per line, and the lines it prints
 * appear in the order the program produced them. The accepted scripts checked in full here end
 * with an exit line. A script that cannot be parsed gives code 2 and a message naming the line,
 * counted from 1.
 */
#include <gtest/gtest.h>

#include "program_fixture.h"

namespace vorn {
namespace {

using testing::RunScriptText;

TEST(VornScript, AFirstLookAroundPrintsWhatAPersonWouldSee) {
    int code = -1;
    // Commands 3, 5, 25 and 44, the Escape key and the resize print nothing, so the About box is
    // followed directly by the greyed save command.
    const std::string transcript = RunScriptText(R"(# start, look, ask, try what does nothing, and leave
print menus
command ID_HELP_ABOUT
command 3
command 5
command 25
command 44
command ID_FILE_SAVEAS
key Escape
resize 700 500
print client
print stage
print title
quit
)",
                                                 &code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(transcript, R"(menu ID_FILE_OPEN ENABLED
menu ID_FILE_SAVEAS GRAYED
menu ID_FILE_EXPORTPICTURE GRAYED
menu ID_FILE_EXIT ENABLED
menu ID_OPERATION_OVERHEADMAP GRAYED
menu ID_OPERATION_WIREFRAME GRAYED
menu &Operation/&Ray Trace GRAYED
menu ID_RAYTRACE_CENTER ENABLED
menu ID_RAYTRACE_LEFT ENABLED
menu ID_RAYTRACE_RIGHT ENABLED
menu ID_RAYTRACE_BLUERED ENABLED
menu ID_OPERATION_FLYBYMAP GRAYED
menu ID_OPERATION_FLYBYPREVIEW GRAYED
menu &Operation/Flyby Ray &Trace GRAYED
menu ID_FLYBY_SINGLEFRAME ENABLED
menu ID_FLYBY_ENTIREPATH GRAYED
menu ID_OPERATION_STOP GRAYED
menu ID_OPERATION_LIVEVIEW GRAYED
menu ID_AREA_1X GRAYED CHECKED
menu ID_AREA_4X GRAYED
menu ID_SCALE_SHOW GRAYED
menu ID_SCALE_REMOVE GRAYED
menu ID_COLOR_PEAK GRAYED
menu ID_COLOR_VALLEY GRAYED
menu ID_COLOR_SKY GRAYED
menu ID_COLOR_OCEAN GRAYED
menu ID_COLOR_EDGE GRAYED
menu ID_COLOR_TEXT GRAYED
menu ID_FLYBY_OPEN ENABLED
menu ID_FLYBY_PLAY GRAYED
menu ID_FLYBY_EXPORTGIF ENABLED
menu ID_FLYBY_EXPORTVIDEO GRAYED
menu ID_HELP_WHATNEXT ENABLED
menu ID_HELP_ABOUT ENABLED
menu SC_CLOSE ENABLED
box "Vorn Version 3.03" "Vorn shows digital terrain as a map, a wireframe, a shaded scene or a flyby.\nOpen a terrain file with File - Open; What Next? in the Help menu tells the next step." OK NONE
greyed ID_FILE_SAVEAS
client 700 500
stage 0
title "Vorn"
exit 0
)");
}

TEST(VornScript, AnswersMayComeBeforeOrRightAfterTheActionThatNeedsThem) {
    const std::string before = RunScriptText("file cancel\ncommand ID_FILE_OPEN\n");
    const std::string after = RunScriptText("command ID_FILE_OPEN\nfile cancel\n");
    EXPECT_EQ(before, after);
    // Equal transcripts alone would also pass if neither run had opened the dialog.
    EXPECT_NE(before.find("file-dialog \"Open DEM File\" cancel"), std::string::npos) << before;
}

TEST(VornScript, AScriptItCannotFollowIsRefusedWithTheLine) {
    int code = 0;
    const std::string transcript = RunScriptText("print stage\nfly away\n", &code);
    EXPECT_EQ(code, 2);
    EXPECT_NE(transcript.find("line 2: unknown action 'fly'"), std::string::npos) << transcript;
    // The whole transcript is compared, so a refused script prints no exit line.
    EXPECT_EQ(RunScriptText("key \"Escape\n", &code), "line 1: unbalanced quotes\n");
    EXPECT_EQ(code, 2);
}

TEST(VornScript, TheScreenLineSetsTheSizeOfTheMaximisedWindow) {
    // On an 800 x 600 screen the client loses 16 columns and 56 rows.
    const std::string transcript = RunScriptText("screen 800 600\nprint client\n");
    // Less the caption, the menu bar and the two scroll bars.
    EXPECT_EQ(transcript, "client 784 544\nexit 0\n");
}

}  // namespace
}  // namespace vorn
