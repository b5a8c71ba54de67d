#pragma once
// How the boxes of the firm screen map onto the members of the Firma record.
#include "core/model/firma.h"

#include <QString>
#include <QStringList>
#include <array>

namespace parameters {

using core::Firma;

struct KutuMetni {
    int kutu;               // the member of the screen's box array
    QString Firma::*alan;
};
struct KutuOrani {
    int kutu;               // the member of the screen's rate cell array
    core::Oran Firma::*alan;
};

// The boxes that hold one column each, in the order they are filled.
inline constexpr std::array<KutuMetni, 20> kFirmaMetinKolonlari = {{
    {0, &Firma::isverenTcNo},   {1, &Firma::isverenAdSoyad}, {2, &Firma::isyeriAdi},    {3, &Firma::isyeriUnvani},
    {4, &Firma::ilAdi},         {5, &Firma::ilceAdi},        {6, &Firma::bucakKoy},     {7, &Firma::semtMevki},
    {8, &Firma::caddeSokak},    {9, &Firma::binaNO},         {10, &Firma::pstaKodu},    {11, &Firma::telefon},
    {12, &Firma::fax},          {13, &Firma::ePosta},        {14, &Firma::vergiDairesi}, {15, &Firma::vergiNosu},
    {16, &Firma::kimlik},       {24, &Firma::BagliSSK},      {25, &Firma::BolCalNo},    {36, &Firma::tehlikeSinifi},
}};

// The three switches, each as the pair of options EVET, HAYIR.
inline constexpr std::array<QString Firma::*, 3> kFirmaAnahtarlari = {&Firma::issizlikSigortasi, &Firma::vergi,
                                                                      &Firma::damgaPulu};

// The rate cells and their columns, in the order they are filled.
inline constexpr std::array<KutuOrani, 7> kFirmaOranKolonlari = {{
    {0, &Firma::isKazaMeslekHastalikSigortasi},
    {1, &Firma::analikSigortasi},
    {2, &Firma::hastalikSigortasi},
    {6, &Firma::analikSigortasi_isci},
    {7, &Firma::hastalikSigortasi_isci},
    {4, &Firma::yaslilikSigortasi},
    {5, &Firma::sosyalGuvenlikDestekPrimi},
}};

// The hazard degrees of the options ÜST, ALT, NORMAL.
inline constexpr std::array<const char *, 3> kTehlikeDereceleri = {"U", "A", "N"};

// The SGK workplace number is typed in parts (core::kSskNoParcalari) into
// the boxes from kSskNoIlkKutu on; the extra income and deduction codes are
// five codes of two characters each.
inline constexpr int kSskNoIlkKutu = 17;
inline constexpr int kEkGelirIlkKutu = 26;
inline constexpr int kEkGiderIlkKutu = 31;
inline constexpr int kEkKodSayisi = 5;

// The five codes of a code column: short or empty where the text runs out.
inline QStringList ekKodlari(const QString &text)
{
    QStringList codes;
    for (int i = 0; i < kEkKodSayisi; ++i)
        codes << text.mid(2 * i, 2);
    return codes;
}

} // namespace parameters
