/*
 * Holds what every payroll paper shares. The constructor keeps the input and derives the printed
 * figures from its table once, and raporBaslat prepares each run. The readers hucre, hucreYuzde
 * and hucreSayisi give a report's FetchData the text and figures of a row counted from 1; the last
 * row answers with the printed totals. alan caches the fields a report fills on every row. The
 * free helpers build layouts: isverenBlogu places the employer block, and kolonlariKur places
 * captions, detail fields and footer totals, handing the totals to toplamlariKur.
 */
#include "payroll_documents/reports/bordro_raporu.h"

#include "core/base/numbers.h"
#include "core/base/rate.h"
#include "core/base/value_utils.h"
#include "core/model/firm_values.h"
#include "core/ui/actions.h"
#include "core/ui/keyboard.h"
#include "core/ui/report_margins.h"
#include "core/ui/report_viewer.h"
#include "platform/report/viewer.h"

#include <QEvent>

namespace payroll_documents {

namespace rpt = platform::report;

namespace {

// The papers take the table's last row for its totals row, also after a
// build that failed before writing one; the rows above it are printed.
BasiliBordro baskisi(BordroTablosu tablo, bool kisiToplamlari)
{
    // tablo is a copy, so m_girdi keeps its own flag. Any non-empty table has its last row read as
    // totals.
    tablo.toplamVar = !tablo.satirlar.isEmpty();
    return basiliBordro(tablo, kisiToplamlari);
}

} // namespace

BordroRaporu::BordroRaporu(BordroGirdisi girdi, const QString &name, const QString &title, QObject *parent,
                           bool kisiToplamlari)
    : Report(parent), m_girdi(std::move(girdi)), m_baski(baskisi(m_girdi.tablo, kisiToplamlari))
{
    Name = name;
    Title = title;
    // Qt::Window keeps the viewer a top-level window while the widget becomes its parent.
    if (auto *owner = qobject_cast<QWidget *>(parent))
        viewer()->setParent(owner, viewer()->windowFlags() | Qt::Window);
    // Without the filter, eventFilter would never see the viewer's resizes.
    viewer()->installEventFilter(this);
}

void BordroRaporu::raporBaslat(int orientation, int left, int top, int right, int bottom, int paperSize)
{
    core::SetBusyCursor();
    // Viewer set-up comes first and ApplyReportMargins last, so the stored margins are applied
    // after the defaults given here.
    core::SetupReportViewer(*this);
    pageSettings.Orientation = orientation;
    if (paperSize != 0)
        pageSettings.PaperSize = paperSize;
    pageSettings.LeftMargin = left;
    pageSettings.TopMargin = top;
    pageSettings.RightMargin = right;
    pageSettings.BottomMargin = bottom;
    core::ApplyReportMargins(*this);
    // Resetting the row lets a second run of the same report start again from the first person.
    m_satir = 1;

    const core::FirmValues &firma = core::firmValues();
    const QPair<const char *, QString> alanlar[] = {
        {"fldIsveren", firma.IsverenAdSoyad}, {"fldisyeri", firma.IsyeriAdi},
        {"fldSSKNO", firma.SskNoFormatli},    {"fldAdres", firma.IsyeriAdresi},
        {"fldUnvan", firma.IsyeriUnvani},     {"fldVergiDairesi", firma.VergiDairesi},
        {"fldVergiNo", firma.VergiNosu}};
    // findItem lets a layout that lacks one of these fields skip it instead of failing.
    for (const auto &[ad, metin] : alanlar)
        if (rpt::Item *it = findItem(QString::fromLatin1(ad)))
            it->setText(metin);
}

int BordroRaporu::tabloSatirSayisi() const { return int(m_girdi.tablo.satirlar.size()); }

QString BordroRaporu::hucre(int row, int col) const
{
    // Rows and columns out of range, row 0 included, give "". Cells are indexed by the column
    // number itself.
    if (row < 1 || row > tabloSatirSayisi() || col < 1 || col > kBordroKolonSayisi)
        return QString();
    return m_girdi.tablo.satirlar[row - 1].hucre[size_t(col)].toString();
}

qint64 BordroRaporu::hucreYuzde(int row, int col) const
{
    if (row < 1 || row > tabloSatirSayisi() || col < 1 || col > kBordroKolonSayisi)
        return 0;
    // The last row answers from m_baski.toplam, the sum of the printed figures, not from the
    // table's own totals row.
    if (row == tabloSatirSayisi())
        return m_baski.toplam[col];
    // m_baski.satirlar counts from 0, table rows from 1.
    return m_baski.satirlar[row - 1][col];
}

QString BordroRaporu::hucreSayisi(int row, int col) const
{
    switch (hucreTuru(col)) {
    case HucreTuru::Gun:
        return gunMetni(hucreYuzde(row, col));
    case HucreTuru::Tutar:
        return tutarMetni(hucreYuzde(row, col));
    case HucreTuru::Metin:
        break;
    }
    // A text column reaches here and prints its text only when it reads as a nonzero number.
    return core::NumOrBlank(hucre(row, col)).toString();
}

rpt::Item &BordroRaporu::alan(int numara)
{
    // Every row sets the same fields: each is looked up by its name once.
    rpt::Item *&bulunan = m_alanlar[numara];
    // QHash::operator[] inserts a null pointer for a number not seen yet. The first call therefore
    // looks up the item and stores it through the reference, and later calls return the stored
    // pointer; alan(74), for example, searches for "field74" once per report.
    if (!bulunan)
        bulunan = &item(QStringLiteral("field") + core::CStr(double(numara)));
    return *bulunan;
}

void BordroRaporu::ReportEnd() { core::FinishReportViewer(*this); }

void BordroRaporu::ToolbarClick(rpt::Tool &tool) { core::HandleReportToolbar(*this, tool, Title); }

bool BordroRaporu::eventFilter(QObject *watched, QEvent *event)
{
    // The window keeps to the whole screen.
    core::RunAction(this, [&] {
        // Only resizes of the viewer itself that leave it unmaximized are caught; every event
        // still goes on to the base filter.
        if (event->type() == QEvent::Resize && watched == viewer() && !(viewer()->windowState() & Qt::WindowMaximized))
            viewer()->setWindowState(viewer()->windowState() | Qt::WindowMaximized);
    });
    return Report::eventFilter(watched, event);
}

// For example, 2250 hundredths of a day becomes 22.5, and 0 prints as a blank.
QString gunMetni(qint64 yuzde) { return yuzde == 0 ? QString() : core::CStr(double(yuzde) / 100); }

QString tutarMetni(qint64 kurus) { return kurus == 0 ? QString() : core::paraMetni(kurus); }

QFont raporYazisi(double punto, bool kalin)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(punto);
    f.setBold(kalin);
    return f;
}

