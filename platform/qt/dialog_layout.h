#pragma once

#include <QRect>
#include <QSize>
#include <cstddef>
#include <vector>

#include "platform/dialog.h"

// Where the controls of a dialog template go on this desktop, and in which
// order the keyboard visits them. Templates were drawn for a smaller font
// with smaller radio marks; here every text must fit, every label must sit
// level with the field it names, and Tab must read the dialog like a page.
namespace platform::qt {

// Pixels per dialog unit, across and down.
struct UnitScale {
    double across = 0;
    double down = 0;
};

// The font's base units as pixels per dialog unit (four units to an average
// letter, eight to a line), grown until every control fits the size it needs
// for its template text: `needed[i]` is control i's, 0 across or down where
// it needs nothing. Statics of two lines or more wrap and need no width.
UnitScale ScaleToFit(const DialogTemplate& dialog, QSize baseUnits, const std::vector<QSize>& needed);

QRect ToPixels(const Rect& bounds, UnitScale scale);

// For each control, the index of the field (edit, slider or scroll bar) it
// labels: a one-line static beside the field on the same row, the nearest
// one when there are two; -1 for every other control.
std::vector<int> LabelledFields(const DialogTemplate& dialog);

// Moves the labels of each field so that, stacked in their template order,
// they are centred on the field's middle. `places` are in pixels, one per
// control; a label keeps its left edge and width and gets `lineHeight`.
void CentreLabelsOnFields(const DialogTemplate& dialog, int lineHeight, std::vector<QRect>& places);

// The radio groups, each as control indices in template order: a group
// runs from a radio button to the next control that starts a group.
std::vector<std::vector<std::size_t>> RadioGroups(const DialogTemplate& dialog);

// The order of `indices` as a person reads the dialog: rows from the top
// (a control joins a row when its middle lies within the height of the
// row's first control), each row from the left.
std::vector<std::size_t> ReadingOrder(const DialogTemplate& dialog, std::vector<std::size_t> indices);

}  // namespace platform::qt
