#pragma once
// The documents screen's "Tovra Entegrasyonu": the month's payroll costs of
// the persons it lists, sent to the bookkeeping program's ledger.
namespace sgk_documents {
struct BelgeEkrani;
}

namespace transfer {

// The month, its title and the listed persons as the documents screen shows
// them; the switches are set from Kurum.ini, the percent bar shows the run.
void Tovra_Aktar(const sgk_documents::BelgeEkrani &belgeler);

} // namespace transfer
