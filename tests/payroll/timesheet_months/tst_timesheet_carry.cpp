#include "box_answerer.h"
#include "../screens/fixture.h"
#include "real_message_box.h"
#include "shown_messages.h"
#include "row_differences.h"
#include "table_parts.h"
#include "testregistry.h"

#include "core/base/numbers.h"
#include "core/model/rights.h"
#include "core/ui/grid_utils.h"
#include "core/model/ini_store.h"
#include "payroll/model/bulk_carry.h"
#include "payroll/model/month_row.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <utility>

using payroll::calcState;
using payroll::frm_puantaj;
namespace ui = platform::ui;

namespace {

using testing::lastErrorSection;

const QString kTc = QStringLiteral("11111111110");

// A gross-paid monthly wage of 3000; the 2015 set caps the SGK base at
// 2000, the 2016 set does not.
void setUp(const QString &hesaplama = "B", const QVariant &ucret = 3000)
{
    PuantajFixture::lawSet("2015-01-01", 2000);
    PuantajFixture::lawSet("2016-01-01", 100000);
    PuantajFixture::card({{"Per_Tcno", kTc},
                          {"Per_Ad", "ALİ"},
                          {"Per_Soyad", "KAYA"},
                          {"Per_IseIlkGirisTarihi", "2010-01-01"},
                          {"Per_UcretTipi", "1"},
                          {"Per_HesaplamaTipi", hesaplama},
                          {"Per_Ucret", ucret},
                          {"Per_SSKKes", 14}});
    PuantajFixture::firm("E", "E", "E");
}

// A stored month of 26 working and 4 rest days.
void month(int yil, int ay, const QVariantMap &more = {})
{
    const QVariantMap values{{"TCNO", kTc},         {"PUA_YIL", yil},           {"PUA_AY", ay},
                       {"PUA_NORMALGUN", 26}, {"PUA_NORMALGELIR", 2600},  {"PUA_HAFTATATILI", 4},
                       {"PUA_HAFTATATILIGELIR", 400}, {"PUA_SSKGUNU", 30}, {"PUA_NETUCRET", 2200},
                       {"PUA_KUMVERGIMATRAHI", 9000}, {"PUA_KUMVERGI", 1350}};
    PuantajFixture::storedMonth(values, more);
}

QVariant column(const QString &name, int yil, int ay)
{
    core::Database db = core::openDatabase(core::dbPersonel);
    return db.scalar("SELECT " + name + " FROM PersonelPuantaj WHERE TCNO = ? AND PUA_YIL = ? AND PUA_AY = ?",
                     {kTc, yil, ay});
}

int rows()
{
    core::Database db = core::openDatabase(core::dbPersonel);
    return db.scalar("SELECT count(*) FROM PersonelPuantaj").toInt();
}

QString period(const frm_puantaj *s) { return s->TXTzaman[0]->text() + "/" + s->TXTzaman[1]->text(); }

// The month's row as stored, every column.
QVariantMap storedRow(int yil, int ay)
{
    core::Database db = core::openDatabase(core::dbPersonel);
    core::Recordset rs = payroll::ayKaydi(db, payroll::AyAnahtari{kTc, yil, ay});
    QVariantMap m;
    if (!rs.eof())
        for (const QString &c : db.columnNames("PersonelPuantaj"))
            m.insert(c, rs.value(c));
    return m;
}

// Runs `change` once, when the first message box opens (before it is
// answered), as another copy storing while the clerk reads the question.
class OnFirstBox : public QObject {
public:
    explicit OnFirstBox(std::function<void()> change) : m_change(std::move(change)) { qApp->installEventFilter(this); }
    ~OnFirstBox() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (m_change && event->type() == QEvent::Show && qobject_cast<QMessageBox *>(object))
            std::exchange(m_change, {})();
        return false;
    }

private:
    std::function<void()> m_change;
};

} // namespace

