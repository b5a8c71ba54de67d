/*
 * Defines the fixed column tables of PersonelBilgi and PersonelNufus, pairing each column with its
 * kind, box length and control name, together with the ten coded lists. It also holds the per-kind
 * conversions that card_io applies in both directions. Codes are stored as positions in a list
 * whose item 0 is empty, dates as ISO text shown as "dd.MM.yyyy", and the SGK status through
 * core::sgkStatusu. It further opens a card by identity number, tolerating blanks around it, and
 * builds the photo path of a number.
 */
#include "personnel/model/card_record.h"

#include "core/base/numbers.h"
#include "core/base/rate.h"
#include "core/base/text_utils.h"
#include "core/base/value_utils.h"
#include "core/model/sgk_statu.h"
#include "core/model/startup_values.h"
#include "platform/error.h"
#include "platform/fs/files.h"

#include <algorithm>
#include <cmath>

namespace personnel {

namespace {

using K = KolonTuru;

// The digit after "_" in each control name is an index into KartDegerleri. The txt_N suffixes must
// stay within 0..21, xpCombo within 0..9 and pTarih within 0..4 here. txt_12 has no column because
// the exit reason is stored as the code of the hidden box.
constexpr std::array<KartKolonu, kPersonelBilgiKolonSayisi> kBilgi = {{
    {"Per_ID", K::Kimlik, 0, ""},
    {"Per_Tcno", K::Metin, 11, "txt_0"},
    {"Per_SGKno", K::Metin, 20, "txt_1"},
    {"Per_Ad", K::Metin, 50, "txt_2"},
    {"Per_Soyad", K::Metin, 50, "txt_3"},
    {"Per_IlkSoyadi", K::Metin, 20, "txt_4"},
    {"Per_Bolum", K::Metin, 2, "txt_5"},
    {"Per_TTF", K::Metin, 10, "txt_6"},
    {"Per_Gorev", K::Metin, 20, "txt_7"},
    {"Per_Adres", K::Metin, 50, "txt_8"},
    {"Per_Cocuk", K::Cocuk, 3, "txt_9"},
    {"Per_CalKarneNo", K::Metin, 10, "txt_10"},
    {"Per_SaglikKarneNo", K::Metin, 10, "txt_11"},
    {"Per_AyrilisNedeni", K::AyrilisNedeni, 0, "txtistenAyrilisnedeni"},
    {"Per_VergiNo", K::Metin, 15, "txt_13"},
    {"Per_Sendika", K::Metin, 20, "txt_14"},
    {"Per_OncekiIsi", K::Metin, 30, "txt_15"},
    {"Per_OncekiIsYeri", K::Metin, 25, "txt_16"},
    {"Per_OncekiIsindenAyrilisNedeni", K::Metin, 20, "txt_17"},
    {"Per_OncekiIsyeriAdresi", K::Metin, 30, "txt_18"},
    {"Per_CepTelefonu", K::Metin, 11, "txt_19"},
    {"Per_EvTelefonu", K::Metin, 11, "txt_20"},
    {"Per_PostaKodu", K::Metin, 7, "txt_21"},
    {"Per_SSKStatu", K::Kod, 0, "xpCombo_0"},
    {"Per_UcretTipi", K::Kod, 0, "xpCombo_1"},
    {"Per_AGI", K::Kod, 0, "xpCombo_2"},
    {"Per_MedeniDurum", K::Kod, 0, "xpCombo_3"},
    {"Per_EsiCalisiyor", K::Kod, 0, "xpCombo_4"},
    {"Per_Tahsil", K::Kod, 0, "xpCombo_5"},
    {"Per_OzelIndirim", K::Kod, 0, "xpCombo_6"},
    {"Per_GocmenStatu", K::Kod, 0, "xpCombo_7"},
    {"Per_SakatlikDerecesi", K::Kod, 0, "xpCombo_8"},
    {"Per_SendikaTipi", K::Kod, 0, "xpCombo_9"},
    {"Per_HesaplamaTipi", K::HesaplamaTipi, 0, "opthspSekli"},
    {"Per_SSKKes", K::SskKes, 0, "mTxt_0"},
    {"Per_Ucret", K::Ucret, 0, "mTxt_1"},
    {"Per_IseIlkGirisTarihi", K::Tarih, 0, "pTarih_0"},
    {"Per_IstenCikisTarihi", K::Tarih, 0, "pTarih_1"},
    {"Per_SonGirisTarihi", K::Tarih, 0, "pTarih_2"},
    {"Per_KarneTarihi", K::Tarih, 0, "pTarih_3"},
    {"Per_OncekiIsindenAyrilisTarihi", K::Tarih, 0, "pTarih_4"},
}};

// The birth date takes tarih slot 5 next to the card's five dates. The Il index selects the
// province (0) or the district (1).
constexpr std::array<KartKolonu, kPersonelNufusKolonSayisi> kNufus = {{
    {"N_ID", K::Kimlik, 0, ""},
    {"N_DogumTarihi", K::Tarih, 0, "pTarih_5"},
    {"N_DogumYeri", K::Metin, 50, "txtNufus_0"},
    {"N_BabaAdi", K::Metin, 20, "txtNufus_1"},
    {"N_AnneAdi", K::Metin, 20, "txtNufus_2"},
    {"N_BucakKoy", K::Metin, 20, "txtNufus_3"},
    {"N_Cilt", K::Metin, 10, "txtNufus_4"},
    {"N_Sayfa", K::Metin, 5, "txtNufus_5"},
    {"N_Hane", K::Metin, 10, "txtNufus_6"},
    {"N_Uyruk", K::Metin, 10, "txtNufus_7"},
    {"N_IL", K::Il, 0, "CmbILILCE_0"},
    {"N_Ilce", K::Il, 0, "CmbILILCE_1"},
    {"N_Cinsiyet", K::Cinsiyet, 0, "opterkek"},
}};

struct KodTanimi {
    const char *kolon;
    std::initializer_list<const char *> ogeler;
};

// Entries follow xpCombo order, so kKodlar[i] is list i and matches the Kod columns of kBilgi.
// Item texts hold Turkish letters and are read as UTF-8.
const std::array<KodTanimi, kKodListesiSayisi> kKodlar = {{
    {"Per_SSKStatu", {"NORMAL", "EMEKLİ"}},
    {"Per_UcretTipi", {"AYLIK", "GÜNLÜK"}},
    {"Per_AGI", {"EVET", "HAYIR"}},
    {"Per_MedeniDurum", {"EVLİ", "BEKAR"}},
    {"Per_EsiCalisiyor", {"EVET", "HAYIR"}},
    {"Per_Tahsil", {"YOK", "İLK", "ORTA", "LİSE", "YÜKSEK OKUL", "ÜNİVERSİTE"}},
    {"Per_OzelIndirim", {"EVET", "HAYIR"}},
    {"Per_GocmenStatu", {"EVET", "HAYIR"}},
    {"Per_SakatlikDerecesi", {"YOK", "1", "2", "3"}},
    {"Per_SendikaTipi", {"SENDİKASIZ", "SENDİKALI", "DAYANIŞMA"}},
}};

// A non-null empty text: Qt SQL binds a null QString as NULL.
QString bosMetin() { return QStringLiteral(""); }

} // namespace

const std::array<KartKolonu, kPersonelBilgiKolonSayisi> &personelBilgiKolonlari() { return kBilgi; }
const std::array<KartKolonu, kPersonelNufusKolonSayisi> &personelNufusKolonlari() { return kNufus; }

QString kodKolonu(int liste)
{
    // An index outside 0..9 gives a null text.
    return liste >= 0 && liste < kKodListesiSayisi ? QString::fromLatin1(kKodlar[size_t(liste)].kolon) : QString();
}

const QStringList &kodListesi(int liste)
{
    // Built once, on the first call. The empty item at position 0 shifts every item up by one: for
    // Per_Tahsil, stored "1" shows "YOK" and "6" shows "ÜNİVERSİTE".
    static const std::array<QStringList, kKodListesiSayisi> listeler = [] {
        std::array<QStringList, kKodListesiSayisi> l;
        for (size_t i = 0; i < l.size(); ++i) {
            l[i] << QString();
            for (const char *oge : kKodlar[i].ogeler)
                l[i] << QString::fromUtf8(oge);
        }
        return l;
    }();
    static const QStringList bos;
    // An out-of-range list index gets an empty list, which has no empty item either.
    return liste >= 0 && liste < kKodListesiSayisi ? listeler[size_t(liste)] : bos;
}

QString metinYukle(const QVariant &stored) { return core::NzText(stored); }

// Only a null text is replaced; a non-null empty or blank text is stored as typed.
QVariant metinKaydet(const QString &typed) { return typed.isNull() ? bosMetin() : typed; }

// Null or a non-number reads as "0".
QString cocukYukle(const QVariant &stored) { return core::CStr(core::NumOrZeroValue(stored)); }

std::optional<int> cocukSayisi(const QString &typed)
{
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return 0;
    // Trimmed first, so " 12 " gives 12. A sign, a decimal point or more than three characters
    // gives nothing: "-1", "1.5" and "1000" all fail.
    if (t.size() > 3 || std::any_of(t.begin(), t.end(), [](QChar c) { return c < u'0' || c > u'9'; }))
        return std::nullopt;
    const int n = t.toInt();
    return n <= kEnFazlaCocuk ? std::optional<int>(n) : std::nullopt;
}

int cocukKaydet(const QString &typed)
{
    const std::optional<int> n = cocukSayisi(typed);
    if (!n)
        throw platform::Error(ErrInvalidPropertyValue,
                              QStringLiteral("Çocuk Sayısı 0 ile %1 arasında bir tam sayı olmalı: \"%2\"").arg(kEnFazlaCocuk).arg(typed.trimmed()));
    return *n;
}

int kodYukle(const QVariant &stored, int ogeSayisi)
{
    const QString text = core::NzText(stored);
    if (!core::isRegionalNumber(text))
        return 0;
    // A stored fraction is rounded to the nearest position. -1 (nothing chosen) is accepted, while
    // -2 throws. Per_SakatlikDerecesi has 5 items, so a stored "5" throws.
    const double sira = std::nearbyint(core::readRegionalOrZero(text));
    if (sira < -1 || sira >= ogeSayisi)
        throw platform::Error(ErrInvalidPropertyValue, QStringLiteral("Invalid property value"));
    return int(sira);
}

// For example, 3 is stored as "3" and -1 as the empty text.
QString kodKaydet(int sira) { return sira < 0 ? bosMetin() : QString::number(sira); }

int sskStatuSirasi(const QVariant &stored) { return int(core::sgkStatusu(stored)); }

QStringList sskStatuOgeleri(int sira)
{
    QStringList ogeler = kodListesi(kSskStatuListesi);
    // The apprentice caption is appended after the list's own items only for the apprentice's
    // position. Its text comes from sskStatuEtiketi of the status's stored text.
    if (sira == core::SgkStatuCirak)
        ogeler << sskStatuEtiketi(core::sgkStatuMetni(core::SgkStatuCirak));
    return ogeler;
}

// Only exactly "N" counts; "n" or " N" load as gross.
bool netMi(const QVariant &stored) { return core::NzText(stored) == QLatin1String("N"); }

QString hesaplamaTipiKaydet(bool net) { return net ? QStringLiteral("N") : QStringLiteral("B"); }

double tutarYukle(const QVariant &stored) { return core::NumOrZeroValue(stored); }

// Non-positive input, and NaN because the comparison fails, gives 0. Otherwise the value is
// brought to two decimals through core::Oran.
double sskKesKaydet(double kutu) { return kutu > 0 ? core::Oran::of(kutu).deger() : 0.0; }

std::optional<double> ucretKaydet(double kutu)
{
    // Written as a negation so that NaN also gives nullopt.
    if (!(kutu > 0))
        return std::nullopt;
    // Going through whole kuruş and back to lira keeps two decimals.
    return core::tl(core::kurus(kutu));
}

QDate tarihOku(const QString &text) { return core::ReadDate(text).value_or(QDate()); }

namespace {

// The date of "yyyy-MM-dd" (the first ten characters) that the program can
// show; invalid for anything else.
QDate isoTarih(const QString &text)
{
    // Needs at least ten characters. Both callers check isoBicimi before calling.
    auto rakam = [&text](int i) { return text[i] >= u'0' && text[i] <= u'9' ? text[i].unicode() - u'0' : -1; };
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (rakam(i) < 0)
            return QDate();
    if (text[4] != u'-' || text[7] != u'-')
        return QDate();
    const int yil = rakam(0) * 1000 + rakam(1) * 100 + rakam(2) * 10 + rakam(3);
    // Only years 1900 to 2045 qualify. Anything else, for example "1899-12-31", is invalid here
    // and left to tarihYukle's slower path.
    if (yil < 1900 || yil > 2045)
        return QDate();
    // An impossible month or day, such as "2020-13-01", gives an invalid QDate.
    return QDate(yil, rakam(5) * 10 + rakam(6), rakam(8) * 10 + rakam(9));
}

// An ISO date alone or before a time of day.
bool isoBicimi(const QString &text)
{
    // Accepts "2020-05-01", "2020-05-01 10:00" and "2020-05-01T10:00", but not "2020-05-01x". Only
    // the first "-" is checked here.
    return text.size() >= 10 && text[4] == u'-' && (text.size() == 10 || text[10] == u' ' || text[10] == u'T');
}

// "yyyy-MM-dd" of a date the program can show, as "dd.MM.yyyy"; null for
// anything else.
QString isoGunAyYil(const QString &text)
{
    if (!isoTarih(text).isValid())
        return QString();
    // "2020-05-01" becomes "01.05.2020", built from the characters without parsing a date.
    const QChar gunAyYil[] = {text[8], text[9], u'.', text[5], text[6], u'.', text[0], text[1], text[2], text[3]};
    return QString(gunAyYil, 10);
}

} // namespace

QString tarihYukle(const QVariant &stored)
{
    QString text = core::NzText(stored);
    if (text.isEmpty())
        return QString();
    // ISO text, possibly with a time of day after it. Read through a const
    // view: the text is shared with the stored value.
    const QString &okunan = text;
    // The fast path covers in-range ISO dates. Other ISO dates go through QDate and must then pass
    // IsValidDate like any non-ISO text. For example, "1899-12-31" becomes "31.12.1899" and is
    // kept only if IsValidDate accepts it.
    if (isoBicimi(okunan)) {
        QString kisa = isoGunAyYil(text);
        if (!kisa.isNull())
            return kisa;
        const QDate d = QDate::fromString(text.left(10), Qt::ISODate);
        if (d.isValid())
            text = d.toString(QStringLiteral("dd.MM.yyyy"));
    }
    return core::IsValidDate(text) ? text : QString();
}

QDate tarihDegeri(const QVariant &stored)
{
    // A stored ISO date the program can show, without its text.
    if (stored.typeId() == QMetaType::QString && !stored.isNull()) {
        const QString &text = *static_cast<const QString *>(stored.constData());
        // A non-text value, or an ISO date outside the fast path's years, falls through to the
        // full conversion below.
        if (isoBicimi(text))
            if (const QDate d = isoTarih(text); d.isValid())
                return d;
    }
    return tarihOku(tarihYukle(stored));
}

QVariant tarihKaydet(const QString &typed)
{
    // For example, "01.05.2020" saves "2020-05-01". A text ReadDate rejects saves a null QVariant,
    // so the column becomes NULL.
    const QDate d = tarihOku(typed);
    return d.isValid() ? QVariant(d.toString(Qt::ISODate)) : QVariant();
}

QString ilKaydet(const QStringList &ogeler, int sira)
{
    // A position outside the list, including -1, saves the empty text.
    return sira >= 0 && sira < ogeler.size() ? ogeler[sira] : bosMetin();
}

int ilSec(const QStringList &ogeler, const QVariant &stored, int onceki)
{
    const QString ad = core::NzText(stored);
    if (ad.isEmpty())
        return onceki;
    // The match is exact and case-sensitive; an unknown name keeps the previous choice.
    const int at = int(ogeler.indexOf(ad));
    return at >= 0 ? at : onceki;
}

bool kadinMi(const QVariant &stored) { return core::NzText(stored) == QLatin1String("K"); }

Cinsiyet cinsiyetOku(const QVariant &stored)
{
    // Blanks are trimmed here, unlike kadinMi: " K" gives a woman here but not there.
    const QString text = core::NzText(stored).trimmed();
    if (text == QLatin1String("E"))
        return Cinsiyet::Erkek;
    if (text == QLatin1String("K"))
        return Cinsiyet::Kadin;
    return Cinsiyet::Yok;
}

QString cinsiyetKaydet(bool kadin) { return kadin ? QStringLiteral("K") : QStringLiteral("E"); }

int ucretTipiSirasi(const QVariant &stored)
{
    const QString kod = core::NzText(stored);
    // Only the exact texts are accepted; for example, "01" or " 1" throws.
    if (kod.isEmpty() || kod == QLatin1String("0"))
        return 0;
    if (kod == QLatin1String("1"))
        return 1;
    if (kod == QLatin1String("2"))
        return 2;
    throw platform::Error(ErrInvalidPropertyValue, QStringLiteral("Invalid property value"));
}

QString sskStatuEtiketi(const QVariant &stored)
{
    switch (core::sgkStatusu(stored)) {
    case core::SgkStatuNormal:
        return QStringLiteral("1-NORMAL");
    case core::SgkStatuEmekli:
        return QStringLiteral("2-EMEKLİ");
    case core::SgkStatuCirak:
        return QStringLiteral("3-ÇIRAK");
    case core::SgkStatuYok:
        // A stored value that sgkStatusu reads as no status gives the empty caption.
        break;
    }
    return QString();
}

core::Recordset kartAc(core::Database &db, const QString &tcno)
{
    core::Recordset rs = db.openDynaset(QStringLiteral("PersonelBilgi"), QStringLiteral("Per_Tcno = ?"), {tcno});
    const QString kirpik = tcno.trimmed();
    // The exact number is tried first. The trimmed search, which also trims the stored column,
    // runs only when that finds nothing and the trimmed number is not empty.
    if (!rs.eof() || kirpik.isEmpty())
        return rs;
    // A number stored with blanks around it is the card of the number.
    return db.openDynaset(QStringLiteral("PersonelBilgi"), QStringLiteral("trim(Per_Tcno) = ?"), {kirpik});
}

QString fotoDosyasi(const QString &tcno)
{
    // An empty FotoDir setting gives no photo for any number.
    if (tcno.size() != 11 || core::startup().FotoDir.isEmpty())
        return QString();
    for (const QChar c : tcno)
        if (c < u'0' || c > u'9')
            return QString();
    return platform::fs::resolve(core::startup().FotoDir + QStringLiteral("/P") + tcno + QStringLiteral(".bmp"));
}

namespace {
// True when the caption's code before the "-" is that number.
bool etiketKodu(const QString &statuEtiketi, int kod)
{
    if (!statuEtiketi.contains(u'-'))
        return false;
    // The text before the first "-", for example "3" of "3-ÇIRAK", compared as a regional number.
    // A caption without "-" never matches.
    const QString metin = statuEtiketi.section(u'-', 0, 0);
    return core::isRegionalNumber(metin) && core::readRegionalOrZero(metin) == kod;
}
} // namespace

bool cirakEtiketi(const QString &statuEtiketi) { return etiketKodu(statuEtiketi, 3); }

bool cirakStatusu(const QVariant &stored) { return core::sgkStatusu(stored) == core::SgkStatuCirak; }


} // namespace personnel
