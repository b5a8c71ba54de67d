#include "../screens/fixture.h"
#include "testregistry.h"

#include "core/base/numbers.h"
#include "core/model/ini_store.h"
#include "core/ui/grid_utils.h"
#include "payroll/model/month_row.h"
#include "payroll/model/timesheet_calc.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

using payroll::calcState;
using payroll::frm_puantaj;
using platform::grid::Grid;
namespace ui = platform::ui;

namespace {

const QString kSoru =
    "Bu işlem sadece yeni bir AY'da toplu puantajı kolayca yapabilmek içindir.\r\n"
    "Tüm personele girilecek NORMAL GÜN ve HAFTA TATİLİ ile standart hesaplama yapılacaktır.\r\n"
    "Sigorta günleri bu şekilde olmayan (ay içinde giriş-çıkışı olanlar veya izin alan) personeller için manuel "
    "hesaplamayı daha sonra tekrar buradan yapmanız gerekmektedir.\r\n\r\n"
    "İşleme devam etmek istiyor musunuz?";
const QString kGunMetni = "personelin belirtilen ay'daki çalışma günleri ile sizin girdiğiniz sabit günler "
                          "uyuşmadığı için hesaplama yapılmamıştır. Bu personelleri manuel olarak hesaplamanız "
                          "gerekecektir.\r\n\r\n";
const QString kYazmaHakki =
    "Programın bu bölümünde değişiklik yapma hakkınız yok. Lütfen sistem yöneticisi ile görüşünüz.";

// July 2016: a law set with the rates and one bracket of 15 %, and the
// income and deduction codes a stored month uses.
void laws(double tavan = 100000)
{
    PuantajFixture::law2016(tavan);
    PuantajFixture::exec(core::dbSabit, "INSERT INTO VergiMatrahlari VALUES ('2016-01-01', 999999999, 15)");
    PuantajFixture::exec(core::dbSabit, "INSERT INTO GelirTanimlari VALUES (5, 'Yol', '0', '1')");
    PuantajFixture::exec(core::dbSabit, "INSERT INTO GiderTanimlari VALUES (3, 'Avans')");
}

// A card employed since 2010 unless `giris` says otherwise. tip: "1" AYLIK,
// "2" GÜNLÜK, "" none; hesaplama "B" gross-paid, "N" net-paid.
void person(const QString &tc, const QString &ad, const QString &soyad, const QString &tip, const QString &hesaplama,
            double ucret, int kurum = 1, const QString &giris = "2010-01-01")
{
    PuantajFixture::card({{"Per_Tcno", tc},
                          {"Per_Ad", ad},
                          {"Per_Soyad", soyad},
                          {"Per_IseIlkGirisTarihi", giris},
                          {"Per_UcretTipi", tip},
                          {"Per_HesaplamaTipi", hesaplama},
                          {"Per_Ucret", ucret},
                          {"Per_SSKKes", 14}},
                         kurum);
}

void firm(int kurum, const QString &vergi)
{
    PuantajFixture::exec(core::dbPersonel, "UPDATE Firma SET issizlikSigortasi = 'E', vergi = ?, damgaPulu = 'E'",
                         {vergi}, kurum);
}

// A stored month of the given columns.
void stored(int kurum, const QString &tc, int ay, const QVariantMap &values)
{
    QStringList names = {"TCNO", "PUA_YIL", "PUA_AY"};
    QVariantList params = {tc, 2016, ay};
    for (auto it = values.begin(); it != values.end(); ++it) {
        names << it.key();
        params << it.value();
    }
    PuantajFixture::exec(core::dbPersonel,
                         "INSERT INTO PersonelPuantaj (" + names.join(',') + ") VALUES ("
                             + QStringList(QList<QString>(names.size(), "?")).join(',') + ")",
                         params, kurum);
}

std::optional<payroll::PuantajSatiri> month(int kurum, const QString &tc, int ay = 7)
{
    core::Database db = core::openDatabase(core::dbPersonel, kurum);
    return payroll::ayOku(db, payroll::AyAnahtari{tc, 2016, ay});
}

int rows(int kurum)
{
    core::Database db = core::openDatabase(core::dbPersonel, kurum);
    return db.scalar("SELECT count(*) FROM PersonelPuantaj").toInt();
}

void kurumIni(const QByteArray &lines) { QFile f(core::KurumIniPath()); f.open(QIODevice::WriteOnly); f.write(lines); }

// The panel opened with "Yes" and filled; an empty value leaves its box empty.
void openPanel(testing::TestEnv &env, frm_puantaj *s, const std::array<QString, 10> &values)
{
    env.responder.answers.enqueue(ui::vbYes);
    s->btnIlkMaas->click();
    for (int i = 0; i < 10; ++i)
        core::SetSprTxt(s->sprT[size_t(i)], 1, 1, values[size_t(i)]);
}

bool panelClosed(const frm_puantaj *s) { return s->frm_Toplu->isHidden() && s->frmAna->isEnabled(); }

// The messages after the panel's question.
QList<ui::Message> runMessages(const testing::TestEnv &env)
{
    return env.responder.messages.mid(1);
}

bool sameMonth(const payroll::PuantajSatiri &a, const payroll::PuantajSatiri &b)
{
    const payroll::HesapSonuc &x = a.sonuc, &y = b.sonuc;
    return a.gunler == b.gunler && a.ekGelir == b.ekGelir && a.ekGelirTutar == b.ekGelirTutar && a.ekGider == b.ekGider
        && a.ekGiderTutar == b.ekGiderTutar && x.MthBrut == y.MthBrut && x.PuaSigorta == y.PuaSigorta
        && x.PuaVergi == y.PuaVergi && x.PuaDamgaVergisi == y.PuaDamgaVergisi && x.PuaNetUcret == y.PuaNetUcret
        && x.PuaIssizlikIsci == y.PuaIssizlikIsci && a.oncekiKumVergiMatrahi == b.oncekiKumVergiMatrahi
        && a.kumVergiMatrahi == b.kumVergiMatrahi && a.kumVergi == b.kumVergi;
}

// Every stored column of the period's months, by identity number.
QMap<QString, QVariantMap> storedColumns(int kurum, int ay = 7)
{
    core::Database db = core::openDatabase(core::dbPersonel, kurum);
    platform::db::Recordset rs =
        db.openSnapshot("SELECT * FROM PersonelPuantaj WHERE PUA_YIL = 2016 AND PUA_AY = ?", {ay});
    QMap<QString, QVariantMap> months;
    for (; !rs.eof(); rs.moveNext()) {
        QVariantMap row;
        for (const QString &name : rs.fieldNames())
            row.insert(name, rs.value(name));
        months.insert(rs.value("TCNO").toString(), row);
    }
    return months;
}

// Records, at every message, how many months another connection sees.
class CountingResponder : public ui::ScriptedResponder {
public:
    QList<int> seen;
    int message(const ui::Message &m) override
    {
        seen << rows(1);
        return ScriptedResponder::message(m);
    }
};

} // namespace

