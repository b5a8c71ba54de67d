/*
 * Moves a KartDegerleri between the PersonelBilgi and PersonelNufus tables, walking the column
 * tables of card_record in their order. Each column's KolonTuru picks its conversion in one of
 * four switch helpers, and the digit after "_" in its control name picks the array slot. kartOku
 * fills the card from the first card row of a number and the civil-registry row of a given id.
 * kartKaydet writes the card row first, reads back its Per_ID, then writes the civil-registry row
 * keyed by that id, all in one transaction. The file also builds the card screen's list, finds
 * over-long texts and checks identity numbers.
 */
#include "personnel/model/card_io.h"

#include "core/base/text_utils.h"
#include "core/base/value_utils.h"
#include "personnel/model/card_record.h"
#include "platform/text.h"

namespace personnel {

namespace {

using K = KolonTuru;

// The member index of a control array name such as "txt_5".
int dizin(const KartKolonu &k) { return QString::fromLatin1(k.kontrol).section(u'_', 1).toInt(); }

// Column names are Latin-1 literals from the column tables.
QString kolonAdi(const KartKolonu &k) { return QString::fromLatin1(k.kolon); }

// Fills the card field of one PersonelBilgi column. Per_ID and the kinds that live only in
// PersonelNufus are skipped. For example, a Metin column with control "txt_9" lands in
// kart.txt[9].
void bilgiYukle(const core::Recordset &rs, const KartKolonu &k, KartDegerleri &kart)
{
    const QVariant v = rs.value(kolonAdi(k));
    switch (k.tur) {
    case K::Kimlik:
        break;
    case K::Metin:
        kart.txt[size_t(dizin(k))] = metinYukle(v);
        break;
    case K::Cocuk:
        kart.txt[size_t(dizin(k))] = cocukYukle(v);
        break;
    case K::AyrilisNedeni:
        // The exit reason's control has no "_N" suffix, so it has its own field instead of a txt
        // slot.
        kart.ayrilisKodu = metinYukle(v);
        break;
    case K::Kod: {
        // For xpCombo_3, liste is 3. The SGK status list is read through core::sgkStatusu with no
        // range check. Every other list is range-checked by kodYukle against its size, which
        // includes the empty item: Per_Tahsil has 7 items, so a stored "7" throws.
        const int liste = dizin(k);
        kart.kod[size_t(liste)] =
            liste == kSskStatuListesi ? sskStatuSirasi(v) : kodYukle(v, int(kodListesi(liste).size()));
        break;
    }
    case K::HesaplamaTipi:
        kart.net = netMi(v);
        break;
    case K::SskKes:
        kart.sskKes = tutarYukle(v);
        break;
    case K::Ucret:
        kart.ucret = tutarYukle(v);
        break;
    case K::Tarih:
        kart.tarih[size_t(dizin(k))] = tarihYukle(v);
        break;
    case K::Il:
    case K::Cinsiyet:
        break;
    }
}

// Fills the card field of one PersonelNufus column. The birth date's control is pTarih_5, so it
// shares kart.tarih with the card row's dates at slot 5.
void nufusYukle(const core::Recordset &rs, const KartKolonu &k, KartDegerleri &kart)
{
    const QVariant v = rs.value(kolonAdi(k));
    switch (k.tur) {
    case K::Tarih:
        kart.tarih[size_t(dizin(k))] = tarihYukle(v);
        break;
    case K::Metin:
        kart.nufus[size_t(dizin(k))] = metinYukle(v);
        break;
    case K::Il:
        (dizin(k) == 0 ? kart.il : kart.ilce) = core::NzText(v);
        break;
    case K::Cinsiyet:
        // Any stored value other than "K" gives 0, so a read civil-registry row never leaves
        // cinsiyet at -1.
        kart.cinsiyet = kadinMi(v) ? 1 : 0;
        break;
    default:
        break;
    }
}

// Mirror of bilgiYukle for writing. Per_ID and the civil-registry kinds are never written here.
void bilgiYaz(core::Recordset &rs, const KartKolonu &k, const KartDegerleri &kart)
{
    const QString kolon = kolonAdi(k);
    switch (k.tur) {
    case K::Kimlik:
        break;
    case K::Metin:
        rs.setValue(kolon, metinKaydet(kart.txt[size_t(dizin(k))]));
        break;
    case K::Cocuk:
        // cocukKaydet throws on a text that is not a child count. That aborts the save part-way,
        // before kartKaydet commits.
        rs.setValue(kolon, cocukKaydet(kart.txt[size_t(dizin(k))]));
        break;
    case K::AyrilisNedeni:
        rs.setValue(kolon, metinKaydet(kart.ayrilisKodu));
        break;
    case K::Kod:
        rs.setValue(kolon, kodKaydet(kart.kod[size_t(dizin(k))]));
        break;
    case K::HesaplamaTipi:
        rs.setValue(kolon, hesaplamaTipiKaydet(kart.net));
        break;
    case K::SskKes:
        rs.setValue(kolon, sskKesKaydet(kart.sskKes));
        break;
    case K::Ucret:
        // nullopt (a box at 0 or below) writes nothing, so an edited row keeps its stored wage.
        if (const std::optional<double> ucret = ucretKaydet(kart.ucret))
            rs.setValue(kolon, *ucret);
        break;
    case K::Tarih:
        rs.setValue(kolon, tarihKaydet(kart.tarih[size_t(dizin(k))]));
        break;
    case K::Il:
    case K::Cinsiyet:
        break;
    }
}

// Mirror of nufusYukle for writing; N_ID is left to kartKaydet.
void nufusYaz(core::Recordset &rs, const KartKolonu &k, const KartDegerleri &kart)
{
    const QString kolon = kolonAdi(k);
    switch (k.tur) {
    case K::Tarih:
        rs.setValue(kolon, tarihKaydet(kart.tarih[size_t(dizin(k))]));
        break;
    case K::Metin:
        rs.setValue(kolon, metinKaydet(kart.nufus[size_t(dizin(k))]));
        break;
    case K::Il:
        rs.setValue(kolon, metinKaydet(dizin(k) == 0 ? kart.il : kart.ilce));
        break;
    case K::Cinsiyet:
        // Only 1 is saved as "K"; both 0 and -1 are saved as "E".
        rs.setValue(kolon, cinsiyetKaydet(kart.cinsiyet == 1));
        break;
    default:
        break;
    }
}

} // namespace

// The card row is chosen by identity number and the civil-registry row by the caller's perId,
// which is not the Per_ID of the row just read.
bool kartOku(core::Database &db, const QString &tcno, qint32 perId, KartDegerleri &kart)
{
    bool bulundu = false;
    {
        // With duplicate numbers, the lowest Per_ID wins. The block ends this recordset's life
        // before the second one is opened.
        core::Recordset rs = db.openSnapshot(
            QStringLiteral("SELECT * FROM PersonelBilgi WHERE Per_Tcno = ? ORDER BY Per_ID LIMIT 1"), {tcno});
        if (!rs.eof()) {
            bulundu = true;
            for (const KartKolonu &k : personelBilgiKolonlari())
                bilgiYukle(rs, k, kart);
        }
    }
    core::Recordset nufus =
        db.openSnapshot(QStringLiteral("SELECT * FROM PersonelNufus WHERE N_ID = ? ORDER BY rowid LIMIT 1"), {perId});
    if (!nufus.eof()) {
        // nufusVar is only ever set here. When no row is found, it keeps whatever value kart
        // already had.
        kart.nufusVar = true;
        for (const KartKolonu &k : personelNufusKolonlari())
            nufusYukle(nufus, k, kart);
    }
    return bulundu;
}

// A length of 0 means the column has no limit and is never reported. Length is counted with
// platform::text::characterCount. For example, a child count "1000" against Per_Cocuk's 3 is
// listed as "txt_9".
QVector<SigmayanMetin> kutuyaSigmayanlar(const KartDegerleri &kart)
{
    QVector<SigmayanMetin> sonuc;
    auto bak = [&](const KartKolonu &k, const QString &metin) {
        if (k.uzunluk > 0 && platform::text::characterCount(metin) > k.uzunluk)
            sonuc.append({QString::fromLatin1(k.kontrol), metin});
    };
    for (const KartKolonu &k : personelBilgiKolonlari())
        if (k.tur == K::Metin || k.tur == K::Cocuk)
            bak(k, kart.txt[size_t(dizin(k))]);
    for (const KartKolonu &k : personelNufusKolonlari())
        if (k.tur == K::Metin)
            bak(k, kart.nufus[size_t(dizin(k))]);
    return sonuc;
}

KayitSonucu kartKaydet(core::Database &db, const KartDegerleri &kart)
{
    KayitSonucu sonuc;
    platform::db::Transaction islem(db);
    // txt[0] is the Per_Tcno box.
    const QString tcno = kart.txt[0];
    core::Recordset bilgi = db.openDynaset(QStringLiteral("PersonelBilgi"), QStringLiteral("Per_Tcno = ?"), {tcno});
    if (bilgi.eof()) {
        bilgi.addNew();
    } else {
        const QString ad = core::NzText(bilgi.value(QStringLiteral("Per_Ad")));
        const QString soyad = core::NzText(bilgi.value(QStringLiteral("Per_Soyad")));
        // Names are compared in Turkish upper case, so stored "ayşe"/"yılmaz" matches typed
        // "AYŞE"/"YILMAZ". On a mismatch the function returns before any write and without
        // committing.
        if (core::TrUpper(kart.txt[3]) != core::TrUpper(soyad) || core::TrUpper(kart.txt[2]) != core::TrUpper(ad)) {
            sonuc.baskaIsim = true;
            // For example, "AYŞE YILMAZ" for the stored first name and surname.
            sonuc.kayitliIsim = core::TrUpper(ad + u' ' + soyad);
            return sonuc;
        }
        bilgi.edit();
    }
    for (const KartKolonu &k : personelBilgiKolonlari())
        bilgiYaz(bilgi, k, kart);
    // update must come before reading Per_ID, so that an added row carries the id the database
    // gave it.
    bilgi.update();
    sonuc.perId = qint32(bilgi.value(QStringLiteral("Per_ID")).toLongLong());

    core::Recordset nufus =
        db.openDynaset(QStringLiteral("PersonelNufus"), QStringLiteral("N_ID = ?"), {sonuc.perId});
    if (nufus.eof()) {
        nufus.addNew();
        // N_ID is set only on a new row; it is the link to the card that kartOku follows.
        nufus.setValue(QStringLiteral("N_ID"), sonuc.perId);
    } else {
        nufus.edit();
    }
    for (const KartKolonu &k : personelNufusKolonlari())
        nufusYaz(nufus, k, kart);
    nufus.update();
    // Commits only after both rows are updated. Any earlier throw or return leaves the transaction
    // uncommitted.
    islem.commit();
    return sonuc;
}

// Only length and ASCII digits are checked, no check digit. For example, "1234567890a" fails and
// "00000000000" passes.
bool tcGecerli(const QString &tcno)
{
    if (tcno.size() != 11)
        return false;
    for (const QChar c : tcno)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

QVector<ListeSatiri> listeSatirlari(core::Database &db, const ListeSecimi &secim)
{
    QVector<ListeSatiri> liste;
    listeSatirlari(db, secim, liste);
    return liste;
}

void listeSatirlari(core::Database &db, const ListeSecimi &secim, QVector<ListeSatiri> &liste)
{
    // Only the four columns the list shows: the dates of the full reader are
    // parsed for every row.
    QVariantList params;
    // listeSorgusu builds the query text from the selection and fills params with the values it
    // binds.
    const QString sql = listeSorgusu(secim, QStringLiteral("Per_Ad, Per_Soyad, Per_ID, Per_Tcno"), params);
    // Each row goes straight into the list, with no recordset between; a
    // stored text is read as a text, as NzText would give it.
    const auto metin = [](const platform::db::Row &row, int column) {
        if (std::optional<QString> stored = row.storedText(column))
            return core::TrimBlanks(*std::move(stored));
        return core::NzText(row.value(column));
    };
    liste.clear();
    db.forEachRow(sql, params, [&](const platform::db::Row &row) {
        // Cells are read by position, in the order of the column list passed to listeSorgusu
        // above.
        liste.append({metin(row, 0), metin(row, 1), qint32(row.value(2).toLongLong()), metin(row, 3)});
    });
}

QVector<ListeSatiri> kartListesi(core::Database &db, const QString &harf, bool soyadinaGore)
{
    QVector<ListeSatiri> liste;
    kartListesi(db, harf, soyadinaGore, liste);
    return liste;
}

void kartListesi(core::Database &db, const QString &harf, bool soyadinaGore, QVector<ListeSatiri> &liste)
{
    ListeSecimi secim;
    secim.harf = harf;
    secim.soyadinaGore = soyadinaGore;
    // bolumOnce orders the list by department before the names.
    secim.bolumOnce = true;
    listeSatirlari(db, secim, liste);
}

} // namespace personnel
