/*
 * Reads and writes the single Firma row through two column tables that pair each column name with
 * a pointer to a member of Firma, so FirmaOku, FirmaYaz and the alan checks all walk the same
 * lists in the same order. Reading notes every absent column in eksikKolonlar and leaves its
 * member at the default; alan then throws for those members. Text columns are copied through
 * NzText and rate columns become Oran values. SskNoParcalari and SskNoBirlestir split and build
 * the SGK workplace number by the piece lengths in kSskNoParcalari.
 */
#include "core/model/firma.h"

#include <algorithm>

#include "core/base/value_utils.h"
#include "platform/error.h"

namespace core {

namespace {

// A text column's name in the Firma table and the member it fills.
struct MetinKolonu {
    const char *ad;
    QString Firma::*uye;
};
// A rate column: read through Oran::of, written back as its deger().
struct OranKolonu {
    const char *ad;
    Oran Firma::*uye;
};

// The columns in the order they are written.
constexpr MetinKolonu kMetinKolonlari[] = {
    {"isverenTcNo", &Firma::isverenTcNo},
    {"isverenAdSoyad", &Firma::isverenAdSoyad},
    {"isyeriAdi", &Firma::isyeriAdi},
    {"isyeriUnvani", &Firma::isyeriUnvani},
    {"issizlikSigortasi", &Firma::issizlikSigortasi},
    {"vergi", &Firma::vergi},
    {"damgaPulu", &Firma::damgaPulu},
    {"ilAdi", &Firma::ilAdi},
    {"ilceAdi", &Firma::ilceAdi},
    {"bucakKoy", &Firma::bucakKoy},
    {"semtMevki", &Firma::semtMevki},
    {"caddeSokak", &Firma::caddeSokak},
    {"binaNO", &Firma::binaNO},
    {"pstaKodu", &Firma::pstaKodu},
    {"telefon", &Firma::telefon},
    {"fax", &Firma::fax},
    {"ePosta", &Firma::ePosta},
    {"vergiDairesi", &Firma::vergiDairesi},
    {"vergiNosu", &Firma::vergiNosu},
    {"kimlik", &Firma::kimlik},
    {"sskNo", &Firma::sskNo},
    {"BagliSSK", &Firma::BagliSSK},
    {"BolCalNo", &Firma::BolCalNo},
    {"ekGelirler", &Firma::ekGelirler},
    {"ekGiderler", &Firma::ekGiderler},
    {"tehlikeSinifi", &Firma::tehlikeSinifi},
    {"tehlikeDerecesi", &Firma::tehlikeDerecesi},
};
constexpr OranKolonu kOranKolonlari[] = {
    {"isKazaMeslekHastalikSigortasi", &Firma::isKazaMeslekHastalikSigortasi},
    {"analikSigortasi", &Firma::analikSigortasi},
    {"hastalikSigortasi", &Firma::hastalikSigortasi},
    {"analikSigortasi_isci", &Firma::analikSigortasi_isci},
    {"hastalikSigortasi_isci", &Firma::hastalikSigortasi_isci},
    {"yaslilikSigortasi", &Firma::yaslilikSigortasi},
    {"sosyalGuvenlikDestekPrimi", &Firma::sosyalGuvenlikDestekPrimi},
};

// A linear search by member pointer; a member in neither list gives nullptr, which gerekli lets
// through.
template <class Kolon, class Uye>
const char *kolonAdi(const Kolon &kolonlar, Uye uye)
{
    for (const auto &k : kolonlar)
        if (k.uye == uye)
            return k.ad;
    return nullptr;
}

// Throws ErrItemNotFound naming the column when FirmaOku recorded it missing; the name is compared
// ignoring letter case.
void gerekli(const Firma &firma, const char *kolon)
{
    if (kolon && firma.eksikKolonlar.contains(QLatin1String(kolon), Qt::CaseInsensitive))
        throw platform::Error(platform::ErrItemNotFound,
                              QStringLiteral("Item not found in this collection: ") + QLatin1String(kolon));
}

} // namespace

// Returns a reference into this object, so it is valid only as long as this Firma lives.
const QString &Firma::alan(QString Firma::*member) const
{
    gerekli(*this, kolonAdi(kMetinKolonlari, member));
    return this->*member;
}

Oran Firma::alan(Oran Firma::*member) const
{
    gerekli(*this, kolonAdi(kOranKolonlari, member));
    return this->*member;
}

PrimOranlari primOranlari(const Firma &f)
{
    // The seven rates are passed by position, so their order here must follow PrimOranlari's
    // fields: analik and hastalik come before yaslilik, and each employer share comes before its
    // _isci share.
    return {f.isKazaMeslekHastalikSigortasi, f.analikSigortasi, f.analikSigortasi_isci, f.hastalikSigortasi,
            f.hastalikSigortasi_isci,        f.yaslilikSigortasi, f.sosyalGuvenlikDestekPrimi};
}

bool issizlikSigortasiVar(const Firma &firma)
{
    // Only an exact upper-case "H" turns it off; "h", "E" and "" all count as on.
    return firma.alan(&Firma::issizlikSigortasi) != QLatin1String("H");
}

QString issizlikAnahtari(const Firma &firma)
{
    return issizlikSigortasiVar(firma) ? QStringLiteral("E") : QStringLiteral("H");
}

std::optional<Firma> FirmaOku(Database &db)
{
    // ORDER BY rowid makes the first stored row the one read; an empty table gives nullopt.
    Recordset rs = db.openSnapshot(QStringLiteral("SELECT * FROM Firma ORDER BY rowid"));
    if (rs.eof())
        return std::nullopt;
    Firma firma;
    // firmaID is read only when present and is never added to eksikKolonlar, so without the column
    // it stays 0.
    if (rs.hasField(QStringLiteral("firmaID")))
        firma.firmaID = int(NumOrZeroValue(rs.value(QStringLiteral("firmaID"))));
    for (const MetinKolonu &k : kMetinKolonlari) {
        const QString kolon = QLatin1String(k.ad);
        if (rs.hasField(kolon))
            firma.*k.uye = NzText(rs.value(kolon));
        else
            firma.eksikKolonlar << kolon;
    }
    for (const OranKolonu &k : kOranKolonlari) {
        const QString kolon = QLatin1String(k.ad);
        if (rs.hasField(kolon))
            firma.*k.uye = Oran::of(NumOrZeroValue(rs.value(kolon)));
        else
            firma.eksikKolonlar << kolon;
    }
    return firma;
}

void FirmaYaz(Database &db, const Firma &firma)
{
    // Edits the first row, or adds one when the table is empty; eksikKolonlar is not consulted,
    // and firmaID is never set.
    Recordset rs = db.openDynaset(QStringLiteral("Firma"));
    if (rs.eof())
        rs.addNew();
    else
        rs.edit();
    for (const MetinKolonu &k : kMetinKolonlari)
        rs.setValue(QLatin1String(k.ad), firma.*k.uye);
    for (const OranKolonu &k : kOranKolonlari)
        rs.setValue(QLatin1String(k.ad), (firma.*k.uye).deger());
    rs.update();
}

QStringList SskNoParcalari(const QString &sskNo)
{
    QStringList parts;
    int from = 0;
    // The lengths add up to 24, so characters past the 24th are dropped; QString::mid past the end
    // gives empty pieces, so the list always has seven entries.
    for (const int length : kSskNoParcalari) {
        parts << sskNo.mid(from, length);
        from += length;
    }
    return parts;
}

// Two passes: the first returns an empty, accepted number when every piece is blank; the second
// checks the pieces in order and stops at the first bad one. parcalar.value(i) gives empty text
// for a missing entry, so a list of three pieces is refused as BosParca at index 3.
SskNoGirisi SskNoBirlestir(const QStringList &parcalar)
{
    SskNoGirisi sonuc;
    bool hepsiBos = true;
    for (int i = 0; i < int(kSskNoParcalari.size()); ++i)
        hepsiBos = hepsiBos && parcalar.value(i).trimmed().isEmpty();
    if (hepsiBos)
        return sonuc;
    for (int i = 0; i < int(kSskNoParcalari.size()); ++i) {
        const QString parca = parcalar.value(i).trimmed();
        // Only ASCII 0–9 count; all_of is true for an empty piece, so emptiness is tested first.
        const bool rakam = std::all_of(parca.cbegin(), parca.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        const bool uzun = parca.size() > kSskNoParcalari[size_t(i)];
        if (parca.isEmpty() || !rakam || uzun) {
            // Priority is empty, then non-digit, then too long: "12a" in a two-place piece is
            // RakamDisi, not Uzun.
            sonuc.sorun = parca.isEmpty() ? SskNoGirisi::BosParca
                          : !rakam        ? SskNoGirisi::RakamDisi
                                          : SskNoGirisi::Uzun;
            sonuc.parca = i;
            sonuc.sskNo.clear();
            return sonuc;
        }
        // Zero-padded to full width: "34" in the second piece, which has five places, becomes
        // "00034".
        sonuc.sskNo += parca.rightJustified(kSskNoParcalari[size_t(i)], u'0');
    }
    return sonuc;
}

} // namespace core
