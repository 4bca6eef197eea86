/*
 * Decides at which step a raster is read, asking the person only when the full map is larger than
 * the screen in either direction. ChooseRasterStep works out the finest fitting step as the
 * default, puts it with the raster's size and spacing into a ResolutionChooser, and runs that as
 * the dialog's procedure. The chooser keeps the checked step to itself and writes it through the
 * caller's reference only on OK, so the dialog's result has to be tested before the step is used.
 */
#include "app/dialogs/raster_resolution_dialog.h"

#include <cmath>
#include <cstdio>

#include "app/dialogs/dialog_placement.h"
#include "platform/message.h"
#include "resources/dialog_ids.h"
#include "resources/resources.h"

namespace vorn {

namespace {

using platform::Dialog;
using platform::Message;

using namespace raster_resolution_dialog;

// One radio per step, in the order of kRasterSteps.
constexpr int kFirstLevel = kEveryPointRadio;
constexpr int kLastLevel = kEvery16thRadio;
// The radio ids have to be consecutive, since an id minus kFirstLevel is used as an index into
// kRasterSteps; this catches a radio or a step added without the other.
static_assert(kLastLevel - kFirstLevel + 1 == static_cast<int>(kRasterSteps.size()));

constexpr std::array<const char*, kRasterSteps.size()> kLevelNames{
    "Every point", "Every 2nd point", "Every 4th point", "Every 8th point", "Every 16th point"};

bool Fits(std::int32_t columns, std::int32_t rows, std::int32_t step, platform::Size screen) {
    return LevelSize(columns, step) <= screen.width && LevelSize(rows, step) <= screen.height;
}

// Up to four significant digits, without trailing zeros.
std::string Number(double value) {
    char text[32];
    // %.4g rounds as well as trims: 30.0 gives 30 and 0.30480061 gives 0.3048.
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

class ResolutionChooser {
public:
    ResolutionChooser(std::int32_t columns, std::int32_t rows, const RasterGeometry& geometry,
                      std::int32_t defaultStep, std::int32_t& step, platform::Point position)
        : columns_(columns), rows_(rows), geometry_(geometry), chosen_(defaultStep), step_(&step),
          position_(position) {}

    bool operator()(Dialog& dialog, const Message& message) {
        if (message.id == platform::WM_INITDIALOG) {
            Initialise(dialog);
            return true;
        }
        if (message.id != platform::WM_COMMAND) return false;
        const int id = platform::LOWORD(message.wParam);
        if (id >= kFirstLevel && id <= kLastLevel) {
            // The third radio has the id kFirstLevel + 2, so it picks kRasterSteps[2], a step of
            // 4.
            chosen_ = kRasterSteps[static_cast<std::size_t>(id - kFirstLevel)];
            dialog.CheckRadioButton(kFirstLevel, kLastLevel, id);
            return true;
        }
        if (id == platform::IDOK) {
            *step_ = chosen_;
            dialog.End(1);
            return true;
        }
        if (id == platform::IDCANCEL) {
            dialog.End(0);
            return true;
        }
        return false;
    }

private:
    void Initialise(Dialog& dialog) const {
        dialog.screenPosition = position_;
        dialog.SetItemText(kSizeLine, RasterSizeText(columns_, rows_));
        dialog.SetItemText(kSpacingLine, RasterSpacingText(geometry_));
        for (std::size_t i = 0; i < kRasterSteps.size(); ++i) {
            const std::int32_t step = kRasterSteps[i];
            dialog.SetItemText(kFirstLevel + static_cast<int>(i),
                               std::string(kLevelNames[i]) + ": map of " + std::to_string(LevelSize(columns_, step)) +
                                   " x " + std::to_string(LevelSize(rows_, step)));
            // With a default that is not one of kRasterSteps this loop would check no radio, yet
            // OK would still store that default.
            if (step == chosen_) dialog.CheckRadioButton(kFirstLevel, kLastLevel, kFirstLevel + static_cast<int>(i));
        }
        dialog.SetFocus(platform::IDOK);
    }

    std::int32_t columns_;
    std::int32_t rows_;
    RasterGeometry geometry_;
    std::int32_t chosen_;
    // A pointer, so that a copy of the chooser still writes to the caller's variable, which must
    // outlive the dialog.
    std::int32_t* step_;
    platform::Point position_;
};

}  // namespace

std::int32_t FittingRasterStep(std::int32_t columns, std::int32_t rows, platform::Size screen) {
    // The steps run from fine to coarse, so the first that fits is the finest.
    for (const std::int32_t step : kRasterSteps) {
        if (Fits(columns, rows, step, screen)) return step;
    }
    return kRasterSteps.back();
}

std::string RasterSizeText(std::int32_t columns, std::int32_t rows) {
    return "The raster has " + std::to_string(columns) + " x " + std::to_string(rows) + " points,";
}

std::string RasterSpacingText(const RasterGeometry& geometry) {
    const double spacing = geometry.pixelHeight;
    std::string unit;
    // A geographic raster is described in arc-seconds whatever its metresPerUnit holds.
    if (geometry.geographic) {
        unit = spacing == 1.0 ? " arc-second" : " arc-seconds";
    } else if (geometry.metresPerUnit == 1.0) {
        unit = " m";
    } else if (std::fabs(geometry.metresPerUnit - 0.3048) < 1e-5) {
        // The tolerance lets the US survey foot, about 0.3048006 m, count as a foot too: it
        // differs from 0.3048 by about 6e-7.
        unit = " ft";
    } else {
        unit = " units of " + Number(geometry.metresPerUnit) + " m";
    }
    return Number(spacing) + unit + " apart.";
}

platform::Dialog::Procedure RasterResolutionProcedure(std::int32_t columns, std::int32_t rows,
                                                      const RasterGeometry& geometry, std::int32_t defaultStep,
                                                      std::int32_t& step, platform::Point position) {
    return ResolutionChooser(columns, rows, geometry, defaultStep, step, position);
}

std::optional<std::int32_t> ChooseRasterStep(Program& program, std::int32_t columns, std::int32_t rows,
                                             const RasterGeometry& geometry) {
    const platform::Size screen{program.mainWindow.screenWidth, program.mainWindow.screenHeight};
    if (Fits(columns, rows, 1, screen)) return 1;
    const platform::DialogTemplate& source = *FindDialogTemplate(kTemplateName);
    std::int32_t step = 1;
    const auto procedure = RasterResolutionProcedure(columns, rows, geometry, FittingRasterStep(columns, rows, screen),
                                                     step, DialogCentredOnScreen(source, program.mainWindow));
    // Any result but 1 is taken as a cancel, so the initial 1 in step is not returned as though it
    // had been chosen.
    if (program.window.DialogBox(source, procedure) != 1) return std::nullopt;
    return step;
}

}  // namespace vorn
