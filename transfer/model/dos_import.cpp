#include "transfer/model/dos_import.h"

#include "core/base/numbers.h"
#include "core/base/value_utils.h"
#include "core/model/institutions.h"

#include "platform/error.h"
#include "platform/fs/files.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace transfer {

namespace fs = platform::fs;
using core::Database;
using platform::Error;

namespace {

constexpr int kEnBuyukKurumNo = 32767;

bool dosUzantili(const QString &ad)
{
    // "*.*xt": a "." somewhere, the name ending in "xt".
    return ad.contains(QLatin1Char('.')) && ad.endsWith(QLatin1String("xt"), Qt::CaseInsensitive);
}

QStringList klasordekiDosyalar(const QString &klasor)
{
    return QDir(klasor).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

QString dosIsKlasoru() { return fs::resolve(fs::join(core::appDirPath(), QStringLiteral("tmp"))); }

QString dosTabanAdi(const QString &fileName) { return fileName.section(QLatin1Char('.'), 0, 0); }

int dosKurumNo(const QString &tabanAdi)
{
    const double v = std::nearbyint(core::Val(tabanAdi));
    return int(std::clamp(v, -1e9, 1e9));
}

QStringList dosDosyalariniTopla(const QStringList &firmaDosyalari, const QString &dosKlasoru, const QString &isKlasoru)
{
    const QString cevir = fs::resolve(fs::join(dosKlasoru, QStringLiteral("cevir")));
    if (!fs::isDir(cevir))
        throw Error(platform::ErrPathNotFound, QStringLiteral("Path not found: ") + cevir);
    // The new collection is made whole beside the work folder, which keeps
    // the last one until then; a collection cut short leaves only its own.
    const QString yeni = isKlasoru + QStringLiteral(".yeni");
    const QString eski = isKlasoru + QStringLiteral(".eski");
    if (!fs::removeTree(yeni) || !fs::removeTree(eski))
        throw Error(platform::ErrPathFileAccess, QStringLiteral("Path/File access error: ") + yeni);
    if (!QDir().mkpath(yeni))
        throw Error(platform::ErrPathNotFound, QStringLiteral("Path not found: ") + yeni);
    try {
        const QStringList girdiler = klasordekiDosyalar(cevir);
        for (const QString &firma : firmaDosyalari) {
            const QString onEk = dosTabanAdi(firma) + QLatin1Char('.');
            for (const QString &ad : girdiler) {
                if (ad.size() < onEk.size() + 2 || !ad.startsWith(onEk, Qt::CaseInsensitive)
                    || !ad.endsWith(QLatin1String("xt"), Qt::CaseInsensitive))
                    continue;
                QString neden;
                bool dolu = false;
                if (!fs::copyWhole(fs::join(cevir, ad), fs::join(yeni, ad), &neden, &dolu))
                    throw Error(dolu ? platform::ErrDiskFull : platform::ErrPathFileAccess,
                                ad + QStringLiteral(" dosyası kopyalanamadı.\n") + neden);
            }
        }
        // The last collection gives way to the new one whole.
        if (fs::exists(isKlasoru)
            && std::rename(QFile::encodeName(isKlasoru).constData(), QFile::encodeName(eski).constData()) != 0)
            throw Error(platform::ErrPathFileAccess, QStringLiteral("Path/File access error: ") + isKlasoru);
        if (std::rename(QFile::encodeName(yeni).constData(), QFile::encodeName(isKlasoru).constData()) != 0) {
            std::rename(QFile::encodeName(eski).constData(), QFile::encodeName(isKlasoru).constData());
            throw Error(platform::ErrPathFileAccess, QStringLiteral("Path/File access error: ") + isKlasoru);
        }
        fs::syncFolder(QFileInfo(isKlasoru).absolutePath());
    } catch (...) {
        fs::removeTree(yeni);
        throw;
    }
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
    QHash<QString, QVector<int>> firmalar; // base name in upper case -> files
    QStringList sira;
    for (const QString &ad : adlar) {
        DosDosyasi d;
        d.ad = ad;
        d.taban = dosTabanAdi(ad);
        d.tur = dosTuru(ad);
        d.kurumNo = dosKurumNo(d.taban);
        if (d.tur != DosTur::Diger) {
            QFile f(fs::join(isKlasoru, ad));
            if (!f.open(QIODevice::ReadOnly))
                throw Error(platform::ErrPathFileAccess, QStringLiteral("Path/File access error: ") + ad);
            d.icerik = f.readAll();
        }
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
            d.reddedildi = true;
            if (d.tur == DosTur::Diger)
                continue;
            QString neden = hatalar[i];
            if (neden.isEmpty())
                neden = genel.isEmpty() ? QStringLiteral("firmanın başka bir dosyası hatalı.") : genel;
            const bool satirli = !neden.isEmpty() && neden.at(0).isDigit();
            plan.redler << d.ad + (satirli ? QStringLiteral(", ") : QStringLiteral(": ")) + neden;
        }
    }
    return plan;
}

QString redMetni(const DosPlani &plan)
{
    if (plan.redler.isEmpty())
        return QString();
    return QStringLiteral("Aşağıdaki dosyalarda hata bulundu; bu firmaların hiçbir dosyası aktarılmayacaktır:\r\n\r\n")
           + plan.redler.join(QStringLiteral("\r\n"));
}

void dosKurumlariniAc(DosPlani &plan)
{
    QHash<int, QString> adlar;
    for (const core::Kurum &k : core::KurumListesi())
        if (!adlar.contains(k.No))
            adlar.insert(k.No, k.Ad.trimmed());
    QSet<int> denenen;
    for (const DosDosyasi &d : std::as_const(plan.dosyalar)) {
        if (d.reddedildi || d.tur == DosTur::Diger || denenen.contains(d.kurumNo))
            continue;
        denenen.insert(d.kurumNo);
        if (!fs::isFile(core::personelDbPath(d.kurumNo)))
            continue;
        try {
            core::openKurumDatabase(d.kurumNo, core::KurumAcilisi::Yazma).close();
        } catch (const Error &e) {
            const QString ad = adlar.value(d.kurumNo);
            plan.acilamayanKurumlar << QString::number(d.kurumNo) + (ad.isEmpty() ? QString() : QStringLiteral(" - ") + ad)
                    + QStringLiteral(": ") + e.description();
            for (DosDosyasi &f : plan.dosyalar)
                if (f.kurumNo == d.kurumNo)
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

QVector<int> aktarimSirasi(const DosPlani &plan)
{
    QVector<int> sira;
    for (const DosTur tur : {DosTur::Firma, DosTur::Sicil, DosTur::Puantaj})
        for (int i = 0; i < plan.dosyalar.size(); ++i)
            if (plan.dosyalar[i].tur == tur && !plan.dosyalar[i].reddedildi)
                sira << i;
    return sira;
}

void dosDosyasiniAktar(const DosDosyasi &dosya)
{
    if (dosya.kurumNo < 1 || dosya.kurumNo > kEnBuyukKurumNo || dosya.reddedildi)
        throw Error(platform::ErrInvalidCall, QStringLiteral("Invalid procedure call or argument: ") + dosya.ad);
    Database db = core::openKurumDatabase(dosya.kurumNo, core::KurumAcilisi::Yazma);
    platform::db::Transaction islem(db);
    switch (dosya.tur) {
    case DosTur::Firma:
        core::KurumAdiYaz(dosya.kurumNo, FirmatxtAcKaydet(dosya.icerik, db));
        break;
    case DosTur::Sicil:
        siciltxtAcKaydet(dosya.icerik, db);
        break;
    case DosTur::Puantaj:
        PuantajtxtAcKaydet(dosya.icerik, db);
        break;
    case DosTur::Diger:
        return;
    }
    islem.commit();
}

} // namespace transfer
