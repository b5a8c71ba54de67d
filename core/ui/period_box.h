#pragma once
// The period box of the month screens: the year and month boxes between
// their arrows, the period title below them.
#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace core {

struct DonemKutusuOlculeri {
    int satir = 22;   // height of a row
    int ok = 22;      // width of an arrow
    int yil = 48;     // width of the year box
    int ay = 30;      // width of the month box
    int baslikPunto = 0; // title font size; 0 keeps the box's own
    int kenar = 4;    // inner margin left and right
};

// Fills `box` with ZamanSec_0..3, TXTzaman_0..1 (read-only, centred) and the
// bold title lblGoster_4; the controls are handed back through the arrays.
// The boxes take the keyboard: Up and Down (or + and -) step the year in the
// year box and the month in the month box, Page Up and Page Down the year;
// a year typed (four digits) or a month typed (Enter after a lone "1") is
// reached through the arrows, so the screen refreshes as for clicks. Tab
// takes a typed value as Enter does; a click anywhere else in the window
// takes the keyboard from the boxes.
void DonemKutusuKur(QGroupBox *box, std::array<QPushButton *, 4> &ZamanSec, std::array<QLineEdit *, 2> &TXTzaman,
                    QLabel *&baslik, const DonemKutusuOlculeri &olculer);

} // namespace core