class TestTimesheetCarry : public QObject {
    Q_OBJECT
private slots:
    void decemberIntoJanuary()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "10.12.2015");
        setUp();
        month(2015, 12);
        month(2016, 1, {{"PUA_IKRAMIYE", 999}}); // stored already: overwritten
        frm_puantaj *s = f.open();
        QCOMPARE(s->lblGoster[5]->text(), QStringLiteral("NET : 2.200,00"));
        env.responder.answers.enqueue(ui::vbYes);
        s->PuaAktar->click();

        QCOMPARE(env.responder.messages.size(), 1);
        const auto &q = env.responder.messages.first();
        QCOMPARE(q.title, QStringLiteral("DİKKAT"));
        QCOMPARE(q.icon(), ui::Icon::Question);
        QCOMPARE(q.defaultButton(), int(ui::vbNo));
        // January is stored: the question says it will be replaced.
        QCOMPARE(q.text, "12. aya ait puantaj hesabı birsonraki ay'a aktarılacak ve hesaplanacaktır.\r\n\r\n"
                         "DİKKAT : Personelin 2016 - Ocak puantajı kayıtlıdır. Kayıtlı puantaj silinecek ve "
                         "yerine aktarılan puantaj yazılacaktır.\r\n\r\n"
                         "İşleme devam etmek istiyor musunuz?");
        QCOMPARE(rows(), 2);
        QCOMPARE(column("PUA_IKRAMIYE", 2016, 1).toDouble(), 0.0); // not repeated
        QCOMPARE(column("PUA_ONCEKI_KUMVERGIMATRAHI", 2016, 1).toDouble(), 0.0);
        QCOMPARE(column("PUA_ONCEKI_KUMVERGI", 2016, 1).toDouble(), 0.0);
        // Calculated with the set in force on 31.01.2016: no ceiling at 2000.
        QCOMPARE(column("PUA_MTH_SIGORTA", 2016, 1).toDouble(), 3000.0);
        // The screen on the new month, shown stored and locked.
        QCOMPARE(period(s), QStringLiteral("2016/1"));
        QVERIFY(!s->frmHesap->isEnabled());
        QVERIFY(!s->Shape1->isHidden());
        QCOMPARE(s->lblGoster[5]->text(),
                 "NET : " + core::Format(column("PUA_NETUCRET", 2016, 1).toDouble(), "#,###.00"));
    }

