#pragma once
// What the payroll reports share: they print a payroll table and the values
// handed to them, run in the shared report window, and lay out an employer
// block and a row of columns.
#include "payroll_documents/model/basili_bordro.h"
#include "payroll_documents/model/bordro_table.h"
#include "platform/report/report.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

namespace payroll_documents {

// What a payroll report prints: the table as a build left it and the
// texts and rates around it.
struct BordroGirdisi {
    BordroTablosu tablo;
    QString donemBasligi; // the period title ("2009 - Aralık")
    QString yil;          // the year as typed
    // The employer's unemployment rate of the law set in force for the
    // period, for a month that kept no rate (the landscape payroll only).
    core::Oran isverenIssizlikOrani{};
};

class BordroRaporu : public platform::report::Report {
    Q_OBJECT
public:
    // The window belongs to `parent` when it is a widget. Only a paper that
    // prints each person's totals asks for them (`kisiToplamlari`).
    BordroRaporu(BordroGirdisi girdi, const QString &name, const QString &title, QObject *parent,
                 bool kisiToplamlari = false);

    void ReportEnd() override;
    void ToolbarClick(platform::report::Tool &tool) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The common start of a run: hourglass, viewer set-up, orientation and
    // default margins (twips), the stored margins, the current row 1 and the
    // firm texts in the employer fields the layout holds. A paper size other
    // than 0 replaces the viewer's A4 before the margins are applied.
    void raporBaslat(int orientation, int left, int top, int right, int bottom, int paperSize = 0);

    // The rows of the table, the totals row included; rows count from 1.
    int tabloSatirSayisi() const;
    // The text of a text cell; "" for an empty one.
    QString hucre(int row, int col) const;
    // The printed figure of a number cell (basiliSatir), in hundredths; the
    // last row gives the totals of the printed figures above it.
    qint64 hucreYuzde(int row, int col) const;
    double hucreDegeri(int row, int col) const { return double(hucreYuzde(row, col)) / 100; }
    // A number cell as the papers print it: gunMetni or tutarMetni of its
    // printed figure by the column's kind; a text column's text when it is a
    // number other than 0, otherwise "".
    QString hucreSayisi(int row, int col) const;
    QString donemBasligi() const { return m_girdi.donemBasligi; }
    QString yilMetni() const { return m_girdi.yil; }
    // The item "field" + number, found without regard to letter case.
    platform::report::Item &alan(int numara);

    const BordroGirdisi m_girdi;
    // The figures printed: rows 1 to n - 1 of the table and their totals.
    const BasiliBordro m_baski;
    int m_satir = 1;

private:
    QHash<int, platform::report::Item *> m_alanlar; // alan() by number
};

// One column of a payroll layout: caption, detail field, report-footer field
// (empty for none), width in twips and alignment (Qt::Alignment).
struct RaporKolonu {
    const char *baslik;
    const char *detay;
    const char *toplam;
    int genislik;
    int hizalama;
};

inline constexpr int kSolaDayali = 0x0001 | 0x0080; // Qt::AlignLeft | Qt::AlignVCenter
inline constexpr int kSagaDayali = 0x0002 | 0x0080; // Qt::AlignRight | Qt::AlignVCenter
inline constexpr int kOrtali = 0x0004 | 0x0080;     // Qt::AlignHCenter | Qt::AlignVCenter

// A day count as printed, from hundredths of a day: blank for 0, otherwise
// without trailing zeros ("22,5", "30").
QString gunMetni(qint64 yuzde);
// An amount as printed, from kuruş: blank for 0, otherwise "#,##0.00".
QString tutarMetni(qint64 kurus);

// A font of the layouts.
QFont raporYazisi(double punto, bool kalin = false);

// The employer block under the title: caption and field pairs on the left
// and on the right (caption text, field name), from `ust` down, 200 twips a
// row, across `genislik`.
void isverenBlogu(platform::report::Section &ust, int genislik, int ustKenar,
                  const QList<QPair<const char *, const char *>> &sol,
                  const QList<QPair<const char *, const char *>> &sag);

// One total under a row of columns: its field and its column's left edge
// and width, in twips.
struct ToplamAlani {
    QString ad;
    int sol;
    int genislik;
};
// The totals of a row of columns (bold, `punto`), on two lines of 200 twips
// from `ust` down, in turn, the first on the second line: each stands right
// under its own column and reaches over the column before it, whose total
// stands on the other line, so that a long total keeps the line's type. The
// first reaches over the column from `oncekiSol` on, whose caption of the
// row stands on the first line. Returns the height of the two lines.
int toplamlariKur(platform::report::Section &section, const QList<ToplamAlani> &alanlar, int oncekiSol, int ust,
                  double punto);

// The captions (bold, `baslikPunto`) in the page header at `baslikUstu`, the
// detail fields and the report-footer fields (toplamlariKur, from 40 down)
// of the columns, left to right, and the caption "Rapor Toplamı" under the
// column of `adAlani`. Returns the width of all columns.
int kolonlariKur(platform::report::Section &ust, platform::report::Section &satir,
                 platform::report::Section &toplam, const QList<RaporKolonu> &kolonlar, int baslikUstu,
                 int baslikYuksekligi, double baslikPunto, double satirPunto, const char *adAlani);

} // namespace payroll_documents
