#pragma once
// The rules of the bulk change screen that need no widget.
#include "personnel/model/bulk_changes.h"

#include <QString>
#include <QVector>
#include <array>

namespace personnel {

// What the new-number box keeps of a typed or pasted text: its digits, at
// most 11.
QString tcRakamlari(const QString &text);

// A tick after a double click: "1" becomes "0", anything else "1".
QString isaretDegistir(const QString &tick);

// The fields to write: each ticked box with the position chosen in its list
// (-1 when none is chosen), in the order of the boxes.
QVector<TopluAlan> secilenAlanlar(const std::array<bool, kTopluAlanSayisi> &tikli,
                                  const std::array<int, kTopluAlanSayisi> &secim);

// The refusal of a new number (title "DİKKAT").
QString tcEngelMesaji(const TcEngeli &engel, const QString &yeni);

// The question before a number change of list row `row`.
QString tcSorusu(int row, const QString &adSoyad, const QString &eski, const QString &yeni);

} // namespace personnel
