#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/palette.h"

namespace vorn {

// The menu "Vorn".
const platform::MenuTemplate& VornMenu();

// IDD_DIALOG1 .. IDD_DIALOG8, IDD_EXPORTPICTURE and IDD_EXPORTVIDEO; nullptr for any other name.
const platform::DialogTemplate* FindDialogTemplate(std::string_view name);
const std::vector<platform::DialogTemplate>& DialogTemplates();

// The window icon "SceneIcon": 32 x 32 pixels, row after row from the top.
struct Icon {
    int width = 0;
    int height = 0;
    std::vector<platform::Rgb> pixels;
};
const Icon& SceneIcon();

}  // namespace vorn
