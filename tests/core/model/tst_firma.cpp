/*
 * Tests reading and writing the Firma record against an institution database copied from the
 * template, and the helpers that interpret its fields. FirmaYaz and FirmaOku are checked for
 * column mapping, for null and blank handling and for the table's single row. A missing upgrade
 * column is recorded in eksikKolonlar, makes its own member throw when read through alan, and
 * blocks every write. The unemployment switch and the SGK number, built from seven pieces and
 * split back into them, are table-driven.
 */
#include "modelenv.h"
#include "testregistry.h"

#include "core/model/firma.h"
#include "platform/error.h"

#include <QFile>
#include <QTest>

using core::Firma;

namespace {

// An institution database made from the template, with its one Firma row.
core::Database institution(const testing::ModelEnv &env)
{
    // Must run first so that MDQ/personel.mdq exists to be copied.
    env.installTemplates();
    const QString path = env.appDir() + "/personel.mdb";
    QFile::copy(env.appDir() + "/MDQ/personel.mdq", path);
    return core::Database(path);
}

// A record whose every text holds its column's name.
Firma namedAfterColumns()
{
    // Each text member holds its own column's name, so a member written to the wrong column shows
    // up as a mismatched name.
    Firma f;
    f.isverenTcNo = "isverenTcNo";
    f.isverenAdSoyad = "isverenAdSoyad";
    f.isyeriAdi = "isyeriAdi";
    f.isyeriUnvani = "isyeriUnvani";
    f.issizlikSigortasi = "issizlikSigortasi";
    f.vergi = "vergi";
    f.damgaPulu = "damgaPulu";
    f.ilAdi = "ilAdi";
    f.ilceAdi = "ilceAdi";
    f.bucakKoy = "bucakKoy";
    f.semtMevki = "semtMevki";
    f.caddeSokak = "caddeSokak";
    f.binaNO = "binaNO";
    f.pstaKodu = "pstaKodu";
    f.telefon = "telefon";
    f.fax = "fax";
    f.ePosta = "ePosta";
    f.vergiDairesi = "vergiDairesi";
    f.vergiNosu = "vergiNosu";
    f.kimlik = "kimlik";
    f.sskNo = "sskNo";
    f.BagliSSK = "BagliSSK";
    f.BolCalNo = "BolCalNo";
    f.ekGelirler = "ekGelirler";
    f.ekGiderler = "ekGiderler";
    f.tehlikeSinifi = "tehlikeSinifi";
    f.tehlikeDerecesi = "tehlikeDerecesi";
    // The rates get distinct values from 1.5 to 7.5, so a rate written to the wrong column shows
    // in the stored list.
    f.isKazaMeslekHastalikSigortasi = core::Oran::of(1.5);
    f.analikSigortasi = core::Oran::of(2.5);
    f.analikSigortasi_isci = core::Oran::of(3.5);
    f.hastalikSigortasi = core::Oran::of(4.5);
    f.hastalikSigortasi_isci = core::Oran::of(5.5);
    f.yaslilikSigortasi = core::Oran::of(6.5);
    f.sosyalGuvenlikDestekPrimi = core::Oran::of(7.5);
    return f;
}

} // namespace

class TestFirma : public QObject {
    Q_OBJECT
private slots:
    void everyMemberGoesToItsColumn()
    {
        testing::ModelEnv env;
        core::Database db = institution(env);
        core::FirmaYaz(db, namedAfterColumns());
        // Writing keeps a single row, and that row has firmaID 1.
        QCOMPARE(db.scalar("SELECT COUNT(*) FROM Firma").toInt(), 1);
        QCOMPARE(db.scalar("SELECT firmaID FROM Firma").toInt(), 1);
        for (const QString &column : db.columnNames("Firma")) {
            const QVariant stored = db.scalar(QStringLiteral("SELECT %1 FROM Firma").arg(column));
            // Only text columns are compared with their names; the rates and firmaID are checked
            // separately below.
            if (stored.typeId() == QMetaType::QString)
                QCOMPARE(stored.toString(), column);
        }
        const QStringList rates{"isKazaMeslekHastalikSigortasi", "analikSigortasi", "analikSigortasi_isci",
                                "hastalikSigortasi", "hastalikSigortasi_isci", "yaslilikSigortasi",
                                "sosyalGuvenlikDestekPrimi"};
        QStringList stored;
        for (const QString &column : rates)
            stored << db.scalar(QStringLiteral("SELECT %1 FROM Firma").arg(column)).toString();
        // Each rate, read back as text, shows the stored number exactly; for example 1.5 gives
        // "1.5".
        QCOMPARE(stored, (QStringList{"1.5", "2.5", "3.5", "4.5", "5.5", "6.5", "7.5"}));

        const std::optional<Firma> read = core::FirmaOku(db);
        QVERIFY(read);
        QCOMPARE(read->firmaID, 1);
        QCOMPARE(read->tehlikeDerecesi, QStringLiteral("tehlikeDerecesi"));
        QCOMPARE(read->hastalikSigortasi_isci, core::Oran::of(5.5));
        // An empty eksikKolonlar means the template has every column the record maps.
        QVERIFY(read->eksikKolonlar.isEmpty());
    }

