/*
 * Prepares and runs the import of the DOS payroll program's exports into the institutions'
 * databases. dosDosyalariniTopla copies the listed firms' exports from the "cevir" folder into a
 * fresh work folder. dosPlaniHazirla reads those files, checks each file and each firm, and
 * refuses every file of a firm that has any fault. dosKurumlariniAc creates and test-writes each
 * institution's database, and aktarimSirasi orders the remaining files. dosDosyasiniIsle then
 * imports one file at a time, each in its own transaction. The DosPlani is the shared state: its
 * reddedildi and aktarildi flags and its message lists are set along the way, and redMetni,
 * acilamayanKurumMetni and atlananMetni turn those lists into texts.
 */
#include "transfer/model/dos_import.h"

#include "core/base/numbers.h"
#include "core/base/value_utils.h"
#include "core/model/institutions.h"
#include "core/model/kurum_reddi.h"

#include "platform/error.h"
#include "platform/fs/files.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace transfer {

namespace fs = platform::fs;
using core::Database;
using platform::Error;

namespace {

// Institution numbers outside 1..32767 are refused by dosPlaniHazirla, DataKlasoruOlustur and
// dosDosyasiniAktar alike.
constexpr int kEnBuyukKurumNo = 32767;

// Filters what the work folder holds after a collection; "12.SXT" passes, and so does any other
// "*.*xt" name, while a name without "." does not.
bool dosUzantili(const QString &ad)
{
    // "*.*xt": a "." somewhere, the name ending in "xt".
    return ad.contains(QLatin1Char('.')) && ad.endsWith(QLatin1String("xt"), Qt::CaseInsensitive);
}

QStringList klasordekiDosyalar(const QString &klasor)
{
    // Only files are listed, hidden and system ones included, sorted by name.
    return QDir(klasor).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

QByteArray dosyaIcerigi(const QString &yol)
{
    // The descriptor is handed to QFile with AutoCloseHandle, so QFile closes it once it has
    // opened it. errno is saved before ::close, which could overwrite it.
    const int fd = ::open(QFile::encodeName(yol).constData(), O_RDONLY | O_CLOEXEC);
    QFile f;
    if (fd < 0 || !f.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        const int hata = errno;
        if (fd >= 0)
            ::close(fd);
        throw fs::failure(hata, QDir::toNativeSeparators(yol) + QStringLiteral(" dosyası okunamadı."), yol);
    }
    return f.readAll();
}

// The institution as the clerk knows it: "number - name", the name as
// Kurum.ini lists it, else as the run's firm record gives it.
QString kurumSatiri(const DosPlani &plan, int kurumNo, const QHash<int, QString> &adlar)
{
    // A name from Kurum.ini wins, and the firm records are read only while no name has been found.
    // Example: institution 12 is not listed and its FXT gives "  ABC ", so the result is "12 -
    // ABC".
    QString ad = adlar.value(kurumNo);
    for (const DosDosyasi &d : plan.dosyalar) {
        if (!ad.isEmpty())
            break;
        if (d.kurumNo != kurumNo || d.tur != DosTur::Firma)
            continue;
        const QVector<DosKaydi> kayit = dosKayitlari(DosTur::Firma, d.icerik);
        if (!kayit.isEmpty())
            ad = dosKurumAdi(kayit.first().alanlar).trimmed();
    }
    return QString::number(kurumNo) + (ad.isEmpty() ? QString() : QStringLiteral(" - ") + ad);
}

QHash<int, QString> kurumAdlari()
{
    QHash<int, QString> adlar;
    // Where the list holds a number twice, the first entry's name is kept.
    for (const core::Kurum &k : core::KurumListesi())
        if (!adlar.contains(k.No))
            adlar.insert(k.No, k.Ad.trimmed());
    return adlar;
}

// Takes the file's write lock and puts a page into its journal, as an
// import's first write does, then gives both up: a file that another copy
// holds in a write, or on a disk without room for the journal, fails here.
void yazmayiDene(Database &db)
{
    // Writing user_version back with its own value makes a real write that leaves the stored
    // number unchanged.
    platform::db::Transaction islem(db);
    const qint64 surum = db.scalar(QStringLiteral("PRAGMA user_version")).toLongLong();
    db.execute(QStringLiteral("PRAGMA user_version = %1").arg(surum));
}

} // namespace

QString dosIsKlasoru() { return fs::resolve(fs::join(core::appDirPath(), QStringLiteral("tmp"))); }

// The text before the first "." ("12.FXT" gives "12"); a name without "." is returned whole.
QString dosTabanAdi(const QString &fileName) { return fileName.section(QLatin1Char('.'), 0, 0); }

int dosKurumNo(const QString &tabanAdi)
{
    // The value is rounded to an integer and clamped to ±1e9, so the int conversion cannot
    // overflow.
    const double v = std::nearbyint(core::Val(tabanAdi));
    return int(std::clamp(v, -1e9, 1e9));
}

bool aktarilacakDosyaVar(const QStringList &adlar)
{
    return std::any_of(adlar.cbegin(), adlar.cend(), [](const QString &ad) { return dosTuru(ad) != DosTur::Diger; });
}

QString aktarilacakDosyaYokMetni(const QString &klasor)
{
    return QDir::toNativeSeparators(klasor)
           + QStringLiteral(" klasöründe aktarılacak dosya bulunamadı.\r\nDOS programı her firmanın aktarım dosyalarını "
                            "bu klasöre firma numarası ile FXT, SXT ve PXT uzantılı olarak yazar.");
}

QStringList dosDosyalariniTopla(const QStringList &firmaDosyalari, const QString &dosKlasoru, const QString &isKlasoru)
{
    // The exports must be in the "cevir" subfolder of the DOS folder.
    const QString cevir = fs::resolve(fs::join(dosKlasoru, QStringLiteral("cevir")));
    if (!fs::isDir(cevir))
        throw DosDosyasiYok(platform::ErrPathNotFound,
                            QDir::toNativeSeparators(cevir)
                                + QStringLiteral(" klasörü bulunamadı; DOS programının aktarım dosyaları bu klasörde olur."));
    // The exports of the listed firms, as they stand now.
    const QStringList girdiler = klasordekiDosyalar(cevir);
    QStringList alinacak;
    for (const QString &firma : firmaDosyalari) {
        // Matching is on base name plus "." in either case, ending in "xt", with at least two
        // characters after the prefix. For firm "12.FXT", "12.sxt" matches and "123.SXT" does not.
        const QString onEk = dosTabanAdi(firma) + QLatin1Char('.');
        for (const QString &ad : girdiler)
            if (ad.size() >= onEk.size() + 2 && ad.startsWith(onEk, Qt::CaseInsensitive)
                && ad.endsWith(QLatin1String("xt"), Qt::CaseInsensitive))
                alinacak << ad;
    }
    // Nothing is copied unless at least one match is an FXT, SXT or PXT.
    if (!aktarilacakDosyaVar(alinacak))
        throw DosDosyasiYok(platform::ErrFileNotFound, aktarilacakDosyaYokMetni(cevir));
    // The new collection is made whole beside the work folder, which keeps
    // the last one until then; a collection cut short leaves only its own.
    const QString yeni = isKlasoru + QStringLiteral(".yeni");
    const QString eski = isKlasoru + QStringLiteral(".eski");
    // Leftovers of an earlier collection that was cut short are removed before the copy starts.
    for (const QString &klasor : {yeni, eski})
        if (int hata = 0; !fs::removeTree(klasor, &hata))
            throw fs::failure(hata, QDir::toNativeSeparators(klasor) + QStringLiteral(" klasörü silinemedi."), klasor);
    fs::makePath(yeni);
    try {
        for (const QString &ad : std::as_const(alinacak)) {
            QString neden;
            bool dolu = false;
            if (!fs::copyWhole(fs::join(cevir, ad), fs::join(yeni, ad), &neden, &dolu))
                throw Error(dolu ? platform::ErrDiskFull : platform::ErrPathFileAccess,
                            ad + QStringLiteral(" dosyası kopyalanamadı.\n") + neden);
        }
        // The last collection gives way to the new one whole.
        if (fs::exists(isKlasoru))
            fs::renamePath(isKlasoru, eski);
        try {
            fs::renamePath(yeni, isKlasoru);
        } catch (...) {
            // Puts the old folder back; the result is ignored so that the rename's own error is
            // the one thrown.
            std::rename(QFile::encodeName(eski).constData(), QFile::encodeName(isKlasoru).constData());
            throw;
        }
        // Syncs the parent folder so that the renames reach the disk.
        fs::syncFolder(QFileInfo(isKlasoru).absolutePath());
    } catch (...) {
        // Any failure removes only the new folder; a work folder that was put back stays.
        fs::removeTree(yeni);
        throw;
    }
    // The list is read from the work folder, so it names what actually landed there.
    fs::removeTree(eski);
    QStringList toplanan;
    for (const QString &ad : klasordekiDosyalar(isKlasoru))
        if (dosUzantili(ad))
            toplanan << ad;
    return toplanan;
}

void DataKlasoruOlustur(int kurumNo)
{
    if (kurumNo < 1 || kurumNo > kEnBuyukKurumNo)
        throw Error(platform::ErrOverflow, QStringLiteral("Overflow"));
    core::createKurumData(kurumNo);
}

DosPlani dosPlaniHazirla(const QString &isKlasoru, const QStringList &adlar)
{
    DosPlani plan;
    // Keys are upper-cased base names, so "12.fxt" and "12.SXT" belong to one firm. sira keeps the
    // order in which firms were first seen.
    QHash<QString, QVector<int>> firmalar; // base name in upper case -> files
    QStringList sira;
    for (const QString &ad : adlar) {
        DosDosyasi d;
        d.ad = ad;
        d.taban = dosTabanAdi(ad);
        d.tur = dosTuru(ad);
        d.kurumNo = dosKurumNo(d.taban);
        // Only files of a known kind are read; the others keep empty contents.
        if (d.tur != DosTur::Diger)
            d.icerik = dosyaIcerigi(fs::join(isKlasoru, ad));
        const QString anahtar = d.taban.toUpper();
        if (!firmalar.contains(anahtar))
            sira << anahtar;
        firmalar[anahtar] << int(plan.dosyalar.size());
        plan.dosyalar << d;
    }

    // The faults of each file and of each firm as a whole.
    const DosKolonGenislikleri genislikler = dosSablonGenislikleri();
    QVector<QString> hatalar(plan.dosyalar.size());
    QHash<QString, QString> firmaHatasi;
    QSet<int> firmaKaydiOlanlar;
    for (const QString &anahtar : sira) {
        const QVector<int> &dosyalar = firmalar[anahtar];
        // Every file under one key has the same base name, so the first file's number stands for
        // all.
        const int n = plan.dosyalar[dosyalar.first()].kurumNo;
        if (n < 1)
            firmaHatasi[anahtar] = QStringLiteral("dosya adı bir kurum numarası ile başlamıyor.");
        else if (n > kEnBuyukKurumNo)
            firmaHatasi[anahtar] = QStringLiteral("kurum numarası %1 olamaz, en büyük kurum numarası %2.")
                                       .arg(n)
                                       .arg(kEnBuyukKurumNo);
        bool hatali = firmaHatasi.contains(anahtar);
        for (int i : dosyalar) {
            hatalar[i] = dosHatasi(plan.dosyalar[i].tur, plan.dosyalar[i].icerik, genislikler);
            hatali = hatali || !hatalar[i].isEmpty();
        }
        if (hatali)
            firmaHatasi.insert(anahtar, firmaHatasi.value(anahtar));
        else
            for (int i : dosyalar)
                if (plan.dosyalar[i].tur == DosTur::Firma)
                    firmaKaydiOlanlar.insert(n);
    }
    // A firm without a firm record adds to an institution that is listed, or
    // that another firm of this run makes.
    QSet<int> kurumlar;
    for (const core::Kurum &k : core::KurumListesi())
        kurumlar.insert(k.No);
    // Runs after every firm has been checked, so an FXT of a firm later in sira still counts.
    // Numbers, not base names, are compared: an FXT of "012" lets an SXT of "12" through.
    for (const QString &anahtar : sira) {
        if (firmaHatasi.contains(anahtar))
            continue;
        const QVector<int> &dosyalar = firmalar[anahtar];
        const bool veriVar = std::any_of(dosyalar.cbegin(), dosyalar.cend(), [&](int i) {
            return plan.dosyalar[i].tur == DosTur::Sicil || plan.dosyalar[i].tur == DosTur::Puantaj;
        });
        const int n = plan.dosyalar[dosyalar.first()].kurumNo;
        if (veriVar && !firmaKaydiOlanlar.contains(n) && !kurumlar.contains(n))
            firmaHatasi[anahtar] =
                QStringLiteral("firma kaydı (FXT) yok ve %1 numaralı kurum tanımlı değil.").arg(n);
    }

    for (const QString &anahtar : sira) {
        if (!firmaHatasi.contains(anahtar))
            continue;
        const QString genel = firmaHatasi.value(anahtar);
        for (int i : firmalar[anahtar]) {
            DosDosyasi &d = plan.dosyalar[i];
            // Other files are refused too but not listed, since they are never imported.
            d.reddedildi = true;
            if (d.tur == DosTur::Diger)
                continue;
            QString neden = hatalar[i];
            if (neden.isEmpty())
                neden = genel.isEmpty() ? QStringLiteral("firmanın başka bir dosyası hatalı.") : genel;
            // Line-numbered reasons start with a digit: "12.SXT, 17. satır: ..." against "12.SXT:
            // ...".
            const bool satirli = !neden.isEmpty() && neden.at(0).isDigit();
            plan.redler << d.ad + (satirli ? QStringLiteral(", ") : QStringLiteral(": ")) + neden;
        }
    }
    return plan;
}

QString redMetni(const DosPlani &plan)
{
    // Empty when nothing was refused.
    if (plan.redler.isEmpty())
        return QString();
    return QStringLiteral("Aşağıdaki dosyalarda hata bulundu; bu firmaların hiçbir dosyası aktarılmayacaktır:\r\n\r\n")
           + plan.redler.join(QStringLiteral("\r\n"));
}

void dosKurumlariniAc(DosPlani &plan)
{
    const QHash<int, QString> adlar = kurumAdlari();
    QSet<int> denenen;
    for (const DosDosyasi &d : std::as_const(plan.dosyalar)) {
        // Each institution number is tried once; refused files and other files do not trigger a
        // try.
        if (d.reddedildi || d.tur == DosTur::Diger || denenen.contains(d.kurumNo))
            continue;
        const int n = d.kurumNo;
        denenen.insert(n);
        try {
            DataKlasoruOlustur(n);
            Database db = core::openKurumDatabase(n, core::KurumAcilisi::Yazma);
            yazmayiDene(db);
        } catch (const Error &e) {
            // A failure refuses every file with that number, under any base name.
            plan.acilamayanKurumlar << kurumSatiri(plan, n, adlar) + QStringLiteral(": ") + e.description();
            for (DosDosyasi &f : plan.dosyalar)
                if (f.kurumNo == n)
                    f.reddedildi = true;
        }
    }
}

QString acilamayanKurumMetni(const DosPlani &plan)
{
    if (plan.acilamayanKurumlar.isEmpty())
        return QString();
    return QStringLiteral("Veritabanı açılamadığı için dosyaları aktarılmayan kurum:\r\n")
           + plan.acilamayanKurumlar.join(QStringLiteral("\r\n"));
}

// Firm records come first, then registers, then timesheets, each kind in the plan's file order.
// Registers precede timesheets because timesheet records whose SGK number has no card are skipped,
// so this lets them find cards stored earlier in the same run.
QVector<int> aktarimSirasi(const DosPlani &plan)
{
    QVector<int> sira;
    for (const DosTur tur : {DosTur::Firma, DosTur::Sicil, DosTur::Puantaj})
        for (int i = 0; i < plan.dosyalar.size(); ++i)
            if (plan.dosyalar[i].tur == tur && !plan.dosyalar[i].reddedildi)
                sira << i;
    return sira;
}

DosAktarimi dosDosyasiniAktar(const DosDosyasi &dosya)
{
    // Files outside the valid range or already refused are rejected here rather than written.
    if (dosya.kurumNo < 1 || dosya.kurumNo > kEnBuyukKurumNo || dosya.reddedildi)
        throw Error(platform::ErrInvalidCall, QStringLiteral("Invalid procedure call or argument: ") + dosya.ad);
    DosAktarimi sonuc;
    Database db = core::openKurumDatabase(dosya.kurumNo, core::KurumAcilisi::Yazma);
    // One transaction per file. It is committed only after the reader returns, so a throw, or an
    // other file returning early, stores nothing.
    platform::db::Transaction islem(db);
    switch (dosya.tur) {
    case DosTur::Firma:
        // The name FirmatxtAcKaydet returns is passed to core::KurumAdiYaz for this number.
        core::KurumAdiYaz(dosya.kurumNo, FirmatxtAcKaydet(dosya.icerik, db));
        sonuc.yazilan = 1;
        break;
    case DosTur::Sicil:
        sonuc.yazilan = siciltxtAcKaydet(dosya.icerik, db);
        break;
    case DosTur::Puantaj: {
        const DosPuantajSonucu p = PuantajtxtAcKaydet(dosya.icerik, db);
        sonuc.yazilan = p.yazilan;
        sonuc.kayitli = p.kayitli;
        sonuc.atlanan = p.kartsiz + p.ikinciKez;
        break;
    }
    case DosTur::Diger:
        return sonuc;
    }
    islem.commit();
    return sonuc;
}

bool dosKurumHatasi(const Error &e)
{
    // These errors are treated as faults of the institution's database. Any other error is
    // rethrown by dosDosyasiniIsle.
    if (dynamic_cast<const core::KurumReddi *>(&e) || platform::db::isDamage(e.number()))
        return true;
    switch (e.number()) {
    case platform::ErrDiskFull:
    case platform::ErrPermissionDenied:
    case platform::db::ErrDbLocked:
    case platform::db::ErrDbReadOnly:
    case core::ErrDataNotCreated:
    case core::ErrKurumAcilamadi:
        return true;
    default:
        return false;
    }
}

// Returns "" when the file is stored, or a message when an institution fault stops the
// institution's remaining files.
QString dosDosyasiniIsle(DosPlani &plan, int i)
{
    DosDosyasi &dosya = plan.dosyalar[i];
    try {
        const DosAktarimi sonuc = dosDosyasiniAktar(dosya);
        dosya.aktarildi = sonuc.aktarildi();
        for (const QString &satir : sonuc.atlanan)
            plan.atlananlar << dosya.ad + QStringLiteral(": ") + satir;
        if (sonuc.kayitli > 0)
            plan.atlananlar << dosya.ad
                                   + QStringLiteral(": %1 ay kurumda zaten kayıtlı; kayıtlı aylar değiştirilmedi.")
                                         .arg(sonuc.kayitli);
        return QString();
    } catch (const Error &e) {
        if (!dosKurumHatasi(e))
            throw;
        // The institution's files in their import order: those stored stay,
        // the others are refused.
        QStringList aktarilan, aktarilmayan;
        // aktarimSirasi leaves out files already refused. The failing file is not marked
        // aktarildi, so it lands among those not imported, while files stored earlier in the run
        // stay imported.
        for (const int j : aktarimSirasi(plan)) {
            DosDosyasi &f = plan.dosyalar[j];
            if (f.kurumNo != dosya.kurumNo)
                continue;
            if (f.aktarildi) {
                aktarilan << f.ad;
            } else {
                f.reddedildi = true;
                aktarilmayan << f.ad;
            }
        }
        QString metin = QStringLiteral("Veritabanına yazılamadığı için dosyaları aktarılmayan kurum:\r\n")
                        + kurumSatiri(plan, dosya.kurumNo, kurumAdlari()) + QStringLiteral(": ") + e.description()
                        + QStringLiteral("\r\n\r\nAktarılmayan dosyaları: ") + aktarilmayan.join(QStringLiteral(", "));
        if (!aktarilan.isEmpty())
            metin += QStringLiteral("\r\nAktarılan dosyaları: ") + aktarilan.join(QStringLiteral(", "));
        return metin;
    }
}

// Lists the skipped records and the already-held months gathered by dosDosyasiniIsle; empty when
// there are none.
QString atlananMetni(const DosPlani &plan)
{
    if (plan.atlananlar.isEmpty())
        return QString();
    return QStringLiteral("Aşağıdaki kayıtlar aktarılmadı:\r\n\r\n") + plan.atlananlar.join(QStringLiteral("\r\n"));
}

} // namespace transfer