private:
    // The carried month shown on the timesheet, opened with "Maaş Düzelt",
    // calculated and saved again, is stored as the carry stored it, on
    // every column: by the screen's carry and by the bulk carry, for both
    // kinds, with a bonus, overtime, extra incomes and union dues or none.
    // Each function takes every second row: a carried month saved again takes
    // long on a busy machine.
    void carriedMonthSavedAgainUnchangedRows(testing::TablePart part)
    {
        QTest::addColumn<QString>("hesaplama");
        QTest::addColumn<bool>("toplu");
        QTest::addColumn<bool>("ekler");
        for (const char *tip : {"B", "N"})
            for (const bool toplu : {false, true})
                for (const bool ekler : {false, true})
                    if (part.takes())
                        QTest::newRow(qPrintable(QString("%1, %2, %3").arg(tip, toplu ? "bulk" : "single",
                                                                           ekler ? "everything" : "plain")))
                            << QString(tip) << toplu << ekler;
    }
    void carriedMonthSavedAgainUnchanged()
    {
        QFETCH(QString, hesaplama);
        QFETCH(bool, toplu);
        QFETCH(bool, ekler);
        testing::TestEnv env;
        PuantajFixture f(env, "10.05.2016");
        setUp(hesaplama, hesaplama == "B" ? 3000 : 2500);
        PuantajFixture::exec(core::dbSabit, "INSERT INTO GelirTanimlari VALUES (5, 'Yol', '0', '1'), "
                                            "(6, 'Prim', '1', '1')");
        PuantajFixture::exec(core::dbSabit, "INSERT INTO GiderTanimlari VALUES (3, 'Sendika Aidatı'), (7, 'Avans')");
        core::IniOkuYaz("YAZ", core::KurumIniPath(), "SENDIKA", "VERGI", "1");
        QVariantMap mayis{{"PUA_KUMVERGIMATRAHI", 9000.255225}, {"PUA_KUMVERGI", 1350.0383}};
        if (ekler)
            mayis.insert({{"PUA_IKRAMIYE", 100}, {"PUA_FAZLAMESAI", 4}, {"PUA_FAZLAMESAIGELIRI", 75},
                          {"PUA_EKGELIR1", 5}, {"PUA_EKGELIRTUTAR1", 150}, {"PUA_EKGELIR2", 6},
                          {"PUA_EKGELIRTUTAR2", 200}, {"PUA_EKGIDER1", 3}, {"PUA_EKGIDERTUTAR1", 40},
                          {"PUA_EKGIDER2", 7}, {"PUA_EKGIDERTUTAR2", 25}});
        month(2016, 5, mayis);
        frm_puantaj *s = f.open();
        QCOMPARE(s->lblGoster[0]->text(), kTc);

        if (toplu) {
            payroll::CalcState st;
            payroll::aktarimaHazirla(st, 2016, 5);
            core::Database db = core::openDatabase(core::dbPersonel);
            QCOMPARE(payroll::kisileriAktar(st, db, {kTc}, 2016, 5, payroll::aktifKurumBolumleri(), {}, {}, {}), 1);
            s->ZamanSec[3]->click();
        } else {
            env.responder.answers.enqueue(ui::vbYes);
            s->PuaAktar->click();
        }
        QCOMPARE(period(s), QStringLiteral("2016/6"));
        QVERIFY(!s->frmHesap->isEnabled());
        const QVariantMap tasinan = storedRow(2016, 6);
        QCOMPARE(tasinan.value("PUA_IKRAMIYE").toDouble(), 0.0);
        QVERIFY(tasinan.value("PUA_NETUCRET").toDouble() > 0);

        s->cmdDuzelt->click();
        s->btnPuantaj->click();
        QVERIFY(calcState().PuantajHesaplandi);
        QVERIFY(s->btnKaydet->isEnabled());
        env.responder.answers.enqueue(ui::vbYes);
        s->btnKaydet->click();
        QCOMPARE(rows(), 2);
        QCOMPARE(testing::rowDifferences(tasinan, storedRow(2016, 6)), QStringList());
    }

