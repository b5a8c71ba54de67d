// The DOS import of one firm of 3,000 persons with a year of timesheets
// (36,000 records): firm record, register and timesheets, each file in its
// transaction, as the run imports them, with the files checked first as the
// run checks them. Shows the process's peak memory (getrusage), whose limit
// is 100 MB. Run: build/bench/bench_dos_import
#include "transfer/model/dos_import.h"

#include "core/model/database.h"
#include "core/model/startup_values.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

namespace {

constexpr int kPersons = 3000;
constexpr int kMonths = 12;

QByteArray fields(const QList<QByteArray> &values) { return values.join('@'); }

QByteArray firmRecord()
{
    QList<QByteArray> f(36, "X");
    f[2] = "DENEME TEKST\x98L LTD.";
    return fields(f) + "\r\n";
}

QByteArray registerFile()
{
    QByteArray out;
    for (int i = 0; i < kPersons; ++i) {
        QList<QByteArray> f(49);
        f[1] = QByteArray::number(1000000 + i);
        f[2] = "AD" + QByteArray::number(i) + " SOYAD \x9e\x87";
        f[6] = " MAH. ";
        f[7] = "SOK. " + QByteArray::number(i);
        f[12] = "ANKARA-\x80" "ANKAYA";
        f[17] = "19800101";
        f[20] = "1E";
        f[21] = "2";
        f[30] = "20200101";
        f[39] = "N";
        f[40] = "A";
        f[41] = "2500.50";
        // One person in ten without an identity number: a placeholder.
        f[47] = i % 10 == 0 ? QByteArray() : QByteArray::number(10000000000LL + i);
        out += fields(f) + "\r\n";
    }
    return out;
}

QByteArray timesheetFile()
{
    QByteArray out;
    for (int m = 1; m <= kMonths; ++m) {
        for (int i = 0; i < kPersons; ++i) {
            QList<QByteArray> f(97, "0");
            f[3] = "2023";
            f[4] = QByteArray::number(m);
            f[5] = QByteArray::number(1000000 + i);
            f[21] = "300";
            f[22] = "2500.50";
            f[52] = "2500.50";
            f[61] = "1950.25";
            f[93] = "AD" + QByteArray::number(i) + " SOYAD";
            const QByteArray record = fields(f);
            const qsizetype q = record.size() / 4;
            out += record.left(q) + "\r\n" + record.mid(q, q) + "\r\n" + record.mid(2 * q, q) + "\r\n"
                   + record.mid(3 * q) + "\r\n";
        }
    }
    return out;
}

transfer::DosDosyasi file(const char *name, transfer::DosTur kind, const QByteArray &bytes)
{
    transfer::DosDosyasi d;
    d.ad = QString::fromLatin1(name);
    d.taban = QStringLiteral("5");
    d.tur = kind;
    d.kurumNo = 5;
    d.icerik = bytes;
    return d;
}

} // namespace

class BenchDosImport : public QObject {
    Q_OBJECT
private slots:
    void oneFirmOfAYear()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        qputenv("PERSONEL_APPDIR", dir.path().toUtf8());
        core::startup().AppDir = dir.path();
        QDir(dir.path()).mkpath(QStringLiteral("MDQ"));
        QVERIFY(QFile::copy(QStringLiteral(PERSONEL_BIN_DIR "/MDQ/personel.mdq"), dir.path() + QStringLiteral("/MDQ/personel.mdq")));
        const QVector<transfer::DosDosyasi> files{
            file("5.FXT", transfer::DosTur::Firma, firmRecord()),
            file("5.SXT", transfer::DosTur::Sicil, registerFile()),
            file("5.PXT", transfer::DosTur::Puantaj, timesheetFile()),
        };
        for (const auto &f : files)
            QVERIFY2(transfer::dosHatasi(f.tur, f.icerik, transfer::dosSablonGenislikleri()).isEmpty(), qPrintable(f.ad));
        QBENCHMARK_ONCE {
            transfer::DataKlasoruOlustur(5);
            for (const auto &f : files)
                transfer::dosDosyasiniAktar(f);
        }
        core::Database db = core::openDatabase(core::dbPersonel, 5);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM PersonelBilgi")).toInt(), kPersons);
        QCOMPARE(db.scalar(QStringLiteral("SELECT COUNT(*) FROM PersonelPuantaj")).toInt(), kPersons * kMonths);
        rusage u{};
        getrusage(RUSAGE_SELF, &u);
        qInfo("%d persons, %d months: peak memory %.1f MB, limit 100 MB", kPersons, kPersons * kMonths,
              double(u.ru_maxrss) / 1024.0);
    }
};

QTEST_GUILESS_MAIN(BenchDosImport)
#include "bench_dos_import.moc"
