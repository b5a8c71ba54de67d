/*
 * Maps the user's answer to the rate question onto a rate choice for recalculating stored months.
 */
#include "payroll/screens/rate_question.h"

#include "platform/ui/messages.h"

namespace payroll {

std::optional<OranSecimi> oranSor(const QVector<OranKarsilastirmasi> &aylar)
{
    namespace ui = platform::ui;
    if (aylar.isEmpty())
        return OranSecimi::Bugunku;
    const int cevap = ui::MsgBox(oranSorusu(aylar), ui::vbYesNoCancel | ui::vbQuestion, QStringLiteral("DİKKAT"));
    if (cevap == ui::vbYes)
        return OranSecimi::Ayin;
    if (cevap == ui::vbNo)
        return OranSecimi::Bugunku;
    // Any answer other than Yes or No gives no choice.
    return std::nullopt;
}

} // namespace payroll
