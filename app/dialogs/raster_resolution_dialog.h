#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "app/program.h"
#include "platform/dialog.h"
#include "platform/geometry.h"
#include "terrain/raster_conversion.h"

// "Raster Resolution": how much of a raster too large for the screen to
// read, every point down to every 16th.
namespace vorn {

inline constexpr std::array<std::int32_t, 5> kRasterSteps{1, 2, 4, 8, 16};

// The finest step at which the whole map fits `screen`; the coarsest when none does.
std::int32_t FittingRasterStep(std::int32_t columns, std::int32_t rows, platform::Size screen);

// The first two lines of the dialog: the raster's size, and how far apart its points are.
std::string RasterSizeText(std::int32_t columns, std::int32_t rows);
std::string RasterSpacingText(const RasterGeometry& geometry);

// The dialog's procedure: the levels with the map sizes they give, the
// default checked; OK stores the checked step and ends with 1, Cancel ends with 0.
platform::Dialog::Procedure RasterResolutionProcedure(std::int32_t columns, std::int32_t rows,
                                                      const RasterGeometry& geometry, std::int32_t defaultStep,
                                                      std::int32_t& step, platform::Point position);

// Every point when the whole map fits the screen; otherwise the step the
// person chooses in the dialog, nullopt when they cancel.
std::optional<std::int32_t> ChooseRasterStep(Program& program, std::int32_t columns, std::int32_t rows,
                                             const RasterGeometry& geometry);

}  // namespace vorn