void isverenBlogu(rpt::Section &ust, int genislik, int ustKenar, const QList<QPair<const char *, const char *>> &sol,
                  const QList<QPair<const char *, const char *>> &sag)
{
    // A right-hand row is label 1700 + gap 50 + field 4250 = 6000, so right fields end exactly at
    // genislik. Left fields start at 1650 and end at sagX − 100. With genislik 16100, sagX is
    // 10100 and a left field is 8350 wide.
    const int sagX = genislik - 6000;
    auto satir = [&ust](const QString &etiketAdi, int x, int y, int etiketGenisligi, const char *etiket,
                        const char *alanAdi, int alanGenisligi) {
        rpt::Item &e = ust.addLabel(etiketAdi, x, y, etiketGenisligi, 200, QString::fromUtf8(etiket));
        e.font = raporYazisi(8.5, true);
        e.wordWrap = false;
        rpt::Item &f = ust.addField(QString::fromLatin1(alanAdi), x + etiketGenisligi + 50, y, alanGenisligi, 200);
        f.font = raporYazisi(8.5);
        f.wordWrap = false;
    };
    for (int i = 0; i < sol.size(); ++i)
        satir(QStringLiteral("lblSol%1").arg(i + 1), 0, ustKenar + i * 200, 1600, sol[i].first, sol[i].second,
              sagX - 1750);
    for (int i = 0; i < sag.size(); ++i)
        satir(QStringLiteral("lblSag%1").arg(i + 1), sagX, ustKenar + i * 200, 1700, sag[i].first, sag[i].second,
              4250);
}

