#include "resources/resources.h"

#include "resources/control_builders.h"
#include "resources/dialog_ids.h"
#include "resources/dialog_templates.h"

namespace vorn {

namespace {

// The modeless "Scale" window: no controls, it paints itself. Its outer size
// is computed from the font when it opens; this is only its design size.
platform::DialogTemplate ScaleWindow() {
    return {scale_window::kTemplateName, "Scale", controls::At(0, 0, 60, 160), {}};
}

}  // namespace

const std::vector<platform::DialogTemplate>& DialogTemplates() {
    static const std::vector<platform::DialogTemplate> templates{
        MatrixFormatDialog(), ColourDialog(),          PeakColourDialog(), ChartSceneDialog(),
        ProjectionDialog(),   FlybyProjectionDialog(), ChartFileDialog(),  ScaleWindow(),
    };
    return templates;
}

const platform::DialogTemplate* FindDialogTemplate(std::string_view name) {
    for (const auto& dialog : DialogTemplates()) {
        if (dialog.name == name) return &dialog;
    }
    return nullptr;
}

}  // namespace vorn