class TestBulkCalcScreen : public QObject {
    Q_OBJECT
private slots:
    void panelOpensAfterTheQuestion()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        laws();
        frm_puantaj *s = f.open();
        // Nobody listed: nothing happens.
        s->btnIlkMaas->click();
        QVERIFY(env.responder.messages.isEmpty());
        QVERIFY(panelClosed(s));
        s->close();

        person("11111111110", "ALİ", "KAYA", "1", "B", 3000);
        s = f.open();
        s->Pbar->setValue(40);
        s->lblPers->setText("ESKİ");
        env.responder.answers.enqueue(ui::vbNo);
        s->btnIlkMaas->click();
        QCOMPARE(env.responder.messages.size(), 1);
        const ui::Message &q = env.responder.last();
        QCOMPARE(q.text, kSoru);
        QCOMPARE(q.title, QStringLiteral("DİKKAT"));
        QCOMPARE(q.icon(), ui::Icon::Question);
        QCOMPARE(q.buttons(), int(ui::vbYesNo));
        QCOMPARE(q.defaultButton(), int(ui::vbNo));
        QVERIFY(panelClosed(s));
        QCOMPARE(s->Pbar->value(), 40);

        env.responder.answers.enqueue(ui::vbYes);
        s->btnIlkMaas->click();
        QVERIFY(s->frm_Toplu->isVisible());
        QVERIFY(!s->frmAna->isEnabled());
        QCOMPARE(s->Pbar->value(), 0);
        QCOMPARE(s->lblPers->text(), QString());
        QVERIFY(s->Option1[0]->isChecked());
        // "Toplu Hesaplama" stays usable, in its place beside "Sonraki Ay'a Aktar".
        QVERIFY(s->btnIlkMaas->isVisible() && s->btnIlkMaas->isEnabled());
        const QRect aktar(s->PuaAktar->mapTo(s, QPoint(0, 0)), s->PuaAktar->size());
        QCOMPARE(s->btnIlkMaas->geometry().top(), aktar.top());
        QVERIFY(s->btnIlkMaas->geometry().left() > aktar.right());
        QVERIFY(s->btnIlkMaas->geometry().right() < s->XPButton2->mapTo(s, QPoint(0, 0)).x());
        env.responder.answers.enqueue(ui::vbNo);
        s->btnIlkMaas->click();
        QCOMPARE(env.responder.messages.size(), 3);
        QVERIFY(s->frm_Toplu->isVisible());
        s->XPButton7->click();
        QVERIFY(panelClosed(s));
        QCOMPARE(rows(1), 0);
    }

    // One run for a mixed staff: 27 + 4 days in a 31-day month give the
    // monthly-paid their 30 days and the daily-paid their 31.
    void mixedStaffInOneRun()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        laws();
        firm(1, "E");
        person("11111111110", "ALİ", "KAYA", "1", "B", 3000);
        person("33333333330", "CEM", "TAŞ", "2", "B", 100);
        frm_puantaj *s = f.open();
        openPanel(env, s, {"27", "4", "", "", "", "", "", "", "", ""});
        s->XPButton6->click();
        QVERIFY(runMessages(env).isEmpty());
        const auto ali = month(1, "11111111110");
        const auto cem = month(1, "33333333330");
        QVERIFY(ali && cem);
        QCOMPARE(ali->gunler[0], 26.0);
        QCOMPARE(ali->sonuc.MthBrut, 3000.0);
        QCOMPARE(cem->gunler[0], 27.0);
        QCOMPARE(cem->sonuc.MthBrut, 3100.0);
    }

    // A whole month pays the wage in a bulk run as on the timesheet:
    // 1.000,02 over 21 + 8 + 1 days of July.
    void wholeMonthPaysTheWage()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        laws();
        firm(1, "E");
        person("11111111110", "ALİ", "KAYA", "1", "B", 1000.02);
        frm_puantaj *s = f.open();
        openPanel(env, s, {"21", "8", "1", "", "", "", "", "", "", ""});
        s->XPButton6->click();
        QVERIFY(runMessages(env).isEmpty());
        const auto ali = month(1, "11111111110");
        QVERIFY(ali);
        QCOMPARE(ali->gunler[4], 1.0); // the holiday's day
        // The day amounts: 700,02 + 266,67 + 33,33 (of 700,014, 266,672 and
        // 33,334: the kuruş left to the first of two equal remainders).
        QCOMPARE(ali->gunler[1], 700.02);
        QCOMPARE(ali->gunler[5], 33.33);
        QCOMPARE(ali->gunler[1] + ali->gunler[3] + ali->gunler[5], 1000.02);
        QCOMPARE(ali->sonuc.MthBrut, 1000.02);
    }

    // Missing hours above a person's gross (31 hours of a daily 1.000 over
    // one working day and a bonus of 100) refuse that person alone, named at
    // the end among those not calculated with the save's reason; the run
    // goes on and stores the others.
    void missingHoursAboveTheGrossNameThePerson()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        laws();
        firm(1, "E");
        person("11111111110", "ALİ", "KAYA", "2", "B", 10);
        person("33333333330", "CEM", "TAŞ", "2", "B", 1000);
        person("44444444440", "DENİZ", "SU", "2", "B", 10);
        frm_puantaj *s = f.open();
        openPanel(env, s, {"1", "", "", "", "", "31", "", "", "100", ""});
        s->XPButton6->click();
        const QList<ui::Message> m = runMessages(env);
        QCOMPARE(m.size(), 1);
        QCOMPARE(m[0].text, "Hesaplanamayan personel:\r\nCEM TAŞ: " + payroll::eksikSaatMesaji(3875, 1100) + "\r\n");
        QVERIFY(!month(1, "33333333330"));
        for (const QString &tc : {QStringLiteral("11111111110"), QStringLiteral("44444444440")}) {
            const auto ay = month(1, tc);
            QVERIFY(ay);
            QCOMPARE(ay->gunler[11], 38.75); // the missing hours' amount
            QCOMPARE(ay->sonuc.MthBrut, 10 + 100 - 38.75);
        }
        QVERIFY(!s->TopluHesap);
    }

    // A panel day count the calculation cannot read is named before the
    // run, in the words of the timesheet's own; nothing is stored.
    void panelDaysBeyondAByteAreNamed()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        laws();
        firm(1, "E");
        person("11111111110", "ALİ", "KAYA", "1", "B", 3000);
        frm_puantaj *s = f.open();
        openPanel(env, s, {"300", "4", "", "", "", "", "", "", "", ""});
        s->XPButton6->click();
        QCOMPARE(runMessages(env).size(), 1);
        QCOMPARE(runMessages(env).first().text,
                 "Personel kartında veya ayın puantajında program tarafından okunamayan (0-255 dışında) değer "
                 "olduğundan toplu hesaplama yapılmadı:\r\n\r\nÇalışma Günü = 300");
        QCOMPARE(rows(1), 0);
        QVERIFY(!s->TopluHesap);
    }

    // A card or stored month taken over with a value the calculation reads
    // as a byte outside 0-255: that person is named with the fields and the
    // values, the others are stored. The stored month's days give way to the
    // panel's, so days outside the range stop nobody.
    void valueOutsideAByteNamesThePerson_data()
    {
        QTest::addColumn<int>("kurum");
        QTest::addColumn<QVariantMap>("card");
        QTest::addColumn<QVariantMap>("stored");
        QTest::addColumn<QString>("named"); // empty: calculated
        QTest::newRow("child count 300") << 1 << QVariantMap{{"Per_Cocuk", 300}} << QVariantMap() << "Çocuk Sayısı = 300";
        QTest::newRow("income code 256") << 1 << QVariantMap() << QVariantMap{{"PUA_EKGELIR1", 256}}
                                         << "Ek Gelir 1 Kodu = 256";
        QTest::newRow("missing-day reason 300") << 1 << QVariantMap() << QVariantMap{{"PUA_EKSIKGUNNEDENI", 300}}
                                                << "Eksik Gün Nedeni Kodu = 300";
        QTest::newRow("child count and a deduction code")
            << 1 << QVariantMap{{"Per_Cocuk", -1}} << QVariantMap{{"PUA_EKGIDER2", 999}}
            << "Çocuk Sayısı = -1, Ek Gider 2 Kodu = 999";
        QTest::newRow("child count 300 in another institution") << 2 << QVariantMap{{"Per_Cocuk", 300}}
                                                                << QVariantMap() << "Çocuk Sayısı = 300";
        // Left in July: the exit reason is read.
        QTest::newRow("exit reason 300") << 1
                                         << QVariantMap{{"Per_IstenCikisTarihi", "2016-07-20"},
                                                        {"Per_AyrilisNedeni", "300"}}
                                         << QVariantMap() << "Çıkış Nedeni = 300";
        QTest::newRow("working days 300") << 1 << QVariantMap() << QVariantMap{{"PUA_NORMALGUN", 300}} << "";
    }
    void valueOutsideAByteNamesThePerson()
    {
        QFETCH(int, kurum);
        QFETCH(QVariantMap, card);
        QFETCH(QVariantMap, stored);
        QFETCH(QString, named);
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        laws();
        if (kurum != 1) {
            PuantajFixture::addInstitution(kurum);
            kurumIni("[KURUMLAR]\r\n1=BİR\r\n2=İKİ\r\n");
        }
        firm(kurum, "E");
        firm(1, "E");
        person("11111111110", "ALİ", "KAYA", "1", "B", 3000);
        person("22222222220", "BURAK", "ER", "1", "B", 3000, kurum);
        person("33333333330", "CEM", "TAŞ", "1", "B", 3000);
        for (auto it = card.cbegin(); it != card.cend(); ++it)
            PuantajFixture::exec(core::dbPersonel,
                                 "UPDATE PersonelBilgi SET " + it.key() + " = ? WHERE Per_Tcno = '22222222220'",
                                 {it.value()}, kurum);
        if (!stored.isEmpty())
            ::stored(kurum, "22222222220", 7, stored);
        frm_puantaj *s = f.open();
        QVERIFY(env.responder.messages.isEmpty());
        openPanel(env, s, {"26", "4", "", "", "", "", "", "", "", ""});
        if (kurum != 1)
            s->Option1[1]->click();
        s->XPButton6->click();

        const QList<ui::Message> messages = runMessages(env);
        for (const QString tc : {"11111111110", "33333333330"})
            QVERIFY2(month(1, tc), qPrintable(tc));
        QVERIFY(!env.ended());
        if (named.isEmpty()) {
            QVERIFY(messages.isEmpty());
            QCOMPARE(month(kurum, "22222222220")->gunler[0], 26.0);
            return;
        }
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].text, "Hesaplanamayan personel:\r\nBURAK ER: " + named + "\r\n");
        // Nothing stored in his place: a stored month stays as it was.
        const auto burak = month(kurum, "22222222220");
        QCOMPARE(bool(burak), !stored.isEmpty());
        if (burak)
            QCOMPARE(burak->gunler[0], 0.0);
        QVERIFY(panelClosed(s));
    }

    // The active institution: the months that fit are calculated and stored
    // with the panel's values; the rest are named in one end message.
    void activeInstitutionRun()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        laws();
        firm(1, "E");
        person("11111111110", "ALİ", "KAYA", "1", "B", 3000);
        person("22222222220", "BURAK", "ER", "1", "B", 3000, 1, "2016-07-10");
        person("33333333330", "CEM", "TAŞ", "2", "B", 100);
        person("44444444440", "DENİZ", "AK", "", "B", 3000);
        person("55555555550", "EMRE", "SU", "1", "N", 1000);
        // A stored month whose deduction puts the gross far above the net.
        stored(1, "55555555550", 7,
               {{"PUA_NORMALGUN", 30}, {"PUA_EKGIDER1", 3}, {"PUA_EKGIDERTUTAR1", 20000}, {"PUA_NETUCRET", 1}});
        frm_puantaj *s = f.open();
        QCOMPARE(s->sprPersonel->MaxRows(), 5);

        openPanel(env, s, {"26", "4", "", "", "", "", "", "2", "", ""});
        s->XPButton6->click();

        // One message at the end.
        const QList<ui::Message> messages = runMessages(env);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].title, QStringLiteral("DİKKAT"));
        QCOMPARE(messages[0].icon(), ui::Icon::Information);
        QCOMPARE(messages[0].text, "Aşağıdaki 1 " + kGunMetni
                                       + "BURAK ER\r\n\r\nÜcret tipi belirlenmemiş personel:\r\nDENİZ AK\r\n");

        // The monthly and the daily wage: 26 and 4 days of 100, 2 overtime
        // hours of 100 / 8 × 1.5. July has 31 days: the panel's whole month
        // of 30 is 31 days for the daily wage, 27 of them working days.
        for (const QString tc : {"11111111110", "33333333330"}) {
            const auto row = month(1, tc);
            QVERIFY2(row, qPrintable(tc));
            const double calisma = tc == "33333333330" ? 27 : 26;
            const std::array<double, payroll::kGunKolonSayisi> gunler = {
                calisma, calisma * 100, 4, 400, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 37.5, 0, 30, 0};
            QCOMPARE(row->gunler, gunler);
            QCOMPARE(row->sonuc.MthBrut, calisma * 100 + 437.5);
            QVERIFY(row->sonuc.PuaNetUcret > 0);
            QVERIFY(row->sonuc.PuaVergi > 0);
        }
        QVERIFY(!month(1, "22222222220"));
        QVERIFY(!month(1, "44444444440"));
        // Its gross is found and the month stored again with the panel's days.
        const auto emre = month(1, "55555555550");
        QVERIFY(emre);
        // The agreed 1000 and the net of 2 overtime hours paid at the daily
        // gross of the wage alone (the deduction raises no overtime).
        QCOMPARE(core::Format(emre->gunler[15], "0.00"), QStringLiteral("17,48")); // 2 x 1.398,78 / 30 / 8 x 1,5
        QVERIFY(emre->sonuc.PuaNetUcret > 1000 && emre->sonuc.PuaNetUcret < 1000 + emre->gunler[15]);
        QVERIFY(emre->sonuc.MthBrut > 20000 + 1000);
        QCOMPARE(emre->gunler[0], 26.0);
        QCOMPARE(rows(1), 3);

        // The panel closed, the bar at the last person, the selected
        // person (the last one processed) shown again from his own rows.
        QVERIFY(panelClosed(s));
        QVERIFY(!s->TopluHesap);
        QCOMPARE(s->Pbar->maximum(), 5);
        QCOMPARE(s->Pbar->value(), 5);
        QCOMPARE(s->lblPers->text(), QStringLiteral("EMRE SU"));
        QCOMPARE(s->sprPersonel->ActiveRow(), 5);
        QCOMPARE(s->lblGoster[0]->text(), QStringLiteral("55555555550"));
        QVERIFY(!s->Shape1->isHidden());
    }

    // Lines of Kurum.ini the program never writes: the institution list goes
    // on past them, and the run over all institutions names each once in its
    // end message; the run over the active institution alone does not.
    void allInstitutionsRunNamesThePassedOverLines()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        laws();
        PuantajFixture::addInstitution(3);
        kurumIni("[KURUMLAR]\r\n1=BİR\r\n2=İKİ [X]\r\n;3=ÜÇ ESKİ\r\n3=ÜÇ\r\n");
        firm(1, "E");
        firm(3, "E");
        person("11111111110", "ALİ", "KAYA", "1", "B", 3000);
        person("33333333330", "KEMAL", "UÇAR", "1", "B", 3000, 3);
        frm_puantaj *s = f.open();
        openPanel(env, s, {"26", "4", "", "", "", "", "", "", "", ""});
        s->Option1[1]->click();
        QCOMPARE(s->sprKURUM->MaxRows(), 2);
        QCOMPARE(s->sprKURUM->GetText(2, 2), QStringLiteral("ÜÇ"));
        s->XPButton6->click();
        QCOMPARE(runMessages(env).size(), 1);
        QCOMPARE(runMessages(env).first().text,
                 QStringLiteral("Kurum.ini dosyasının aşağıdaki satırları programın yazdığı biçimde olmadığı için "
                                "dikkate alınmadı:\r\n\r\nSatır 3: 2=İKİ [X] (kurum adı [ ] = işaretlerini ya da kontrol "
                                "karakteri içeremez)\r\nSatır 4: ;3=ÜÇ ESKİ (kurum numarası 1 ile 32767 arasında bir "
                                "sayı olmalı)"));
        QVERIFY(month(1, "11111111110") && month(3, "33333333330"));

        openPanel(env, s, {"26", "4", "", "", "", "", "", "", "", ""});
        s->Option1[0]->click();
        const qsizetype told = env.responder.messages.size();
        s->XPButton6->click();
        QCOMPARE(env.responder.messages.size(), told);
    }

    // Every named institution of Kurum.ini, past a deleted one and one
    // without a database; each month in the person's own institution, with
    // its firm switches and carried-in values; a second run stores the same.
    void allInstitutionsRun()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        laws();
        PuantajFixture::addInstitution(3);
        PuantajFixture::addInstitution(5);
        kurumIni("[KURUMLAR]\r\n1=BİR\r\n2=\r\n3=ÜÇ\r\n4=DÖRT\r\n5=BEŞ\r\n");
        firm(1, "E");
        firm(3, "H");
        firm(5, "E");
        person("11111111110", "ALİ", "KAYA", "1", "B", 3000);
        person("33333333330", "KEMAL", "UÇAR", "1", "B", 3000, 3);
        person("11111111110", "ALİ", "KAYA", "1", "B", 4500, 5); // the same person, another wage
        // Institution 3: June carried in, July stored with an extra income
        // and overtime amounts that no longer have their hours.
        stored(3, "33333333330", 6, {{"PUA_KUMVERGIMATRAHI", 5000}, {"PUA_KUMVERGI", 750}});
        stored(3, "33333333330", 7,
               {{"PUA_NORMALGUN", 20}, {"PUA_FAZLAMESAIGELIRI", 999}, {"PUA_EKGELIR1", 5}, {"PUA_EKGELIRTUTAR1", 200},
                {"PUA_KUMVERGIMATRAHI", 1}, {"PUA_ONCEKI_KUMVERGIMATRAHI", 1}});

        frm_puantaj *s = f.open();
        openPanel(env, s, {"26", "4", "", "", "", "", "", "", "", ""});
        s->Option1[1]->click();
        QCOMPARE(s->sprKURUM->MaxRows(), 4);
        s->XPButton6->click();

        const QList<ui::Message> messages = runMessages(env);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].text, QStringLiteral("Veritabanı bulunamayan kurum:\r\n4 - DÖRT\r\n"));
        QVERIFY(!QFile::exists(core::personelDbPath(4)));

        const auto ali1 = month(1, "11111111110"), ali5 = month(5, "11111111110"), kemal = month(3, "33333333330");
        QVERIFY(ali1 && ali5 && kemal);
        QCOMPARE(ali1->sonuc.MthBrut, 3000.0);
        QCOMPARE(ali5->sonuc.MthBrut, 4500.0);
        QVERIFY(ali1->sonuc.PuaVergi > 0);
        // Institution 3 pays no income tax; its carried-in base is June's.
        QCOMPARE(kemal->sonuc.PuaVergi, 0.0);
        QCOMPARE(kemal->oncekiKumVergiMatrahi, 5000.0);
        QCOMPARE(kemal->oncekiKumVergi, 750.0);
        QCOMPARE(kemal->gunler[0], 26.0);
        QCOMPARE(kemal->gunler[15], 0.0); // no overtime hours, no overtime amount
        QCOMPARE(kemal->ekGelir[0], 5);
        QCOMPARE(kemal->ekGelirTutar[0], 200.0);
        QCOMPARE(kemal->sonuc.MthBrut, 3200.0);
        QCOMPARE(rows(1), 1);
        QCOMPARE(rows(3), 2);
        QCOMPARE(rows(5), 1);

        // The screen shows the person selected in its own list, from the
        // active institution.
        QVERIFY(panelClosed(s));
        QCOMPARE(s->lblGoster[0]->text(), QStringLiteral("11111111110"));
        QCOMPARE(core::GetSprTxt(s->sprPersonel, s->sprPersonel->ActiveRow(), 4), QStringLiteral("11111111110"));
        QCOMPARE(shown(s->spRX[0]), QStringLiteral("3.000,00"));

        // Again: every stored month reopened and stored alike.
        openPanel(env, s, {"26", "4", "", "", "", "", "", "", "", ""});
        QVERIFY(s->Option1[1]->isChecked());
        s->XPButton6->click();
        QVERIFY(sameMonth(*month(1, "11111111110"), *ali1));
        QVERIFY(sameMonth(*month(5, "11111111110"), *ali5));
        QVERIFY(sameMonth(*month(3, "33333333330"), *kemal));
        QCOMPARE(rows(3), 2);
    }

    // The letter choice shapes every institution's list; the bar restarts
    // at 1 after 100 persons, and an institution with nobody listed (a
    // maximum of 0) does not stop the run.
    void lettersAndProgressOverAllInstitutions()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        laws();
        PuantajFixture::addInstitution(2);
        PuantajFixture::addInstitution(3);
        kurumIni("[KURUMLAR]\r\n1=BİR\r\n2=İKİ\r\n3=ÜÇ\r\n");
        {
            core::Database db = core::openDatabase(core::dbPersonel, 1);
            platform::db::Transaction tx(db);
            for (int i = 1; i <= 102; ++i)
                db.execute("INSERT INTO PersonelBilgi (Per_Tcno, Per_Ad, Per_Soyad, Per_IseIlkGirisTarihi, "
                           "Per_UcretTipi, Per_HesaplamaTipi, Per_Ucret) VALUES (?, ?, 'TAŞ', '2010-01-01', '1', "
                           "'B', 3000)",
                           {QString::number(50000000000LL + i), QString("KAAN%1").arg(i, 3, 10, QChar('0'))});
            tx.commit();
        }
        person("11111111110", "ALİ", "KAYA", "1", "B", 3000);
        person("22222222220", "AYŞE", "KAYA", "1", "B", 3000, 2);
        person("33333333330", "KEMAL", "UÇAR", "1", "B", 3000, 3);
        frm_puantaj *s = f.open();
        s->optF[12]->click(); // "K"
        QCOMPARE(s->sprPersonel->MaxRows(), 102);

        openPanel(env, s, {"26", "4", "", "", "", "", "", "", "", ""});
        s->Option1[1]->click();
        // Every step shown, so that the bar takes each value.
        s->setIlerlemeAraligi(0);
        QSignalSpy values(s->Pbar, &QProgressBar::valueChanged);
        s->XPButton6->click();

        QCOMPARE(runMessages(env).size(), 0);
        QCOMPARE(rows(1), 102);
        QVERIFY(!month(1, "11111111110"));
        QCOMPARE(rows(2), 0);
        QVERIFY(month(3, "33333333330"));
        QList<int> series;
        for (const QList<QVariant> &v : values)
            series << v.at(0).toInt();
        QList<int> expected;
        for (int i = 1; i <= 100; ++i)
            expected << i;
        expected << 1 << 2;
        QCOMPARE(series.mid(0, 102), expected);
        QCOMPARE(series.last(), 1); // KEMAL, the only one listed in institution 3
    }

    // The write right is tested once, before anything runs.
    void writeRightTestedOnce()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        laws();
        for (const char *tc : {"11111111110", "22222222220", "33333333330"})
            person(tc, "ALİ", tc, "1", "B", 3000);
        frm_puantaj *s = f.open();
        core::user().YazmaHakki = false;
        openPanel(env, s, {"26", "4", "", "", "", "", "", "", "", ""});
        s->XPButton6->click();
        const QList<ui::Message> messages = runMessages(env);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].text, kYazmaHakki);
        QCOMPARE(rows(1), 0);
        QCOMPARE(s->Pbar->value(), 0);
    }

    // July run in bulk, the firm's short-term rate then set from 2 to 3 and
    // July run again with a forgotten person added: before anything of an
    // institution is stored, one question names its stored months with
    // both rates. "Evet" keeps each as first stored, "Hayır" takes today's,
    // "İptal" stores nothing, and over all institutions asks no more.
    void storedMonthsAtOtherRatesAskedOnce_data()
    {
        QTest::addColumn<bool>("tumKurumlar");
        QTest::addColumn<int>("cevap");
        for (const bool tum : {false, true})
            for (const auto &[cevap, ad] : {std::pair{int(ui::vbYes), "Evet"}, std::pair{int(ui::vbNo), "Hayır"},
                                            std::pair{int(ui::vbCancel), "İptal"}})
                QTest::newRow(qPrintable(QString("%1, %2").arg(tum ? "all institutions" : "active institution", ad)))
                    << tum << cevap;
    }
    void storedMonthsAtOtherRatesAskedOnce()
    {
        QFETCH(bool, tumKurumlar);
        QFETCH(int, cevap);
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        laws();
        PuantajFixture::addInstitution(3);
        kurumIni("[KURUMLAR]\r\n1=BİR\r\n3=ÜÇ\r\n");
        for (const int k : {1, 3}) {
            firm(k, "E");
            PuantajFixture::exec(core::dbPersonel, "UPDATE Firma SET isKazaMeslekHastalikSigortasi = 2", {}, k);
        }
        person("11111111110", "ALİ", "KAYA", "1", "B", 3000);
        person("22222222220", "VELİ", "KAYA", "1", "B", 3000);
        person("33333333330", "KEMAL", "UÇAR", "1", "B", 3000, 3);
        frm_puantaj *s = f.open();
        openPanel(env, s, {"26", "4", "", "", "", "", "", "", "", ""});
        if (tumKurumlar)
            s->Option1[1]->click();
        s->XPButton6->click();
        QCOMPARE(env.responder.messages.size(), 1); // the panel's question alone
        const QMap<QString, QVariantMap> ilk = storedColumns(1), ilk3 = storedColumns(3);
        QCOMPARE(ilk.size(), 2);
        QCOMPARE(ilk3.size(), tumKurumlar ? 1 : 0);
        for (const int k : {1, 3})
            PuantajFixture::exec(core::dbPersonel, "UPDATE Firma SET isKazaMeslekHastalikSigortasi = 3", {}, k);
        person("44444444440", "UNUTULAN", "ER", "1", "B", 3000);
        s->PersonelDoldur();

        env.responder.messages.clear();
        openPanel(env, s, {"26", "4", "", "", "", "", "", "", "", ""});
        // The same answer for each institution asked.
        env.responder.answers.enqueue(cevap);
        env.responder.answers.enqueue(cevap);
        if (tumKurumlar)
            s->Option1[1]->click();
        s->XPButton6->click();
        env.responder.answers.clear();

        const QList<ui::Message> messages = runMessages(env);
        const int sorular = tumKurumlar && cevap != ui::vbCancel ? 2 : 1;
        QCOMPARE(messages.size(), sorular);
        const QString satir = "KISA VADELİ SİGORTA KOLLARI PRİMİ (İşveren) %: ayın 2,00 — bugün 3,00";
        const QString kurum = tumKurumlar ? " (Kurum No: 1)" : "";
        QCOMPARE(messages[0].title, QStringLiteral("DİKKAT"));
        QCOMPARE(messages[0].buttons(), int(ui::vbYesNoCancel));
        QCOMPARE(messages[0].text, "Aşağıdaki 2 kayıtlı puantaj, bugünkü oranlardan farklı oranlarla kayıtlıdır:\r\n\r\n"
                                       + satir + "\r\nALİ KAYA" + kurum + " - Temmuz 2016, VELİ KAYA" + kurum
                                       + " - Temmuz 2016\r\n\r\nEvet: Her ay kendi kayıtlı oranlarıyla "
                                         "hesaplanır.\r\nHayır: Tüm aylar bugünkü oranlarla hesaplanır.\r\nİptal: "
                                         "Hiçbir şey hesaplanmaz ve kaydedilmez.");
        if (sorular == 2)
            QVERIFY(messages[1].text.startsWith("KEMAL UÇAR (Kurum No: 3) isimli personelin Temmuz 2016 puantajı, "
                                                "bugünkü oranlardan farklı oranlarla kayıtlıdır:\r\n" + satir));
        QVERIFY(panelClosed(s));

        const QMap<QString, QVariantMap> simdi = storedColumns(1), simdi3 = storedColumns(3);
        if (cevap == ui::vbCancel) {
            QCOMPARE(simdi, ilk);
            QCOMPARE(simdi3, ilk3);
            return;
        }
        QCOMPARE(simdi.size(), 3);
        QCOMPARE(simdi.value("44444444440").value("PUA_ORAN_KISAVADE").toDouble(), 3.0);
        for (const QString tc : {"11111111110", "22222222220"}) {
            if (cevap == ui::vbYes)
                QCOMPARE(simdi.value(tc), ilk.value(tc));
            else
                QCOMPARE(simdi.value(tc).value("PUA_ORAN_KISAVADE").toDouble(), 3.0);
        }
        if (tumKurumlar)
            QCOMPARE(simdi3.value("33333333330").value("PUA_ORAN_KISAVADE").toDouble(),
                     cevap == ui::vbYes ? 2.0 : 3.0);
    }

    // The same months typed on the timesheet and run in bulk store the same
    // values in every column: monthly, daily, net-paid, an apprentice, a
    // month carried in, and stored months reopened with their extra incomes
    // and deductions, a net-paid one among them.
    void sameMonthsByHandAndInBulk()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        laws();
        firm(1, "E");
        person("11111111110", "ALİ", "KAYA", "1", "B", 3000);
        person("22222222220", "BURAK", "ER", "2", "B", 100);
        person("33333333330", "CEM", "TAŞ", "1", "N", 2000);
        person("44444444440", "DENİZ", "AK", "1", "B", 4500);
        person("55555555550", "EMRE", "SU", "1", "B", 3210.55);
        person("77777777770", "GÜL", "EN", "2", "N", 80);
        person("88888888880", "HAKAN", "ÖZ", "1", "N", 2500);
        PuantajFixture::exec(core::dbSabit, "INSERT INTO GelirTanimlari VALUES (6, 'Prim', '1', '1')");
        PuantajFixture::card({{"Per_Tcno", "66666666660"},
                              {"Per_Ad", "FUAT"},
                              {"Per_Soyad", "OK"},
                              {"Per_IseIlkGirisTarihi", "2010-01-01"},
                              {"Per_UcretTipi", "1"},
                              {"Per_HesaplamaTipi", "B"},
                              {"Per_Ucret", 1647},
                              {"Per_SSKKes", 14},
                              {"Per_SSKStatu", "3"}});
        for (const QString tc : {"44444444440", "55555555550"})
            stored(1, tc, 6, {{"PUA_KUMVERGIMATRAHI", 5000}, {"PUA_KUMVERGI", 700}});
        const QVariantMap emre = {{"PUA_NORMALGUN", 20},       {"PUA_EKGELIR1", 5},        {"PUA_EKGELIRTUTAR1", 150},
                                  {"PUA_EKGIDER1", 3},         {"PUA_EKGIDERTUTAR1", 50},  {"PUA_KUMVERGIMATRAHI", 1},
                                  {"PUA_PER_ADSOYAD", "EMRE SU"}, {"PUA_NETUCRET", 1}};
        stored(1, "55555555550", 7, emre);
        const QVariantMap hakan = {{"PUA_NORMALGUN", 20},       {"PUA_EKGELIR1", 5},         {"PUA_EKGELIRTUTAR1", 150},
                                   {"PUA_EKGELIR2", 6},         {"PUA_EKGELIRTUTAR2", 400},  {"PUA_EKGIDER1", 3},
                                   {"PUA_EKGIDERTUTAR1", 60},   {"PUA_PER_ADSOYAD", "HAKAN ÖZ"}};
        stored(1, "88888888880", 7, hakan);
        frm_puantaj *s = f.open();
        s->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s));
        QCOMPARE(s->sprPersonel->MaxRows(), 8);

        // By hand: each person chosen, a stored month reopened, the panel's
        // days of his wage type and 2 overtime hours typed, calculated and
        // saved.
        for (int row = 1; row <= s->sprPersonel->MaxRows(); ++row) {
            Grid *grid = s->sprPersonel;
            const QRect cell = grid->visualRect(grid->model()->index(row - 1, 0));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
            const QString tc = s->lblGoster[0]->text();
            QCOMPARE(tc, core::GetSprTxt(grid, row, 4, true));
            if (!s->Shape1->isHidden())
                s->cmdDuzelt->click();
            const bool gunluk = s->cmbTip->currentIndex() == 2;
            core::SetSprTxt(s->spRX[5], 1, 1, gunluk ? 27 : 26, true);
            core::SetSprTxt(s->spRX[6], 1, 1, 4, true);
            s->spRX[19]->setFocus();
            QTest::keyClick(QApplication::focusWidget(), '2');
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            s->btnPuantaj->click();
            QVERIFY2(calcState().PuantajHesaplandi, qPrintable(tc));
            env.responder.answers.enqueue(ui::vbYes);
            s->btnKaydet->click();
        }
        QCOMPARE(env.responder.messages.size(), 8); // the save's questions alone
        const QMap<QString, QVariantMap> byHand = storedColumns(1);
        QCOMPARE(byHand.size(), 8);

        // The same months again in bulk.
        PuantajFixture::exec(core::dbPersonel, "DELETE FROM PersonelPuantaj WHERE PUA_AY = 7");
        stored(1, "55555555550", 7, emre);
        stored(1, "88888888880", 7, hakan);
        openPanel(env, s, {"26", "4", "", "", "", "", "", "2", "", ""});
        s->XPButton6->click();
        QCOMPARE(env.responder.messages.size(), 9); // and the panel's question
        const QMap<QString, QVariantMap> inBulk = storedColumns(1);
        QCOMPARE(inBulk.keys(), byHand.keys());
        for (auto it = byHand.cbegin(); it != byHand.cend(); ++it) {
            const QVariantMap &bulk = inBulk[it.key()];
            QCOMPARE(bulk.keys(), it->keys());
            for (auto c = it->cbegin(); c != it->cend(); ++c)
                QVERIFY2(bulk[c.key()] == *c, qPrintable(it.key() + ' ' + c.key() + ": " + c->toString()
                                                            + " by hand, " + bulk[c.key()].toString() + " in bulk"));
        }
        QVERIFY(byHand["55555555550"]["PUA_EKGELIRTUTAR1"].toDouble() == 150);
        QVERIFY(byHand["77777777770"]["PUA_NETUCRET"].toDouble() > 0);
        // The net-paid month with extras: its overtime is paid in its gross,
        // whose parts add up to it, and its net holds the agreed nets.
        const QVariantMap &h = byHand["88888888880"];
        QVERIFY(h["PUA_FAZLAMESAIGELIRI"].toDouble() > 0);
        QCOMPARE(h["PUA_EKGELIRTUTAR2"].toDouble(), 400.0);
        double parcalar = h["PUA_GENELMESAIGELIRI"].toDouble() + h["PUA_FAZLAMESAIGELIRI"].toDouble();
        for (const char *gun : {"PUA_NORMALGELIR", "PUA_HAFTATATILIGELIR", "PUA_GENELTATILGELIR",
                                "PUA_YILLIKIZINGELIRI", "PUA_MAZERETIZINGELIRI"})
            parcalar += h[gun].toDouble();
        QCOMPARE(core::Format(parcalar, "0.00"), core::Format(h["PUA_MTH_BRUT"].toDouble(), "0.00"));
        QVERIFY(h["PUA_NETUCRET"].toDouble() > 2500 + 150 + 400);
    }

    // A card whose identity number is stored with blanks around it is the
    // card of its number: chosen, it loads and is calculated and saved as
    // the number; the bulk run calculates it the same.
    void numberStoredWithBlanks_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("blank after") << "96000000012 ";
        QTest::newRow("blanks before and after") << "  96000000012  ";
    }
    void numberStoredWithBlanks()
    {
        QFETCH(QString, stored);
        const QString tc = QStringLiteral("96000000012");
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        laws();
        firm(1, "E");
        person("11111111110", "ALİ", "KAYA", "1", "B", 3000);
        person(stored, "İNCİ", "EN", "1", "B", 3210.55);
        frm_puantaj *s = f.open();
        s->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(s));
        Grid *grid = s->sprPersonel;
        const int row = core::GetSprTxt(grid, 1, 4, true) == tc ? 1 : 2;
        QCOMPARE(core::GetSprTxt(grid, row, 4, true), tc);
        const QRect cell = grid->visualRect(grid->model()->index(row - 1, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        QCOMPARE(s->lblGoster[2]->text(), QStringLiteral("İNCİ EN"));
        QCOMPARE(s->lblGoster[0]->text().trimmed(), tc);
        QCOMPARE(core::GetSprTxt(s->spRX[0], 1, 1), QStringLiteral("3.210,55"));
        core::SetSprTxt(s->spRX[5], 1, 1, 26, true);
        core::SetSprTxt(s->spRX[6], 1, 1, 4, true);
        s->btnPuantaj->click();
        QVERIFY(calcState().PuantajHesaplandi);
        env.responder.answers.enqueue(ui::vbYes);
        s->btnKaydet->click();
        QCOMPARE(env.responder.messages.size(), 1); // the save's question
        const QMap<QString, QVariantMap> byHand = storedColumns(1);
        QCOMPARE(byHand.keys(), QStringList{tc});
        QVERIFY(byHand[tc]["PUA_NETUCRET"].toDouble() > 0);

        // In bulk: both persons calculated, nobody named.
        PuantajFixture::exec(core::dbPersonel, "DELETE FROM PersonelPuantaj");
        openPanel(env, s, {"26", "4", "", "", "", "", "", "", "", ""});
        s->XPButton6->click();
        QVERIFY(runMessages(env).mid(1).isEmpty());
        const QMap<QString, QVariantMap> inBulk = storedColumns(1);
        QCOMPARE(inBulk.keys(), (QStringList{"11111111110", tc}));
        QCOMPARE(inBulk[tc]["PUA_NETUCRET"], byHand[tc]["PUA_NETUCRET"]);
    }

    // A message during the run (the ceiling) waits on saves already
    // committed, its own month's included; the month above the ceiling is
    // stored all the same.
    void messagesWaitOnCommittedSaves()
    {
        testing::TestEnv env;
        PuantajFixture f(env, "10.07.2016");
        laws(3500);
        person("11111111110", "ALİ", "KAYA", "1", "B", 3000);
        person("22222222220", "ZEKİ", "KAYA", "1", "B", 4000);
        frm_puantaj *s = f.open();
        CountingResponder counting;
        ui::setResponder(&counting);
        counting.answers.enqueue(ui::vbYes);
        s->btnIlkMaas->click();
        core::SetSprTxt(s->sprT[0], 1, 1, 26);
        core::SetSprTxt(s->sprT[1], 1, 1, 4);
        s->XPButton6->click();
        ui::setResponder(&env.responder);
        // The question, then the ceiling message after the commit of both
        // months, ZEKİ's own included.
        QCOMPARE(counting.messages.size(), 2);
        QVERIFY(counting.messages[1].text.startsWith("SGK TAVAN ÜCRETİ"));
        QCOMPARE(counting.seen, (QList<int>{0, 2}));
        QCOMPARE(rows(1), 2);
    }
};

PERSONEL_TEST(TestBulkCalcScreen);
#include "tst_bulk_calc_screen.moc"