int toplamlariKur(rpt::Section &section, const QList<ToplamAlani> &alanlar, int oncekiSol, int ust, double punto)
{
    constexpr int kSatir = 200;
    for (qsizetype i = 0; i < alanlar.size(); ++i) {
        const ToplamAlani &a = alanlar[i];
        // In the wage payroll the first total is NG's at 2860 with oncekiSol 1760, giving x = 1775
        // and width 2860 + 290 − 1760 − 30 = 1360. The second total starts from NG's edge: x =
        // 2875, width 550.
        const int sol = i == 0 ? oncekiSol : alanlar[i - 1].sol;
        // (i + 1) % 2 puts i = 0 on the second line (ust + 200) and i = 1 on the first, then
        // alternates.
        rpt::Item &t = section.addField(a.ad, sol + 15, ust + int((i + 1) % 2) * kSatir, a.sol + a.genislik - sol - 30,
                                        kSatir);
        t.font = raporYazisi(punto, true);
        t.alignment = kSagaDayali;
        t.wordWrap = false;
    }
    return 2 * kSatir;
}

int kolonlariKur(rpt::Section &ust, rpt::Section &satir, rpt::Section &toplam, const QList<RaporKolonu> &kolonlar,
                 int baslikUstu, int baslikYuksekligi, double baslikPunto, double satirPunto, const char *adAlani)
{
    int x = 0, i = 0, oncekiX = 0, oncekiSol = 0;
    QList<ToplamAlani> toplamlar;
    for (const RaporKolonu &k : kolonlar) {
        ++i;
        // Captions wrap at words and keep off the column's edges.
        rpt::Item &b = ust.addLabel(QStringLiteral("lblKolon%1").arg(i), x + 10, baslikUstu, k.genislik - 20,
                                    baslikYuksekligi, QString::fromUtf8(k.baslik));
        b.font = raporYazisi(baslikPunto, true);
        b.alignment = kOrtali;

        // Detail fields are inset 15 twips and take the section's current height, so it must be
        // set before the call.
        rpt::Item &d = satir.addField(QString::fromLatin1(k.detay), x + 15, 0, k.genislik - 30, satir.height);
        d.font = raporYazisi(satirPunto);
        d.alignment = k.hizalama;
        d.wordWrap = false;

        // An empty total name means the column has none. The first column with a total records the
        // left edge of the column before it as oncekiSol.
        if (*k.toplam) {
            if (toplamlar.isEmpty())
                oncekiSol = oncekiX;
            toplamlar.append({QString::fromLatin1(k.toplam), x, k.genislik});
        }
        if (QLatin1String(k.detay) == QLatin1String(adAlani)) {
            rpt::Item &etiket = toplam.addLabel(QStringLiteral("lblRaporToplami"), x + 15, 40, k.genislik - 30, 200,
                                                QStringLiteral("Rapor Toplamı"));
            etiket.font = raporYazisi(satirPunto, true);
            etiket.wordWrap = false;
        }
        // oncekiX trails one column behind x, which is what oncekiSol needs.
        oncekiX = x;
        x += k.genislik;
    }
    toplamlariKur(toplam, toplamlar, oncekiSol, 40, satirPunto);
    ust.addLine(QStringLiteral("linBaslikAlt"), 0, baslikUstu + baslikYuksekligi + 10, x,
                baslikUstu + baslikYuksekligi + 10);
    // The row's rule is drawn 5 twips above the detail bottom, across all columns.
    satir.addLine(QStringLiteral("linSatir"), 0, satir.height - 5, x, satir.height - 5);
    toplam.addLine(QStringLiteral("linToplam"), 0, 20, x, 20);
    return x;
}

} // namespace payroll_documents
