/*
 * Translates the toolkit's key and slider action numbers into the codes that window messages
 * carry. Both functions keep no state and answer nullopt for what has no code, so a caller has to
 * test the result before sending it.
 */
#include "platform/qt/key_codes.h"

#include <QAbstractSlider>
#include <Qt>
#include <array>
#include <utility>

#include "platform/message.h"

namespace platform::qt {

namespace {

// The count has to match the rows: with fewer rows the array would end in zero pairs, and key 0
// would be answered with code 0. Return and the keypad's Enter share 0x0D.
constexpr std::array<std::pair<int, int>, 22> kNamedKeys{{
    {Qt::Key_Backspace, 0x08}, {Qt::Key_Tab, 0x09},     {Qt::Key_Return, 0x0D},   {Qt::Key_Enter, 0x0D},
    {Qt::Key_Shift, 0x10},     {Qt::Key_Control, 0x11}, {Qt::Key_Pause, 0x13},    {Qt::Key_Escape, 0x1B},
    {Qt::Key_Space, 0x20},     {Qt::Key_PageUp, 0x21},  {Qt::Key_PageDown, 0x22}, {Qt::Key_End, 0x23},
    {Qt::Key_Home, 0x24},      {Qt::Key_Left, 0x25},    {Qt::Key_Up, 0x26},       {Qt::Key_Right, 0x27},
    {Qt::Key_Down, 0x28},      {Qt::Key_Insert, 0x2D},  {Qt::Key_Delete, 0x2E},   {Qt::Key_Print, 0x2C},
    {Qt::Key_CapsLock, 0x14},  {Qt::Key_NumLock, 0x90},
}};

}  // namespace

std::optional<int> VirtualKey(int qtKey) {
    for (const auto& [key, code] : kNamedKeys) {
        if (key == qtKey) return code;
    }
    // Letters and digits carry their upper-case character code; function keys start at 0x70.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return qtKey;
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return qtKey;
    // F5 gives 0x70 + 4 = 0x74, and F24, the last one taken, 0x87.
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) return 0x70 + (qtKey - Qt::Key_F1);
    return std::nullopt;
}

std::optional<int> ScrollRequestCode(int action) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            return SB_LINEUP;
        case QAbstractSlider::SliderSingleStepAdd:
            return SB_LINEDOWN;
        case QAbstractSlider::SliderPageStepSub:
            return SB_PAGEUP;
        case QAbstractSlider::SliderPageStepAdd:
            return SB_PAGEDOWN;
        case QAbstractSlider::SliderToMinimum:
            return SB_TOP;
        case QAbstractSlider::SliderToMaximum:
            return SB_BOTTOM;
        // SliderMove, which a drag reports, and SliderNoAction end here.
        default:
            return std::nullopt;
    }
}

}  // namespace platform::qt
