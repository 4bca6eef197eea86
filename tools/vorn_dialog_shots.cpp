// Writes a picture of every dialog of the program as the desktop host shows
// it, filled as the program fills it, for checking the layouts by eye:
//   vorn-dialog-shots OUTDIR
// makes OUTDIR/IDD_DIALOGn@<ratio>x.png, <ratio> being the screen's scale.
#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/dialogs/chart_dialogs.h"
#include "app/dialogs/flyby_dialog.h"
#include "app/dialogs/matrix_format_dialog.h"
#include "app/dialogs/projection_dialog.h"
#include "platform/dialog.h"
#include "platform/message.h"
#include "platform/qt/dialog_view.h"
#include "resources/dialog_ids.h"
#include "resources/resources.h"

namespace {

using platform::Dialog;
using platform::Message;

// The colour dialogs' procedures work on the whole program; these values are what they show.
Dialog::Procedure ColourValues(std::string title) {
    // The title is captured by value, because the procedure runs after ColourValues has returned.
    // It acts on WM_INITDIALOG alone and answers false to other messages.
    return [title](Dialog& dialog, const Message& message) {
        if (message.id != platform::WM_INITDIALOG) return false;
        dialog.SetTitle(title);
        using namespace vorn::peak_colour_dialog;
        // Samples gives this procedure to both colour dialogs, so the peak dialog's control
        // numbers are used for the valley dialog as well.
        for (const int slider : {kRedSlider, kGreenSlider, kBlueSlider, kSnowSlider}) {
            dialog.SetRange(slider, 0, 255);
            dialog.SetPosition(slider, 128);
            dialog.SetTickFrequency(slider, 32);
        }
        for (const int edit : {kRedNumber, kGreenNumber, kBlueNumber, kSnowNumber})
            dialog.SetItemText(edit, "128");
        return true;
    };
}

struct Sample {
    platform::DialogTemplate source;
    Dialog::Procedure procedure;
};

std::vector<Sample> Samples() {
    // Static, because the procedures made from these values run in main, after Samples has
    // returned.
    static vorn::MatrixFormat format;
    // The count 2884802 given with the .raw file below is 1201 * 1201 * 2, in step with this
    // chart's 1201 by 1201.
    static vorn::ChartDescription chart{1201, 1201, -9999, 7.0f, 8.0f, 47.0f, 46.0f};
    static vorn::ScenePoint point;
    static vorn::ProjectionParameters projection;
    static vorn::FlybyParameters flyby;
    projection.legend = "Matterhorn from the north-east";
    // The result is dereferenced at once, so a name passed here must belong to an existing
    // template.
    const auto named = [](const char* name) { return *vorn::FindDialogTemplate(name); };
    return {
        {named(vorn::matrix_format_dialog::kTemplateName),
         vorn::MatrixFormatDialogProcedure(format, {}, vorn::DescribedFile{"alps_1201x1201.raw", 2884802})},
        {named(vorn::colour_dialog::kTemplateName), ColourValues("Choose Valley Color")},
        {named(vorn::peak_colour_dialog::kTemplateName), ColourValues("Choose Peak Color")},
        {named(vorn::chart_scene_dialog::kTemplateName), vorn::ChartSceneDialogProcedure(chart, point)},
        {named(vorn::projection_dialog::kTemplateName), vorn::ProjectionDialogProcedure(projection, {})},
        {named(vorn::flyby_dialog::kTemplateName), vorn::FlybyDialogProcedure(projection, flyby, {})},
        {vorn::ChartFileDialogFor(chart), vorn::ChartFileDialogProcedure(chart, {})},
    };
}

}  // namespace

int main(int argc, char** argv) {
    // Built before argc is tested, because QApplication takes out the options it knows: "-platform
    // offscreen OUTDIR" still leaves argc at 2.
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: vorn-dialog-shots OUTDIR\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // mkpath makes missing parents too and succeeds when the directory is already there.
    if (!out.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "cannot make %s\n", argv[1]);
        return 1;
    }
    for (Sample& sample : Samples()) {
        Dialog dialog(sample.source, sample.procedure);
        dialog.Send({platform::WM_INITDIALOG, 0, 0});
        platform::qt::DialogView view(dialog, nullptr);
        view.show();
        // Lets the pending show and layout events run, so that the picture is taken of a finished
        // view.
        QApplication::processEvents();
        const QPixmap shot = view.grab();
        // The ratio is kept in tenths: 1.5 gives 15 and "1.5", 2 gives 20 and plain "2", and 1.25
        // is rounded to 13 and "1.3".
        const auto ratio = std::lround(shot.devicePixelRatio() * 10);
        const QString scale = ratio % 10 == 0 ? QString::number(ratio / 10) : QString::number(ratio / 10.0);
        const QString name = QString::fromStdString(sample.source.name) + "@" + scale + "x.png";
        if (!shot.save(out.filePath(name))) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(out.filePath(name)));
            return 1;
        }
        // Width and height are in device pixels: at ratio 2 a view 300 wide prints 600.
        std::printf("%s %dx%d\n", qPrintable(out.filePath(name)), shot.width(), shot.height());
    }
    return 0;
}
