#include "payroll/model/law_params.h"

#include "core/model/database.h"
#include "core/base/numbers.h"
#include "core/base/text_utils.h"
#include "core/base/value_utils.h"
#include "platform/error.h"

#include <QDate>
#include <algorithm>

namespace payroll {

namespace {

// A date text as the user types it ("dd.mm.yyyy", also with "/" or "-").
QDate parseDate(const QString &text)
{
    QString t = text.trimmed();
    t.replace('/', '.').replace('-', '.');
    const QDate d = QDate::fromString(t, QStringLiteral("d.M.yyyy"));
    if (!d.isValid())
        throw platform::Error(platform::ErrTypeMismatch, QStringLiteral("Type mismatch"));
    return d;
}

// The stored validity date as the loader sees its text: dd.MM.yyyy for a
// plain date, the stored text itself otherwise (a time of day included).
QString validityText(const QVariant &stored)
{
    const QString raw = core::NzText(stored);
    const QDate d = QDate::fromString(raw, Qt::ISODate);
    return d.isValid() && raw.size() == 10 ? d.toString(QStringLiteral("dd.MM.yyyy")) : raw;
}

double number(const core::Recordset &rs, const char *column)
{
    return core::NumOrZeroValue(rs.value(QString::fromLatin1(column)));
}

} // namespace

void KanunParametreleriOKU(CalcState &st, const QString &date)
{
    core::Database db;
    core::Recordset rs;
    [&] {
        db = core::openDatabase(core::dbSabit);
        if (!db.isOpen())
            return;
        const QString iso = parseDate(date).toString(Qt::ISODate);
        rs = db.openSnapshot(QStringLiteral("SELECT GecerlilikTarihi FROM KanunParametreleri "
                                            "WHERE GecerlilikTarihi <= ? ORDER BY GecerlilikTarihi DESC"),
                             {iso});
        const QString validity = rs.eof() ? QString() : validityText(rs.value(QStringLiteral("GecerlilikTarihi"))).trimmed();
        core::CloseRecordset(rs);
        if (!core::IsValidDate(validity))
            return;

        const QString validityIso = QDate::fromString(validity, QStringLiteral("dd.MM.yyyy")).toString(Qt::ISODate);
        rs = db.openSnapshot(QStringLiteral("SELECT * FROM KanunParametreleri WHERE GecerlilikTarihi = ?"), {validityIso});
        if (!rs.eof()) {
            st.KanunGecerlilikTarihi = QDate::fromString(validity, QStringLiteral("dd.MM.yyyy"));
            st.KanunSskTavan = number(rs, "sskTavan");
            st.KanunAsgariUcret = number(rs, "asgariUcret");
            st.KanunOzelIndirim = number(rs, "ozelIndirim");
            st.KanunAgiYillik = number(rs, "AGIyillik");
            st.KanunGocmenIndirimi = number(rs, "gocmenIndirimi");
            st.KanunSakatIndirimi = number(rs, "sakatIndirimi");
            st.KanunSakatIndirimi2 = number(rs, "sakatIndirimi2");
            st.KanunSakatIndirimi3 = number(rs, "sakatIndirimi3");
            st.KanunIsverenIssizlikOrani = float(number(rs, "isverenIssizlikSigorta"));
            st.KanunIsciIssizlikOrani = float(number(rs, "isciIssizlikSigorta"));
            st.KanunGenelMesaiOrani = float(number(rs, "genelMesaiOrani"));
            st.KanunFazlaMesaiOrani = float(number(rs, "fazlaMesaiOrani"));
            st.KanunDamgaVergisiOrani = float(number(rs, "damgaVergisi"));
            st.KanunGunlukCalismaSaati = toByte(number(rs, "gunlukCalismaSaati"));
        }
        core::CloseRecordset(rs);

        // The brackets by upper limit, whatever order the rows come in; rows
        // of an earlier set never stay behind.
        rs = db.openSnapshot(QStringLiteral("SELECT vergimatrahi, Orani FROM VergiMatrahlari WHERE GecerlilikTarihi = ?"),
                             {validityIso});
        std::vector<std::pair<double, double>> rows;
        for (; !rs.eof(); rs.moveNext())
            rows.emplace_back(number(rs, "vergimatrahi"), number(rs, "Orani"));
        std::stable_sort(rows.begin(), rows.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        for (auto &cell : st.VergiDilimleri)
            cell = VergiDilimi{};
        for (std::size_t k = 0; k < rows.size(); ++k) {
            if (k >= st.VergiDilimleri.size())
                throw platform::Error(platform::ErrSubscriptOutOfRange, QStringLiteral("Subscript out of range"));
            st.VergiDilimleri[k] = VergiDilimi{core::CStr(rows[k].first), core::CStr(rows[k].second)};
        }
    }();
    core::CloseRecordset(rs);
    core::CloseDatabase(db);
}

} // namespace payroll
