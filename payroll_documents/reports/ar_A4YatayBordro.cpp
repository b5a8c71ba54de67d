#include "payroll_documents/reports/ar_A4YatayBordro.h"

#include "payroll_documents/screens/frm_bordro.h"

#include "core/base/numbers.h"
#include "core/base/value_utils.h"
#include "core/model/firm_values.h"
#include "core/model/firma.h"
#include "core/ui/data_access.h"
#include "core/ui/error_box.h"
#include "core/ui/keyboard.h"
#include "core/ui/report_margins.h"
#include "core/ui/report_viewer.h"
#include "payroll/engine/calc_state.h"
#include "platform/grid/grid.h"
#include "platform/report/viewer.h"

#include <QEvent>
#include <QLabel>

#include <string_view>

namespace payroll_documents {

namespace rpt = platform::report;

namespace {

constexpr int kSolaDayali = 0x0001 | 0x0080;   // Qt::AlignLeft | Qt::AlignVCenter
constexpr int kSagaDayali = 0x0002 | 0x0080;   // Qt::AlignRight | Qt::AlignVCenter
constexpr int kOrtali = 0x0004 | 0x0080;       // Qt::AlignHCenter | Qt::AlignVCenter

// One column of the payroll: its caption, the detail field, the report-footer
// field (empty for none) and its width in twips.
struct Kolon {
    const char *baslik;
    const char *detay;
    const char *toplam;
    int genislik;
    int hizalama;
};

constexpr int kTutar = 620;
constexpr int kGun = 230;

const Kolon kKolonlar[] = {
    {"SGK No", "Field1", "", 850, kSolaDayali},
    {"TC No", "Field2", "", 720, kSolaDayali},
    {"Personel", "Field3", "", 1300, kSolaDayali},
    {"NG", "Field4", "Field48", kGun, kOrtali},
    {"HT", "Field5", "Field49", kGun, kOrtali},
    {"GT", "Field6", "Field50", kGun, kOrtali},
    {"Yİ", "Field7", "Field51", kGun, kOrtali},
    {"Mİ", "Field8", "Field52", kGun, kOrtali},
    {"Gün", "Field11", "Field55", 250, kOrtali},
    {"İkramiye", "Field9", "Field53", kTutar, kSagaDayali},
    {"Brüt Gelir", "Field10", "Field54", kTutar, kSagaDayali},
    {"Ek Gelir", "Field72", "Field73", kTutar, kSagaDayali},
    {"Sgt.Mth", "Field12", "Field56", kTutar, kSagaDayali},
    {"Sgt.Kes.", "Field13", "Field57", kTutar, kSagaDayali},
    {"İşsizlik", "Field14", "Field58", kTutar, kSagaDayali},
    {"Küm.GV. Matrahı", "Field15", "Field59", kTutar, kSagaDayali},
    {"GV. Matrahı", "Field16", "Field60", kTutar, kSagaDayali},
    {"Gelir Vergisi", "Field17", "Field61", kTutar, kSagaDayali},
    {"Pul", "Field18", "Field62", kTutar, kSagaDayali},
    {"Kes.Top.", "Field19", "Field63", kTutar, kSagaDayali},
    {"AGİ", "Field20", "Field64", kTutar, kSagaDayali},
    {"Ek Gider + BES", "Field66", "Field69", kTutar, kSagaDayali},
    {"İŞV Prim", "Field74", "Field76", kTutar, kSagaDayali},
    {"İŞV işzk", "Field75", "Field77", kTutar, kSagaDayali},
    {"Toplam Gelir", "Field67", "Field70", kTutar, kSagaDayali},
    {"Toplam Kesinti", "Field68", "Field71", kTutar, kSagaDayali},
    {"NET", "Field21", "Field65", kTutar, kSagaDayali},
    {"İmza", "Field22", "", 640, kOrtali},
};

QFont yazi(double punto, bool kalin = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(punto);
    f.setBold(kalin);
    return f;
}

QString alan(int numara) { return QStringLiteral("field") + core::CStr(double(numara)); }

QString tutar(double x) { return core::Format(x, QStringLiteral("##0.00")); }

constexpr int kSatirYuksekligi = 200;
constexpr int kBaslikUstu = 1230; // top of the caption row in the page header
constexpr int kBaslikYuksekligi = 340;

} // namespace

ar_A4YatayBordro::ar_A4YatayBordro(const frm_bordro &ekran, QObject *parent) : Report(parent), m_ekran(ekran)
{
    Name = QStringLiteral("ar_A4YatayBordro");
    Title = QStringLiteral("ÜCRET BORDROSU");
    buildLayout();
    // The window belongs to the screen that opens it.
    if (auto *owner = qobject_cast<QWidget *>(parent))
        viewer()->setParent(owner, viewer()->windowFlags() | Qt::Window);
    viewer()->installEventFilter(this);
}

void ar_A4YatayBordro::buildLayout()
{
    int genislik = 0;
    for (const Kolon &k : kKolonlar)
        genislik += k.genislik;
    PrintWidth = genislik;

    reportHeader().height = 0;
    pageFooter().height = 0;

    rpt::Section &ust = pageHeader();
    ust.height = kBaslikUstu + kBaslikYuksekligi + 30;
    rpt::Item &baslik = ust.addLabel(QStringLiteral("lblBaslik"), 0, 0, genislik, 330, QStringLiteral("ÜCRET BORDROSU"));
    baslik.font = yazi(12, true);
    baslik.alignment = kOrtali;

    const struct {
        const char *etiket;
        const char *alanAdi;
    } sol[] = {{"İşyeri Adı :", "fldisyeri"},
               {"İşyeri Ünvanı :", "fldUnvan"},
               {"İşveren Adı :", "fldIsveren"},
               {"İşyeri Adresi :", "fldAdres"}},
      sag[] = {{"İşyeri SSK NO :", "fldSSKNO"},
               {"Vergi Dairesi :", "fldVergiDairesi"},
               {"Vergi No :", "fldVergiNo"},
               {"Ait Olduğu AY :", "fldAYYIL"}};
    const int sagX = genislik - 6000;
    for (int i = 0; i < 4; ++i) {
        const int y = 380 + i * 200;
        rpt::Item &e1 = ust.addLabel(QStringLiteral("lblSol%1").arg(i + 1), 0, y, 1600, 200, QString::fromUtf8(sol[i].etiket));
        rpt::Item &f1 = ust.addField(QString::fromLatin1(sol[i].alanAdi), 1650, y, sagX - 1750, 200);
        rpt::Item &e2 = ust.addLabel(QStringLiteral("lblSag%1").arg(i + 1), sagX, y, 1700, 200, QString::fromUtf8(sag[i].etiket));
        rpt::Item &f2 = ust.addField(QString::fromLatin1(sag[i].alanAdi), sagX + 1750, y, 4250, 200);
        for (rpt::Item *e : {&e1, &e2}) {
            e->font = yazi(8.5, true);
            e->wordWrap = false;
        }
        for (rpt::Item *f : {&f1, &f2}) {
            f->font = yazi(9);
            f->wordWrap = false;
        }
    }
    ust.addLine(QStringLiteral("linBaslikUst"), 0, kBaslikUstu - 20, genislik, kBaslikUstu - 20);

    rpt::Section &satir = detail();
    satir.height = kSatirYuksekligi;
    rpt::Section &toplam = reportFooter();
    toplam.height = 260;

    int x = 0, i = 0;
    for (const Kolon &k : kKolonlar) {
        ++i;
        rpt::Item &b = ust.addLabel(QStringLiteral("lblKolon%1").arg(i), x, kBaslikUstu, k.genislik, kBaslikYuksekligi,
                                    QString::fromUtf8(k.baslik));
        b.font = yazi(7, true);
        b.alignment = kOrtali;

        rpt::Item &d = satir.addField(QString::fromLatin1(k.detay), x + 15, 0, k.genislik - 30, kSatirYuksekligi);
        d.font = yazi(k.detay == std::string_view("Field74") || k.detay == std::string_view("Field75") ? 5.5 : 6);
        d.alignment = k.hizalama;
        d.wordWrap = false;

        if (*k.toplam) {
            rpt::Item &t = toplam.addField(QString::fromLatin1(k.toplam), x + 15, 40, k.genislik - 30, 200);
            t.font = yazi(6, true);
            t.alignment = k.hizalama;
            t.wordWrap = false;
        }
        x += k.genislik;
    }
    satir.item(QStringLiteral("Field22")).setText(QStringLiteral("............."));
    ust.addLine(QStringLiteral("linBaslikAlt"), 0, kBaslikUstu + kBaslikYuksekligi + 10, genislik,
                kBaslikUstu + kBaslikYuksekligi + 10);
    satir.addLine(QStringLiteral("linSatir"), 0, kSatirYuksekligi - 5, genislik, kSatirYuksekligi - 5);

    // "Rapor Toplamı" under the name column.
    const int adX = kKolonlar[0].genislik + kKolonlar[1].genislik;
    rpt::Item &etiket = toplam.addLabel(QStringLiteral("lblRaporToplami"), adX + 15, 40, kKolonlar[2].genislik, 200,
                                        QStringLiteral("Rapor Toplamı"));
    etiket.font = yazi(6, true);
    toplam.addLine(QStringLiteral("linToplam"), 0, 20, genislik, 20);
}

QString ar_A4YatayBordro::hucre(int row, int col) const { return m_ekran.sprBORDRO->GetText(col, row); }

void ar_A4YatayBordro::ReportStart()
{
    core::SetBusyCursor();
    core::SetupReportViewer(*this);
    pageSettings.Orientation = rpt::OrientLandscape;
    pageSettings.LeftMargin = 340;
    pageSettings.RightMargin = 396;
    pageSettings.TopMargin = 56;
    pageSettings.BottomMargin = 226;
    core::ApplyReportMargins(*this);
    m_satir = 1;

    item(QStringLiteral("fldAYYIL")).setText(m_ekran.lblGoster[4]->text());
    const core::FirmValues &firma = core::firmValues();
    item(QStringLiteral("fldIsveren")).setText(firma.IsverenAdSoyad);
    item(QStringLiteral("fldisyeri")).setText(firma.IsyeriAdi);
    item(QStringLiteral("fldSSKNO")).setText(firma.SskNoFormatli);
    item(QStringLiteral("fldAdres")).setText(firma.IsyeriAdresi);
    item(QStringLiteral("fldUnvan")).setText(firma.IsyeriUnvani);
    item(QStringLiteral("fldVergiDairesi")).setText(firma.VergiDairesi);
    item(QStringLiteral("fldVergiNo")).setText(firma.VergiNosu);

    firmaOranlariniOku();
    core::SetDefaultCursor();
    Title = QStringLiteral("ÜCRET BORDROSU");
    m_primToplami = 0;
    m_issizlikToplami = 0;
}

void ar_A4YatayBordro::firmaOranlariniOku()
{
    m_oranlar = IsverenOranlari{};
    core::Trap(QStringLiteral("ReportStart"), [this] {
        core::ScopedDb db(core::dbPersonel);
        if (!db.isOpen())
            return;
        m_oranlar = isverenOranlari(core::FirmaOku(*db), payroll::calcState().KanunIsverenIssizlikOrani);
    });
}

void ar_A4YatayBordro::FetchData(bool &eof)
{
    const int n = m_ekran.sprBORDRO->MaxRows();
    if (m_satir > n - 1) {
        raporToplamlari(n);
        eof = true;
        return;
    }
    eof = false;
    for (int c = 1; c <= 21; ++c) {
        const QString text = hucre(m_satir, c);
        item(alan(c)).setText(c == kolAdSoyad ? text : core::NumOrBlank(text).toString());
    }
    const struct {
        int alanNo;
        int kolon;
    } ekler[] = {{66, kolDigerKesinti}, {67, kolBrutArtiAgi}, {68, kolTumKesintiler}, {16, kolVergiMatrahi}, {72, kolEkGelir}};
    for (const auto &e : ekler)
        item(alan(e.alanNo)).setText(core::NumOrBlank(hucre(m_satir, e.kolon)).toString());

    const double matrah = core::NumOrZeroValue(item(alan(12)).text);
    const IsverenPayi pay = isverenPayi(matrah, emekliStatusu(hucre(m_satir, kolSskStatu)), m_oranlar);
    item(alan(74)).setText(tutar(pay.prim));
    item(alan(75)).setText(tutar(pay.issizlik));
    m_primToplami += pay.prim;
    m_issizlikToplami += pay.issizlik;
    ++m_satir;
}

void ar_A4YatayBordro::raporToplamlari(int toplamSatiri)
{
    for (int c = 4; c <= 21; ++c)
        item(alan(c + 44)).setText(core::NumOrBlank(hucre(toplamSatiri, c)).toString());
    const struct {
        int alanNo;
        int kolon;
    } ekler[] = {{69, kolDigerKesinti}, {70, kolBrutArtiAgi}, {71, kolTumKesintiler}, {60, kolVergiMatrahi}, {73, kolEkGelir}};
    for (const auto &e : ekler)
        item(alan(e.alanNo)).setText(core::NumOrBlank(hucre(toplamSatiri, e.kolon)).toString());
    item(alan(76)).setText(tutar(m_primToplami));
    item(alan(77)).setText(tutar(m_issizlikToplami));
}

void ar_A4YatayBordro::ReportEnd() { core::FinishReportViewer(*this); }

void ar_A4YatayBordro::ToolbarClick(rpt::Tool &tool) { core::HandleReportToolbar(*this, tool, Title); }

bool ar_A4YatayBordro::eventFilter(QObject *watched, QEvent *event)
{
    // The window keeps to the whole screen.
    if (event->type() == QEvent::Resize && watched == viewer() && !(viewer()->windowState() & Qt::WindowMaximized))
        viewer()->setWindowState(viewer()->windowState() | Qt::WindowMaximized);
    return Report::eventFilter(watched, event);
}

} // namespace payroll_documents
