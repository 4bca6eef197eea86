#pragma once

#include "platform/dialog.h"

// Builders of the dialog templates, one per resource; resources.h looks them up by name.
namespace vorn {

platform::DialogTemplate MatrixFormatDialog();     // IDD_DIALOG1
platform::DialogTemplate ColourDialog();           // IDD_DIALOG2
platform::DialogTemplate PeakColourDialog();       // IDD_DIALOG3
platform::DialogTemplate ChartSceneDialog();       // IDD_DIALOG4
platform::DialogTemplate ProjectionDialog();       // IDD_DIALOG5
platform::DialogTemplate FlybyProjectionDialog();  // IDD_DIALOG6
platform::DialogTemplate ChartFileDialog();        // IDD_DIALOG7
platform::DialogTemplate ExportPictureDialog();    // IDD_EXPORTPICTURE
platform::DialogTemplate ExportVideoDialog();      // IDD_EXPORTVIDEO
platform::DialogTemplate RasterResolutionDialog(); // IDD_RASTER_RESOLUTION

}  // namespace vorn
