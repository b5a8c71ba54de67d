#pragma once
// What a user cannot see or reach on a shown screen, each fault as a line of
// text that names the control.
#include <QRect>
#include <QStringList>

class QWidget;

namespace walk {

// The faults of a shown top-level window on a display whose area is
// `screen`:
//  - the window, or a visible control, outside the display, outside its
//    window, or cut off by the control that holds it;
//  - a caption cut off (buttons, options, check boxes, labels, frame titles);
//  - a number box too narrow for the largest value it takes, a short text
//    box too narrow for as many digits as it holds;
//  - a list whose column headings are blank or the bare column numbers, or
//    are cut off.
// Controls scrolled inside a list or a scroll area are not looked at.
QStringList layoutFaults(const QWidget *window, const QRect &screen);

} // namespace walk
