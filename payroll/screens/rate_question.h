#pragma once
// The question before stored months are calculated again whose kept rates
// differ from today's, as every screen that stores them asks it.
#include "payroll/model/rate_choice.h"

#include <QVector>
#include <optional>

namespace payroll {

// Asks it (Yes/No/Cancel, title "DİKKAT"): "Evet" the months' own rates,
// "Hayır" today's, none for "İptal". Nothing is asked for no month.
std::optional<OranSecimi> oranSor(const QVector<OranKarsilastirmasi> &aylar);

} // namespace payroll