private slots:
    PERSONEL_TABLE_PART(carriedMonthSavedAgainUnchanged, 1, 2)
    PERSONEL_TABLE_PART(carriedMonthSavedAgainUnchanged, 2, 2)

    // The union dues' exemption is turned off by another copy while the
    // timesheet is open on July: "Toplu Hesaplama" started from it, a save
    // after "Maaş Düzelt" and "Sonraki Ay'a Aktar" from June all work July
    // out with the switch as it stands, to the same figures.
    void unionDuesSwitchChangedElsewhereEveryPathAlike()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        setUp();
        PuantajFixture::exec(core::dbSabit, "INSERT INTO VergiMatrahlari VALUES ('2016-01-01', 12600, 15), "
                                            "('2016-01-01', 30000, 20), ('2016-01-01', 999999999, 27)");
        PuantajFixture::exec(core::dbSabit, "INSERT INTO GiderTanimlari VALUES (9, 'SENDİKA AİDATI')");
        core::IniOkuYaz("YAZ", core::KurumIniPath(), "SENDIKA", "VERGI", "1");
        // June and July of 26 + 4 days with the dues of 40, as stored with
        // the exemption; June's cumulative base 11.000.
        const QVariantMap aidat{{"PUA_EKGIDER1", 9}, {"PUA_EKGIDERTUTAR1", 40}};
        QVariantMap haziran = aidat;
        haziran.insert({{"PUA_KUMVERGIMATRAHI", 11000}, {"PUA_KUMVERGI", 1650}});
        month(2016, 6, haziran);
        month(2016, 7, aidat);
        frm_puantaj *s = f.open();
        QCOMPARE(s->lblGoster[0]->text(), kTc);
        // another copy
        core::IniOkuYaz("YAZ", core::KurumIniPath(), "SENDIKA", "VERGI", "0");

        // The bulk run over the same 26 + 4 days: the dues stay in the base
        // (no unemployment rate in this law set).
        env.responder.answers.enqueue(ui::vbYes);
        s->btnIlkMaas->click();
        for (int i = 0; i < 10; ++i)
            core::SetSprTxt(s->sprT[size_t(i)], 1, 1, i == 0 ? "26" : i == 1 ? "4" : "");
        s->XPButton6->click();
        QCOMPARE(period(s), QStringLiteral("2016/7"));
        const QVariantMap toplu = storedRow(2016, 7);
        QCOMPARE(toplu.value("PUA_MTH_VERGI").toDouble(), 3000 - 420.0);
        QCOMPARE(toplu.value("PUA_EKGIDERTUTAR1").toDouble(), 40.0);

        // The timesheet's own save of the month: what the bulk run stored.
        s->cmdDuzelt->click();
        s->btnPuantaj->click();
        QVERIFY(calcState().PuantajHesaplandi);
        env.responder.answers.enqueue(ui::vbYes);
        s->btnKaydet->click();
        QCOMPARE(testing::rowDifferences(toplu, storedRow(2016, 7)), QStringList());

        // Carried from June into July: the same figures.
        s->ZamanSec[2]->click();
        QCOMPARE(period(s), QStringLiteral("2016/6"));
        env.responder.answers.enqueue(ui::vbYes);
        s->PuaAktar->click();
        QCOMPARE(period(s), QStringLiteral("2016/7"));
        const QVariantMap tasinan = storedRow(2016, 7);
        for (const char *kolon : {"PUA_MTH_BRUT", "PUA_MTH_VERGI", "PUA_VERGI", "PUA_AGI", "PUA_DAMGAVERGISI",
                                  "PUA_SIGORTA", "PUA_KUMVERGIMATRAHI", "PUA_KUMVERGI", "PUA_NETUCRET"})
            QCOMPARE(tasinan.value(kolon).toDouble(), toplu.value(kolon).toDouble());
    }

    // A value of the card or of the month carried outside 0-255 (taken over
    // so) refuses the carry with a message naming the field and the value,
    // whether it was stored when the month was shown, after that, or while
    // the question was up; nothing is stored and the screen stays usable on
    // its month. A value at the edge of the range is carried.
    void valueOutsideAByteRefusesTheCarry_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("when"); // "stored", "shown" or "question"
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QString>("named"); // empty: carried
        QTest::newRow("working days 300") << "PersonelPuantaj" << "PUA_NORMALGUN" << QVariant(300) << "stored"
                                          << QStringList() << "Çalışma Günü = 300";
        QTest::newRow("missing days 256") << "PersonelPuantaj" << "PUA_EKSIKGUN" << QVariant(256) << "stored"
                                          << QStringList() << "Eksik Gün = 256";
        QTest::newRow("child count after the month was shown") << "PersonelBilgi" << "Per_Cocuk" << QVariant(300)
                                                               << "shown" << QStringList() << "Çocuk Sayısı = 300";
        QTest::newRow("child count during the question") << "PersonelBilgi" << "Per_Cocuk" << QVariant(-1)
                                                         << "question" << QStringList{"Yes"} << "Çocuk Sayısı = -1";
        // The month changed since it was shown: carried all the same on "Hayır".
        QTest::newRow("deduction code during the question")
            << "PersonelPuantaj" << "PUA_EKGIDER1" << QVariant(300) << "question" << QStringList{"Yes", "No"}
            << "Ek Gider 1 Kodu = 300";
        QTest::newRow("child count 255") << "PersonelBilgi" << "Per_Cocuk" << QVariant(255) << "stored"
                                         << QStringList{"Yes"} << "";
        // The month is not shown for it: the code is named, not the missing net.
        QTest::newRow("income code 300 stored before the month was opened")
            << "PersonelPuantaj" << "PUA_EKGELIR1" << QVariant(300) << "stored" << QStringList()
            << "Ek Gelir 1 Kodu = 300";
        // The month carried into would not be shown for it.
        QTest::newRow("exit reason 999 with the exit in the next month")
            << "PersonelBilgi" << "Per_AyrilisNedeni" << QVariant("999") << "stored" << QStringList()
            << "Çıkış Nedeni = 999";
    }
    void valueOutsideAByteRefusesTheCarry()
    {
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(QVariant, value);
        QFETCH(QString, when);
        QFETCH(QStringList, answers);
        QFETCH(QString, named);
        testing::TestEnv env;
        PuantajFixture f(env, "10.12.2015");
        setUp();
        month(2015, 12);
        month(2016, 1, {{"PUA_IKRAMIYE", 999}});
        const auto store = [&] {
            if (field == "Per_AyrilisNedeni")
                PuantajFixture::exec(core::dbPersonel, "UPDATE PersonelBilgi SET Per_IstenCikisTarihi = '2016-01-15'");
            PuantajFixture::exec(core::dbPersonel,
                                 "UPDATE " + table + " SET " + field + " = ?"
                                     + (table == "PersonelPuantaj" ? " WHERE PUA_AY = 12" : ""),
                                 {value});
        };
        if (when == "stored")
            store();
        frm_puantaj *s = f.open();
        QCOMPARE(s->lblGoster[0]->text(), kTc);
        // A code the month's load cannot read leaves the month unshown.
        const bool gosterilmedi = when == "stored" && field.startsWith("PUA_EKG");
        QCOMPARE(env.responder.messages.size(), gosterilmedi ? 1 : 0);
        if (when == "shown")
            store();

        QStringList texts;
        {
            const testing::RealMessageBoxes real;
            testing::BoxAnswerer boxes(answers);
            OnFirstBox during(when == "question" ? std::function<void()>(store) : std::function<void()>());
            testing::inEventLoop([&] { s->PuaAktar->click(); });
            QVERIFY(!boxes.stuck);
            texts = boxes.texts;
        }
        QVERIFY(!env.ended());
        for (const QString &t : texts)
            QVERIFY2(!t.contains("HATA") && !t.contains("Overflow"), qPrintable(t));
        if (named.isEmpty()) {
            QCOMPARE(texts.size(), 1); // the question
            QCOMPARE(period(s), QStringLiteral("2016/1"));
            QCOMPARE(column("PUA_IKRAMIYE", 2016, 1).toDouble(), 0.0);
            return;
        }
        QCOMPARE(texts.size(), answers.size() + 1);
        QCOMPARE(texts.last(), "Personel kartında veya ayın puantajında program tarafından okunamayan (0-255 "
                               "dışında) değer olduğundan aktarım yapılmadı:\n\n"
                                   + named);
        // Nothing stored; the screen on its month with its own law.
        QCOMPARE(rows(), 2);
        QCOMPARE(column("PUA_IKRAMIYE", 2016, 1).toDouble(), 999.0);
        QCOMPARE(period(s), QStringLiteral("2015/12"));
        QCOMPARE(calcState().KanunSskTavan, 2000.0);
        QVERIFY(s->frmAna->isEnabled());
        QVERIFY(s->PuaAktar->isEnabled());
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QString>("message");
        QTest::newRow("no net") << "no net"
                                << "Puantaj hesabı yapılmamış bir ay'ı diğer ay'a aktaramazsınız....";
        QTest::newRow("days do not fit") << "days" << "";
        QTest::newRow("answered No") << "No" << "";
        QTest::newRow("month not stored") << "not stored"
                                          << "Bu ay'a ait kayıtlı puantaj bulunmadığından aktarım yapılmadı.";
        QTest::newRow("net-paid without wage") << "no wage"
                                               << "Personel kartında ücret bulunmadığından aktarım yapılmadı.";
        QTest::newRow("code above 255 stored after the month was shown")
            << "code"
            << "Personel kartında veya ayın puantajında program tarafından okunamayan (0-255 dışında) değer "
               "olduğundan aktarım yapılmadı:\r\n\r\nEk Gelir 2 Kodu = 300";
        QTest::newRow("month changed elsewhere, Evet")
            << "elsewhere"
            << "Bu ay, önceki ay veya bir sonraki ay, siz açtıktan sonra başka bir yerde değiştirildi veya silindi.\r\n\r\n"
               "Evet: Kayıtlı ay yeniden yüklenir, aktarım yapılmaz.\r\nHayır: Kayıtlı ay yine de aktarılır, "
               "sonraki ayın kaydının yerine yazılır.";
        QTest::newRow("month before changed elsewhere, Evet")
            << "before"
            << "Bu ay, önceki ay veya bir sonraki ay, siz açtıktan sonra başka bir yerde değiştirildi veya silindi.\r\n\r\n"
               "Evet: Kayıtlı ay yeniden yüklenir, aktarım yapılmaz.\r\nHayır: Kayıtlı ay yine de aktarılır, "
               "sonraki ayın kaydının yerine yazılır.";
    }
    void refusals()
    {
        QFETCH(QString, refusal);
        QFETCH(QString, message);
        testing::TestEnv env;
        PuantajFixture f(env, "10.12.2015");
        setUp(refusal == "no wage" ? "N" : "B", refusal == "no wage" ? QVariant() : QVariant(3000));
        if (refusal != "not stored")
            month(2015, 12, refusal == "code" ? QVariantMap{{"PUA_EKGELIRTUTAR2", 50}} : QVariantMap{});
        month(2016, 1, {{"PUA_IKRAMIYE", 999}});
        if (refusal == "before")
            month(2015, 11);
        frm_puantaj *s = f.open();
        if (refusal == "code")
            PuantajFixture::exec(core::dbPersonel, "UPDATE PersonelPuantaj SET PUA_EKGELIR2 = 300 WHERE PUA_AY = 12");
        if (refusal == "elsewhere") // another copy's change after the screen showed the month
            PuantajFixture::exec(core::dbPersonel, "UPDATE PersonelPuantaj SET PUA_IKRAMIYE = 50 WHERE PUA_AY = 12");
        if (refusal == "before") // the month carried was calculated on this one
            PuantajFixture::exec(core::dbPersonel, "UPDATE PersonelPuantaj SET PUA_KUMVERGIMATRAHI = 7 WHERE PUA_AY = 11");
        if (refusal == "no net")
            s->AyNeti = 0;
        if (refusal == "days")
            core::SetSprTxt(s->spRX[5], 1, 1, 20);
        if (refusal == "not stored") {
            core::SetSprTxt(s->spRX[5], 1, 1, 26);
            core::SetSprTxt(s->spRX[6], 1, 1, 4);
            s->AyNeti = 2000; // calculated, never saved
        }
        const int before = int(env.responder.messages.size());
        env.responder.answers.enqueue(refusal == "No" ? ui::vbNo : ui::vbYes);
        if (refusal == "elsewhere" || refusal == "before")
            env.responder.answers.enqueue(ui::vbYes);
        s->PuaAktar->click();

        QCOMPARE(column("PUA_IKRAMIYE", 2016, 1).toDouble(), 999.0);
        QCOMPARE(rows(), refusal == "not stored" ? 1 : refusal == "before" ? 3 : 2);
        QCOMPARE(period(s), QStringLiteral("2015/12"));
        QCOMPARE(calcState().KanunSskTavan, 2000.0); // the shown month's set again
        if (refusal == "code") {
            // Refused before the question, in place of the error box.
            QCOMPARE(env.responder.messages.size(), before + 1);
            QCOMPARE(env.responder.last().text, message);
            QCOMPARE(env.responder.last().title, QStringLiteral("DİKKAT"));
        } else if (refusal == "elsewhere" || refusal == "before") {
            QCOMPARE(env.responder.last().text, message);
            QCOMPARE(env.responder.last().title, QStringLiteral("DİKKAT"));
            // Loaded again: the stored month as the other copy left it.
            QCOMPARE(shown(s->spRX[21]), refusal == "before" ? QString() : QStringLiteral("50,00"));
        } else if (!message.isEmpty()) {
            QCOMPARE(env.responder.last().text, message);
            QCOMPARE(env.responder.last().title, QStringLiteral("Dikkat"));
        } else if (refusal == "days")
            QCOMPARE(env.responder.messages.size(), before + 1); // the day check's own
    }
};

PERSONEL_TEST(TestTimesheetCarry);
#include "tst_timesheet_carry.moc"
