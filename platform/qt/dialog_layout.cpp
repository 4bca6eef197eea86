/*
 * Computes dialog geometry and keyboard order from template data alone, without touching a widget.
 * The scale is settled first, since pixel places derive from it, and labels are then moved level
 * with their fields in those places. Radio grouping and reading order work on control indices,
 * which stay positions in the template's control list throughout.
 */
#include "platform/qt/dialog_layout.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace platform::qt {

namespace {

// Template heights at or above two lines of text hold a wrapped paragraph.
constexpr int kTwoLines = 16;

// A height of 15 units is still one line and 16 is a paragraph; the answer decides both whether
// the text needs width and whether the static can be a label.
bool IsOneLineStatic(const ControlTemplate& control) {
    return control.kind == ControlKind::Static && control.bounds.Height() < kTwoLines;
}

bool IsField(const ControlTemplate& control) {
    return control.kind == ControlKind::Edit || control.kind == ControlKind::Slider ||
           control.kind == ControlKind::ScrollBar;
}

// Bounds that merely touch do not share a row: one ending at 20 and another starting at 20 give
// false.
bool SharesARow(const Rect& a, const Rect& b) {
    return a.top < b.bottom && b.top < a.bottom;
}

// Dialog units between two controls side by side; negative when they overlap across.
int GapAcross(const Rect& a, const Rect& b) {
    // A label from 10 to 40 beside a field from 50 to 90 gives 50 - 40 = 10; the order of the
    // arguments does not matter.
    return std::max(a.left, b.left) - std::min(a.right, b.right);
}

int Middle(const Rect& bounds) {
    return (bounds.top + bounds.bottom) / 2;
}

}  // namespace

UnitScale ScaleToFit(const DialogTemplate& dialog, QSize baseUnits, const std::vector<QSize>& needed) {
    // The neediest control sets the scale for the whole dialog, which keeps the proportions of the
    // template. With base units 8 by 16 both factors start at 2; a button 50 units wide that needs
    // 120 pixels raises the one across to 2.4.
    UnitScale scale{baseUnits.width() / 4.0, baseUnits.height() / 8.0};
    for (std::size_t i = 0; i < dialog.controls.size() && i < needed.size(); ++i) {
        const ControlTemplate& control = dialog.controls[i];
        const Rect& bounds = control.bounds;
        // The divisions below need a width and a height other than zero.
        if (bounds.Empty()) continue;
        const bool wraps = control.kind == ControlKind::Static && !IsOneLineStatic(control);
        if (!wraps && needed[i].width() > 0)
            scale.across = std::max(scale.across, needed[i].width() / double(bounds.Width()));
        if (needed[i].height() > 0)
            scale.down = std::max(scale.down, needed[i].height() / double(bounds.Height()));
    }
    return scale;
}

// Edges are rounded rather than sizes, so controls that share an edge in the template still share
// it in pixels. At 1.5 pixels per unit, edges 5 and 10 become 8 and 15, a width of 7.
QRect ToPixels(const Rect& bounds, UnitScale scale) {
    const auto across = [&](int units) { return static_cast<int>(std::lround(units * scale.across)); };
    const auto down = [&](int units) { return static_cast<int>(std::lround(units * scale.down)); };
    const int left = across(bounds.left);
    const int top = down(bounds.top);
    return {left, top, across(bounds.right) - left, down(bounds.bottom) - top};
}

std::vector<int> LabelledFields(const DialogTemplate& dialog) {
    const auto& controls = dialog.controls;
    std::vector<int> fields(controls.size(), -1);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (!IsOneLineStatic(controls[i])) continue;
        int nearestGap = 0;
        for (std::size_t j = 0; j < controls.size(); ++j) {
            const Rect& label = controls[i].bounds;
            const Rect& field = controls[j].bounds;
            if (!IsField(controls[j]) || !SharesARow(label, field)) continue;
            const int gap = GapAcross(label, field);
            if (gap < 0) continue;
            // The gap so far has a meaning only once a field is found, hence the first test. At
            // equal gaps the earlier field in the template stays.
            if (fields[i] < 0 || gap < nearestGap) {
                fields[i] = static_cast<int>(j);
                nearestGap = gap;
            }
        }
    }
    return fields;
}

void CentreLabelsOnFields(const DialogTemplate& dialog, int lineHeight, std::vector<QRect>& places) {
    const std::vector<int> fields = LabelledFields(dialog);
    std::map<int, std::vector<std::size_t>> labels;  // field -> its labels in template order
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i] >= 0) labels[fields[i]].push_back(i);
    }
    for (auto& [field, stack] : labels) {
        // Labels stack from the top down by their template position; those with the same top keep
        // their template order.
        std::stable_sort(stack.begin(), stack.end(), [&](std::size_t a, std::size_t b) {
            return dialog.controls[a].bounds.top < dialog.controls[b].bounds.top;
        });
        // The reference stays valid while labels are written below, because a label is a static
        // and so is never itself a field.
        const QRect& target = places[static_cast<std::size_t>(field)];
        const int height = lineHeight * static_cast<int>(stack.size());
        // Two labels of 16 pixels on a field at 100 with height 20 start at 100 + (20 - 32) / 2 =
        // 94, so the second stands at 110. A stack taller than its field sticks out above and
        // below.
        int top = target.top() + (target.height() - height) / 2;
        for (const std::size_t label : stack) {
            places[label] = QRect(places[label].left(), top, places[label].width(), lineHeight);
            top += lineHeight;
        }
    }
}

std::vector<std::vector<std::size_t>> RadioGroups(const DialogTemplate& dialog) {
    std::vector<std::vector<std::size_t>> groups;
    bool open = false;
    for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
        const ControlTemplate& control = dialog.controls[i];
        // The group mark counts on a control of any kind, and is read before the kind is checked.
        // Controls without the mark, such as a static between two radio buttons, leave the group
        // open.
        if (control.group) open = false;
        if (control.kind != ControlKind::RadioButton) continue;
        // A group is added only when a button is there to join it, so no group in the result is
        // empty.
        if (!open) groups.emplace_back();
        groups.back().push_back(i);
        open = true;
    }
    return groups;
}

std::vector<std::size_t> ReadingOrder(const DialogTemplate& dialog, std::vector<std::size_t> indices) {
    const auto bounds = [&](std::size_t i) -> const Rect& { return dialog.controls[i].bounds; };
    std::stable_sort(indices.begin(), indices.end(),
                     [&](std::size_t a, std::size_t b) { return bounds(a).top < bounds(b).top; });
    std::vector<std::size_t> order;
    auto rowStart = indices.begin();
    while (rowStart != indices.end()) {
        const Rect& first = bounds(*rowStart);
        // With a first control from 10 to 24, one from 12 to 20 has its middle at 16 and joins the
        // row, while one from 20 to 34 has 27 and begins the next. Sorting by top beforehand lets
        // a row be one unbroken run.
        const auto rowEnd = std::find_if(rowStart, indices.end(), [&](std::size_t i) {
            const int middle = Middle(bounds(i));
            return middle < first.top || middle >= first.bottom;
        });
        std::vector<std::size_t> row(rowStart, rowEnd);
        std::stable_sort(row.begin(), row.end(),
                         [&](std::size_t a, std::size_t b) { return bounds(a).left < bounds(b).left; });
        order.insert(order.end(), row.begin(), row.end());
        rowStart = rowEnd;
    }
    return order;
}

}  // namespace platform::qt
