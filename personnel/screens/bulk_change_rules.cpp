/*
 * Helpers of the bulk change screen that touch no widget or database: digit filtering for the new
 * identity number, tick toggling, collecting the ticked fields, and the texts of the refusal and
 * confirmation messages.
 */
#include "personnel/screens/bulk_change_rules.h"

namespace personnel {

QString tcRakamlari(const QString &text)
{
    QString rakamlar;
    // Non-digits are dropped and the loop stops once 11 digits are kept: "123 456-789 01234" gives
    // "12345678901".
    for (QChar c : text) {
        if (c >= u'0' && c <= u'9')
            rakamlar += c;
        if (rakamlar.size() == 11)
            break;
    }
    return rakamlar;
}

QString isaretDegistir(const QString &tick) { return tick == QLatin1String("1") ? QStringLiteral("0") : QStringLiteral("1"); }

QVector<TopluAlan> secilenAlanlar(const std::array<bool, kTopluAlanSayisi> &tikli,
                                  const std::array<int, kTopluAlanSayisi> &secim)
{
    QVector<TopluAlan> alanlar;
    // Example: ticks {true, false, true, ...} with choices {4, 2, -3, ...} give {0, 4} and {2,
    // -1}. Any negative choice becomes -1, and unticked boxes are skipped.
    for (int i = 0; i < kTopluAlanSayisi; ++i)
        if (tikli[size_t(i)])
            alanlar.append({i, secim[size_t(i)] < 0 ? -1 : secim[size_t(i)]});
    return alanlar;
}

QString tcEngelMesaji(const TcEngeli &engel, const QString &yeni)
{
    // Yok, or any value outside the three cases, falls through to an empty string, meaning there
    // is nothing to refuse.
    switch (engel.tur) {
    case TcEngeli::KartVar:
        return engel.ad + u' ' + engel.soyad + QStringLiteral(" isimli personelinize ait TC KİMLİK noyu girdiniz.");
    case TcEngeli::PuantajVar:
        return yeni + QStringLiteral(" TC Kimlik numarası ile kayıtlı puantaj bilgisi bulunduğu için değişiklik yapılamaz.");
    case TcEngeli::Yok:
        break;
    }
    return QString();
}

QString tcSorusu(int row, const QString &adSoyad, const QString &eski, const QString &yeni)
{
    // The row number is printed as given, followed by the person's name and the old and new
    // numbers.
    return QString::number(row) + QStringLiteral(". satırdaki ") + adSoyad + QStringLiteral(" isimli personelin ") + eski
           + QStringLiteral(" olan TC KİMLİK Numarasını ") + yeni + QStringLiteral(" ile değiştirmek istiyor musunuz ?");
}

} // namespace personnel
