#pragma once
// The firm's SGK premium rates in percent, as a month is priced at them.
#include "core/base/rate.h"

namespace core {

struct PrimOranlari {
    Oran kisaVade;           // short-term branches, the employer's (isKazaMeslekHastalikSigortasi)
    Oran malulYasliOlum;     // disability, old age and death, the employer's (analikSigortasi)
    Oran malulYasliOlumIsci; // the same, the worker's (analikSigortasi_isci)
    Oran genelSaglik;        // general health, the employer's (hastalikSigortasi)
    Oran genelSaglikIsci;    // the same, the worker's (hastalikSigortasi_isci)
    Oran emekliKisaVade;     // short-term branches of a pensioner (yaslilikSigortasi)
    Oran destekPrimi;        // the support premium, the employer's (sosyalGuvenlikDestekPrimi)

    constexpr bool operator==(const PrimOranlari &) const = default;
};

} // namespace core
