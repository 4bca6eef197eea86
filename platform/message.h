/*
 * Defines the message record, the numbers that messages carry and the helpers that pack two 16-bit
 * values into one parameter. Names and values follow the Win32 API, except WM_WORKER_DONE, which
 * lies in the range Win32 leaves to applications. What MAKEWPARAM packs is read with LOWORD and
 * HIWORD; what MAKELPARAM packs is read with GET_X_LPARAM and GET_Y_LPARAM.
 */
#pragma once

#include <cstdint>

namespace platform {

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

// What wParam and lParam mean depends on id.
struct Message {
    std::uint32_t id = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

inline constexpr std::uint32_t WM_CREATE = 0x0001;
inline constexpr std::uint32_t WM_DESTROY = 0x0002;
inline constexpr std::uint32_t WM_SIZE = 0x0005;
inline constexpr std::uint32_t WM_PAINT = 0x000F;
inline constexpr std::uint32_t WM_CLOSE = 0x0010;
inline constexpr std::uint32_t WM_QUIT = 0x0012;
inline constexpr std::uint32_t WM_NCRBUTTONUP = 0x00A5;
inline constexpr std::uint32_t WM_KEYDOWN = 0x0100;
inline constexpr std::uint32_t WM_INITDIALOG = 0x0110;
inline constexpr std::uint32_t WM_COMMAND = 0x0111;
inline constexpr std::uint32_t WM_HSCROLL = 0x0114;
inline constexpr std::uint32_t WM_VSCROLL = 0x0115;
inline constexpr std::uint32_t WM_MOUSEMOVE = 0x0200;
inline constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
inline constexpr std::uint32_t WM_LBUTTONUP = 0x0202;
inline constexpr std::uint32_t WM_LBUTTONDBLCLK = 0x0203;
inline constexpr std::uint32_t WM_RBUTTONDOWN = 0x0204;
inline constexpr std::uint32_t WM_RBUTTONUP = 0x0205;
inline constexpr std::uint32_t WM_QUERYNEWPALETTE = 0x030F;
inline constexpr std::uint32_t WM_PALETTECHANGED = 0x0311;
// A worker thread has finished something for the window (posted through Window::NotifyFromWorker).
inline constexpr std::uint32_t WM_WORKER_DONE = 0x8001;

// Carried in the wParam of WM_SIZE.
inline constexpr WPARAM SIZE_RESTORED = 0;
inline constexpr WPARAM SIZE_MINIMIZED = 1;
inline constexpr WPARAM SIZE_MAXIMIZED = 2;

inline constexpr int SB_LINEUP = 0;
inline constexpr int SB_LINEDOWN = 1;
inline constexpr int SB_PAGEUP = 2;
inline constexpr int SB_PAGEDOWN = 3;
inline constexpr int SB_THUMBPOSITION = 4;
inline constexpr int SB_THUMBTRACK = 5;
inline constexpr int SB_TOP = 6;
inline constexpr int SB_BOTTOM = 7;
inline constexpr int SB_ENDSCROLL = 8;

// Slider notifications, sent with WM_HSCROLL / WM_VSCROLL to a dialog.
inline constexpr int TB_LINEUP = 0;
// These codes have the same values as the SB_ ones, 0 to 8, so the number alone does not tell a
// slider from a scroll bar.
inline constexpr int TB_LINEDOWN = 1;
inline constexpr int TB_PAGEUP = 2;
inline constexpr int TB_PAGEDOWN = 3;
inline constexpr int TB_THUMBPOSITION = 4;
inline constexpr int TB_THUMBTRACK = 5;
inline constexpr int TB_TOP = 6;
inline constexpr int TB_BOTTOM = 7;
inline constexpr int TB_ENDTRACK = 8;

inline constexpr int VK_ESCAPE = 0x1B;
inline constexpr int VK_LEFT = 0x25;
inline constexpr int VK_RIGHT = 0x27;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// Notification codes travel in the high word of WM_COMMAND's wParam. As BN_CLICKED is 0, a bare id
// reads as a click: wParam 1 is IDOK clicked.
inline constexpr int BN_CLICKED = 0;
inline constexpr int EN_CHANGE = 0x0300;

// Separate bits, so both buttons held give 0x0003.
inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;

// Both halves come back unsigned, 0 to 65535: a packed -1 reads as 65535.
constexpr int LOWORD(WPARAM value) { return static_cast<int>(value & 0xFFFF); }
constexpr int HIWORD(WPARAM value) { return static_cast<int>((value >> 16) & 0xFFFF); }
// Without the masks a negative low value would spill ones over the high half.
constexpr WPARAM MAKEWPARAM(int low, int high) {
    return (static_cast<WPARAM>(high & 0xFFFF) << 16) | static_cast<WPARAM>(low & 0xFFFF);
}
// Mouse positions travel as two signed 16-bit halves.
constexpr LPARAM MAKELPARAM(int low, int high) {
    // Packed as unsigned 32 bits before widening, so with a 64-bit LPARAM the upper half stays
    // zero: (-1, -1) gives 0xFFFFFFFF.
    return static_cast<LPARAM>((static_cast<std::uint32_t>(high & 0xFFFF) << 16) |
                               static_cast<std::uint32_t>(low & 0xFFFF));
}
// The int16_t cast restores the sign: a half of 0xFFFB reads as -5, where LOWORD would give 65531.
constexpr int GET_X_LPARAM(LPARAM value) { return static_cast<std::int16_t>(value & 0xFFFF); }
constexpr int GET_Y_LPARAM(LPARAM value) { return static_cast<std::int16_t>((value >> 16) & 0xFFFF); }

}  // namespace platform