    void emptyTableNullsAndBlanks()
    {
        testing::ModelEnv env;
        core::Database db = institution(env);
        db.execute("DELETE FROM Firma");
        // With no row, FirmaOku gives no record.
        QVERIFY(!core::FirmaOku(db));

        Firma f;
        f.isyeriAdi = " Çınar ";
        core::FirmaYaz(db, f); // adds the row
        QCOMPARE(db.scalar("SELECT firmaID FROM Firma").toInt(), 1);
        // Writes straight in SQL a NULL text, a NULL rate and non-numeric text in a rate column,
        // to see how FirmaOku reads each.
        db.execute("UPDATE Firma SET vergi=NULL, analikSigortasi=NULL, hastalikSigortasi='yok'");
        const std::optional<Firma> read = core::FirmaOku(db);
        // Text is trimmed on reading, a NULL text reads as empty, and both the NULL rate and the
        // non-numeric rate read as rate 0.
        QCOMPARE(read->isyeriAdi, QStringLiteral("Çınar"));
        QCOMPARE(read->vergi, QString());
        QCOMPARE(read->analikSigortasi, core::Oran::of(0.0));
        QCOMPARE(read->hastalikSigortasi, core::Oran::of(0.0));
    }

    // An institution without its upgrade columns still reads; only the
    // missing member fails, and nothing can be written.
    void missingColumn()
    {
        testing::ModelEnv env;
        core::Database db = institution(env);
        db.execute("UPDATE Firma SET isyeriAdi='Eski'");
        // Only this step column is removed; the rest of the row stays readable.
        db.execute("ALTER TABLE Firma DROP COLUMN analikSigortasi_isci");
        const std::optional<Firma> read = core::FirmaOku(db);
        QCOMPARE(read->eksikKolonlar, QStringList{"analikSigortasi_isci"});
        // Present members read through alan, including analikSigortasi right beside its missing
        // sibling.
        QCOMPARE(read->alan(&Firma::isyeriAdi), QStringLiteral("Eski"));
        QCOMPARE(read->alan(&Firma::analikSigortasi), core::Oran::of(0.0));
        try {
            read->alan(&Firma::analikSigortasi_isci);
            QFAIL("a missing column was read");
        } catch (const platform::Error &e) {
            // The missing member raises ErrItemNotFound instead of giving a default rate.
            QCOMPARE(e.number(), int(platform::ErrItemNotFound));
        }

        Firma changed = *read;
        changed.isyeriAdi = "Yeni";
        // The write is refused even though only a present column changed, and the stored row keeps
        // its old text.
        QVERIFY_THROWS_EXCEPTION(platform::Error, core::FirmaYaz(db, changed));
        QCOMPARE(db.scalar("SELECT isyeriAdi FROM Firma").toString(), QStringLiteral("Eski"));
    }

