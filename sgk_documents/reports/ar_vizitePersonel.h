#pragma once
// The sick-visit paper of the insured (Ek-4): the person's card row, his
// latest service months and the employer block, one paper a person.
#include "platform/report/report.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace sgk_documents {

// What the sick-visit papers print.
struct ViziteGirdisi {
    QStringList kisi;         // the person's sick-visit row, 15 columns
    QList<QStringList> aylar; // the service months, newest first, 7 columns
    QString belgeTarihi;      // the document date as typed
    // The relative's paper only: the panel's five relative boxes and choices.
    std::array<QString, 5> yakin;
    bool esi = true;   // "EŞİ" chosen (else "ÇOCUĞU")
    bool erkek = true; // "ERKEK" chosen (else "KADIN")
};

class ar_vizitePersonel : public platform::report::Report {
    Q_OBJECT
public:
    explicit ar_vizitePersonel(QObject *parent = nullptr);

    // Set by the documents screen before each run.
    ViziteGirdisi girdi;

    // The next service month to print, from 1.
    int SatirNo = 1;

    void ReportStart() override;
    void FetchData(bool &eof) override;
    void ReportEnd() override;
    void ToolbarClick(platform::report::Tool &tool) override;

    void PageFooter_Format();

    // The block C column widths, left to right, on the 11000 twips line.
    static constexpr std::array<int, 7> kSutunGenislikleri = {639, 700, 1062, 1062, 3660, 1627, 2250};
    static constexpr int kGenislik = 11000;
    // The left edge of block C column i (from 0).
    static constexpr int sutunSolu(int i)
    {
        int sol = 0;
        for (int k = 0; k < i; ++k)
            sol += kSutunGenislikleri[size_t(k)];
        return sol;
    }

protected:
    // The paper's own part of report start: tag, margins section, header.
    virtual QString etiketMetni() const;
    // Fills the page header from the input; the relative's paper adds its own.
    virtual void BaslikDoldur();
    // The document date as typed.
    QString belgeTarihiMetni() const;
    QString viziteHucresi(int col) const;

private:
    void buildPageHeader();
    void buildDetail();
    void buildPageFooter();
};

} // namespace sgk_documents
