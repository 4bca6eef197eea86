#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "app/live_worker.h"
#include "render/projection_parameters.h"

namespace vorn {

// What a live picture depends on besides the parameters' generation; an unchanged key asks for nothing.
struct LiveRequestKey {
    platform::Point centre;
    float azimuth = 0.0f;
    platform::Point scroll;
    std::int32_t areaFactor = 1;
    platform::Size size;
    std::uint64_t parametersGeneration = 0;
    SlotColours colours{};
    SceneShaders shaders;
    bool operator==(const LiveRequestKey& other) const;
};

// The Live View window's record, kept by the program for the whole run.
struct LiveViewState {
    // Where the window stands and its client size; kept across close and reopen.
    std::int32_t left = -1;  // -1: beside the main window when it first opens
    std::int32_t top = 0;
    std::int32_t width = 480;
    std::int32_t height = 360;
    // The projection parameters last confirmed in the Projection Parameters dialog, or a load's defaults.
    ProjectionParameters parameters;
    std::uint64_t parametersGeneration = 0;

    // While the window is open: the grid copy the worker reads, the worker, and what was asked last.
    std::shared_ptr<const ElevationGrid> grid;
    std::unique_ptr<LiveWorker> worker;
    std::optional<LiveRequestKey> lastKey;
    std::uint64_t nextSequence = 1;
    std::uint64_t shownSequence = 0;  // the request whose picture the window shows
    // Test hook handed to every new worker.
    LiveWorker::Gate testGate;
};

}  // namespace vorn
