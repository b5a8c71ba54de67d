#pragma once
// How the boxes of the firm screen map onto the columns of the one Firma row.
#include <QString>
#include <QStringList>
#include <array>
#include <initializer_list>

namespace parameters {

struct KutuKolonu {
    int kutu;           // the member of the screen's box array
    const char *kolon;  // the column of Firma
};

// The boxes that hold one column each, in the order they are written.
inline constexpr std::array<KutuKolonu, 20> kFirmaMetinKolonlari = {{
    {0, "isverenTcNo"}, {1, "isverenAdSoyad"}, {2, "isyeriAdi"},  {3, "isyeriUnvani"},  {4, "ilAdi"},
    {5, "ilceAdi"},     {6, "bucakKoy"},       {7, "semtMevki"},  {8, "caddeSokak"},    {9, "binaNO"},
    {10, "pstaKodu"},   {11, "telefon"},       {12, "fax"},       {13, "ePosta"},       {14, "vergiDairesi"},
    {15, "vergiNosu"},  {16, "kimlik"},        {24, "BagliSSK"},  {25, "BolCalNo"},     {36, "tehlikeSinifi"},
}};

// The three switches, each as the pair of options EVET, HAYIR.
inline constexpr std::array<const char *, 3> kFirmaAnahtarlari = {"issizlikSigortasi", "vergi", "damgaPulu"};

// The rate cells and their columns, in the order they are written.
inline constexpr std::array<KutuKolonu, 7> kFirmaOranKolonlari = {{
    {0, "isKazaMeslekHastalikSigortasi"},
    {1, "analikSigortasi"},
    {2, "hastalikSigortasi"},
    {6, "analikSigortasi_isci"},
    {7, "hastalikSigortasi_isci"},
    {4, "yaslilikSigortasi"},
    {5, "sosyalGuvenlikDestekPrimi"},
}};

// The hazard degrees of the options ÜST, ALT, NORMAL.
inline constexpr std::array<const char *, 3> kTehlikeDereceleri = {"U", "A", "N"};

// The SGK workplace number is typed in parts of these lengths, into the
// boxes from kSskNoIlkKutu on; the extra income and deduction codes are five
// codes of two characters each.
inline constexpr std::array<int, 7> kSskNoParcalari = {1, 5, 2, 9, 3, 2, 2};
inline constexpr int kSskNoIlkKutu = 17;
inline constexpr int kEkGelirIlkKutu = 26;
inline constexpr int kEkGiderIlkKutu = 31;
inline constexpr int kEkKodSayisi = 5;

// Cuts a text at fixed positions: parts of the given lengths, short or empty
// where the text runs out; what lies past the last part is dropped.
template <size_t N>
QStringList parcala(const QString &text, const std::array<int, N> &lengths)
{
    QStringList parts;
    int at = 0;
    for (int n : lengths) {
        parts << text.mid(at, n);
        at += n;
    }
    return parts;
}

} // namespace parameters
