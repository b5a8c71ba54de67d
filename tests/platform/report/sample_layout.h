/*
 * Builds a report layout for the engine tests that uses every section kind and records which
 * events ran. The detail event adds each row's wage to a group sum and a grand total. The group
 * header resets the group sum, and the group footer writes it. The page footer writes the page
 * number into fields of both footer and header, plus the rows counted on that page. The report
 * footer writes the total. ReportStart zeroes the counters so a restarted run gives the same
 * figures, and FetchData calls Stop once stopAfter rows have been fetched.
 */
#pragma once
// A small layout with every section kind, a group on the branch, a picture in
// the page header and page numbers set in the page-footer event.
#include "platform/report/report.h"

#include <QImage>
#include <QStringList>

class SampleLayout : public platform::report::Report {
public:
    QStringList events;
    double groupSum = 0;
    double total = 0;
    int rowsOnPage = 0;
    int stopAfter = -1;   // Stop() after this many rows
    // Rows fetched in this run, counting only fetches that are not at end of data; compared with
    // stopAfter.
    int fetched = 0;

    SampleLayout()
    {
        using namespace platform::report;
        Name = QStringLiteral("ar_ornekListe");
        Title = QStringLiteral("ŞUBE LİSTESİ");

        reportHeader().height = 400;
        reportHeader().addLabel(QStringLiteral("lblRaporBaslik"), 0, 0, 6000, 400,
                                QStringLiteral("ŞUBE ÇALIŞANLARI LİSTESİ"));

        pageHeader().height = 700;
        QImage logo(40, 20, QImage::Format_RGB32);
        logo.fill(Qt::darkBlue);
        pageHeader().addPicture(QStringLiteral("Image1"), 0, 0, 600, 300, logo);
        pageHeader().addLabel(QStringLiteral("lblBaslik"), 700, 0, 5000, 300, QStringLiteral("Ücret Listesi"));
        pageHeader().addField(QStringLiteral("fldSayfaBas"), 7000, 0, 2000, 300);
        pageHeader().addLine(QStringLiteral("Line1"), 0, 650, 9000, 650);

        Section &group = addGroup(QStringLiteral("GrupSube"), QStringLiteral("sube"));
        group.height = 300;
        group.addField(QStringLiteral("fldSube"), 0, 0, 4000, 300, QStringLiteral("sube"));
        // Runs as each branch starts, so every footer sums only its own branch.
        group.onFormat = [this] { groupSum = 0; };

        detail().height = 300;
        detail().addField(QStringLiteral("fldAd"), 300, 0, 4000, 300, QStringLiteral("ad"));
        detail().addField(QStringLiteral("fldUcret"), 4500, 0, 1500, 300, QStringLiteral("ucret"));
        detail().addCheckBox(QStringLiteral("chkEmekli"), 6200, 0, 1500, 300, QStringLiteral("Emekli"));
        detail().onFormat = [this] {
            groupSum += field(QStringLiteral("ucret")).toDouble();
            total += field(QStringLiteral("ucret")).toDouble();
            ++rowsOnPage;
            events << QStringLiteral("Detail");
        };

        // groupFooter(0) belongs to the one group that addGroup made above.
        Section &footer = groupFooter(0);
        footer.height = 300;
        footer.addLabel(QStringLiteral("lblSubeToplam"), 300, 0, 4000, 300, QStringLiteral("Şube Toplamı"));
        footer.addField(QStringLiteral("fldGrupToplam"), 4500, 0, 1500, 300);
        footer.addBox(QStringLiteral("Shape1"), 0, 0, 9000, 300);
        footer.onFormat = [this, &footer] {
            // The name is written in upper case, as item names match regardless of case.
            footer.item(QStringLiteral("FLDGRUPTOPLAM")).setText(QString::number(groupSum));
        };

        pageFooter().height = 400;
        pageFooter().addField(QStringLiteral("fldSayfa"), 0, 0, 3000, 300);
        pageFooter().addField(QStringLiteral("fldSatir"), 4000, 0, 3000, 300);
        pageFooter().onFormat = [this] {
            const QString number = QStringLiteral("Sayfa %1").arg(pageNumber());
            item(QStringLiteral("fldSayfa")).setText(number);
            // The page-header field is set here, after the header was laid out; the engine tests
            // expect it to show this page's number all the same.
            item(QStringLiteral("fldSayfaBas")).setText(number);
            item(QStringLiteral("fldSatir")).setText(QString::number(rowsOnPage));
            // Reset so that the next page counts only its own rows.
            rowsOnPage = 0;
        };

        reportFooter().height = 300;
        reportFooter().addLabel(QStringLiteral("lblGenel"), 300, 0, 4000, 300, QStringLiteral("Genel Toplam"));
        reportFooter().addField(QStringLiteral("fldGenelToplam"), 4500, 0, 1500, 300);
        reportFooter().onFormat = [this] {
            item(QStringLiteral("fldGenelToplam")).setText(QString::number(total));
        };
    }

    // Employees are numbered across all branches, so {A,2},{B,1} gives Çalışan 1, 2, 3 with wages
    // 100, 200, 300, whatever branch each row falls in.
    static QList<QVariantMap> rows(const QList<QPair<QString, int>> &branches)
    {
        QList<QVariantMap> list;
        int n = 0;
        for (const auto &[branch, count] : branches)
            for (int i = 0; i < count; ++i)
                list.append({{QStringLiteral("sube"), branch},
                             {QStringLiteral("ad"), QStringLiteral("Çalışan %1").arg(++n)},
                             {QStringLiteral("ucret"), 100 * n}});
        return list;
    }

    void Initialize() override { events << QStringLiteral("Initialize"); }
    void ReportStart() override
    {
        events << QStringLiteral("ReportStart");
        groupSum = total = 0;
        rowsOnPage = fetched = 0;
    }
    void FetchData(bool &eof) override
    {
        // The base class sets eof; the event is logged afterwards so the log shows whether this
        // fetch reached the end.
        Report::FetchData(eof);
        events << (eof ? QStringLiteral("FetchData:eof") : QStringLiteral("FetchData"));
        // The fetch that brings the count to stopAfter stops the run; with the default -1 the
        // count never matches.
        if (!eof && ++fetched == stopAfter)
            Stop();
    }
    void ReportEnd() override { events << QStringLiteral("ReportEnd"); }
};
