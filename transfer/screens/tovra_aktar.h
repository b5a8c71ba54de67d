#pragma once
// The documents screen's "Tovra Entegrasyonu": the month's payroll costs of
// the persons it lists, sent to the bookkeeping program's ledger.
class QWidget;

namespace transfer {

// Reads the documents screen's controls by name: TXTzaman_0 and TXTzaman_1
// (year and month), lblGoster_4 (period title), sprPersonel (identity
// numbers in column 4), the switches chkBU, chkSI, chkII and the percent
// bar PicBAR.
void Tovra_Aktar(QWidget *belgeler);

} // namespace transfer
