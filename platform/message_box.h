/*
 * Plain values that describe a message box; a request left unchanged has an OK button and no icon.
 */
#pragma once

#include <string>

namespace platform {

enum class MessageBoxButtons { Ok, OkCancel };
enum class MessageBoxIcon { None, Exclamation };

struct MessageBoxRequest {
    std::string caption;
    std::string text;
    MessageBoxButtons buttons = MessageBoxButtons::Ok;
    MessageBoxIcon icon = MessageBoxIcon::None;
};

}  // namespace platform