    // The SGK number from the seven typed pieces: each piece a numeric code
    // in its own places, so a short one is filled with leading zeros and the
    // number cuts back into the pieces as typed.
    // The unemployment switch reads as on for anything but "H".
    void unemploymentSwitch_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("applies");
        // Lower-case and empty values still count as on, and both are given back as the key "E".
        QTest::newRow("E") << "E" << true;
        QTest::newRow("lower-case e") << "e" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("H") << "H" << false;
    }
    void unemploymentSwitch()
    {
        QFETCH(QString, stored);
        QFETCH(bool, applies);
        Firma f;
        f.issizlikSigortasi = stored;
        QCOMPARE(core::issizlikSigortasiVar(f), applies);
        QCOMPARE(core::issizlikAnahtari(f), applies ? QStringLiteral("E") : QStringLiteral("H"));
        // Once issizlikSigortasi is listed as missing, the switch throws instead of reading as on.
        f.eksikKolonlar << QStringLiteral("issizlikSigortasi");
        QVERIFY_THROWS_EXCEPTION(platform::Error, core::issizlikSigortasiVar(f));
    }

    void sskNoFromPieces_data()
    {
        QTest::addColumn<QStringList>("pieces");
        QTest::addColumn<QString>("sskNo");
        QTest::addColumn<int>("refusedPiece");
        QTest::addColumn<int>("problem");
        const int ok = core::SskNoGirisi::Yok, empty = core::SskNoGirisi::BosParca, notDigits = core::SskNoGirisi::RakamDisi,
                  tooLong = core::SskNoGirisi::Uzun;
        // The pieces have fixed widths of 1, 5, 2, 9, 3, 2 and 2 digits, 24 in all; in the next
        // row "4110" becomes "04110" and "1234567" becomes "001234567".
        QTest::newRow("every piece full") << QStringList{"2", "41100", "01", "001234567", "034", "01", "12"}
                                          << "241100010012345670340112" << -1 << ok;
        QTest::newRow("short pieces") << QStringList{"2", "4110", "1", "1234567", "34", "1", "12"}
                                      << "204110010012345670340112" << -1 << ok;
        QTest::newRow("blanks around pieces") << QStringList{" 2", "4110 ", "01", "1234567", "034", "01", "12"}
                                              << "204110010012345670340112" << -1 << ok;
        // All pieces empty or blank gives no number and no refused piece.
        QTest::newRow("no number yet") << QStringList(7) << QString() << -1 << ok;
        QTest::newRow("blank pieces only") << QStringList{" ", "", "", "  ", "", "", ""} << QString() << -1 << ok;
        // Once any piece has text, an empty piece is refused, and the refused piece is given as a
        // 0-based index.
        QTest::newRow("the first piece empty") << QStringList{"", "4110", "01", "1234567", "034", "01", "12"}
                                               << QString() << 0 << empty;
        QTest::newRow("the last piece empty") << QStringList{"2", "4110", "01", "1234567", "034", "01", ""}
                                              << QString() << 6 << empty;
        QTest::newRow("a comma in a piece") << QStringList{"2", "4110", "01", "1234,67", "034", "01", "12"}
                                            << QString() << 3 << notDigits;
        QTest::newRow("a piece too long") << QStringList{"2", "4110", "01", "1234567", "0345", "01", "12"}
                                          << QString() << 4 << tooLong;
        // A piece that is both too long and not digits is reported as not digits rather than too
        // long.
        QTest::newRow("a long piece of letters") << QStringList{"2", "4110", "01", "1234567", "034", "01", "12AB"}
                                                 << QString() << 6 << notDigits;
    }
    void sskNoFromPieces()
    {
        QFETCH(QStringList, pieces);
        QFETCH(QString, sskNo);
        QFETCH(int, refusedPiece);
        QFETCH(int, problem);
        const core::SskNoGirisi g = core::SskNoBirlestir(pieces);
        QCOMPARE(g.sskNo, sskNo);
        QCOMPARE(g.parca, refusedPiece);
        QCOMPARE(int(g.sorun), problem);
        // The round trip is checked only for accepted, non-empty numbers.
        if (g.sorun != core::SskNoGirisi::Yok || sskNo.isEmpty())
            return;
        QCOMPARE(g.sskNo.size(), 24);
        const QStringList back = core::SskNoParcalari(g.sskNo);
        // Compared as integers, so that leading zeros and blanks in the typed pieces do not
        // matter.
        for (int i = 0; i < 7; ++i)
            QCOMPARE(back[i].toInt(), pieces[i].trimmed().toInt());
    }
};

PERSONEL_TEST(TestFirma);
#include "tst_firma.moc"
