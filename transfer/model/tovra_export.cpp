/*
 * Turns a month's PersonelPuantaj rows into expense lines and writes them into the bookkeeping
 * program's ledger. tovraDefterYolu finds the firm's ledger file through FIRTABLO, tovraSatirlari
 * builds each listed person's lines for accounts 137, 138 and 139, defterAc opens that file as a
 * Defter, and IGHmdb_Yaz writes one line at a time by overwriting the matching row or appending a
 * new one. The opener lives in a function-local static that defterAc and setDefterAcici share;
 * while it is empty, a ledger refuses every read and write.
 */
#include "transfer/model/tovra_export.h"

#include "core/base/numbers.h"
#include "core/base/text_utils.h"
#include "core/base/value_utils.h"
#include "core/model/month_rates.h"
#include "core/model/sgk_statu.h"

#include "payroll_documents/model/bordro_table.h"

#include "platform/db/database.h"
#include "platform/error.h"
#include "platform/fs/files.h"


#include <algorithm>
#include <cmath>

namespace transfer {

namespace fs = platform::fs;

QString tovraVergiNo(const QString &vergiNosu)
{
    // Trimmed first, then every blank and dash is removed, so " 123-456 789 " becomes "123456789".
    QString v = vergiNosu.trimmed();
    v.remove(QLatin1Char(' '));
    v.remove(QLatin1Char('-'));
    return v;
}

QDate donemSonu(int yil, int ay)
{
    // December needs its own branch because month 13 is no date: 2009/12 gives 1 January 2010
    // minus a day, 31 December 2009; 2024/2 gives 1 March minus a day, 29 February 2024.
    return ay == 12 ? QDate(yil + 1, 1, 1).addDays(-1) : QDate(yil, ay + 1, 1).addDays(-1);
}

QString entKey(int ay, const QString &yilText) { return core::AyAdi(ay) + yilText; }

std::optional<QString> tovraDefterYolu(platform::db::SiblingFile &firbil, const QString &yol, const QString &vergiNo)
{
    // The first row whose FIRMA_VNO matches wins; the text is compared exactly, so the tax number
    // is expected in the form tovraVergiNo gives.
    for (const platform::db::SiblingRow &r : firbil.rows(QStringLiteral("FIRTABLO"))) {
        if (r.text(QStringLiteral("FIRMA_VNO")) != vergiNo)
            continue;
        const QString folder = fs::join(yol.trimmed(), QStringLiteral("FRM") + r.text(QStringLiteral("FIRMA_SIRA")).trimmed());
        // Sequence and CDY are trimmed before joining: FIRMA_SIRA " 3" and FIRMA_CDY "2024" give
        // YOL/FRM3/IDH2024.mdb.
        return fs::resolve(fs::join(folder, QStringLiteral("IDH") + r.text(QStringLiteral("FIRMA_CDY")).trimmed()
                                                + QStringLiteral(".mdb")));
    }
    return std::nullopt;
}

QVector<KisiSatirlari> tovraSatirlari(platform::db::Database &personel, const TovraDonem &donem, int *aylikSatir)
{
    // Four fixed columns come first, at indexes 0 to 3, followed by the month's rate columns and
    // then the status. Year and month are bound parameters.
    platform::db::Recordset rs = personel.openSnapshot(
        QStringLiteral("SELECT TCNO, PUA_PER_ADSOYAD, PUA_MTH_SIGORTA, PUA_ISSIZLIKISVEREN, ")
            + core::ayOranKolonlari().join(QStringLiteral(", ")) + QStringLiteral(", ") + core::ayinSgkStatusuSql()
            + QStringLiteral(" AS statu FROM PersonelPuantaj WHERE PUA_YIL = ? AND PUA_AY = ? ORDER BY PUA_PER_SGKNO"),
        {donem.yil, donem.ay});
    // Counts every month row, including those of persons left out below.
    if (aylikSatir)
        *aylikSatir = rs.recordCount();
    // Both the list and each row's number go through TrUpper, so a difference only in letter case
    // still matches. The lines keep the row's trimmed text as it is.
    QStringList listed;
    for (const QString &t : donem.listedekiler)
        listed << core::TrUpper(t);
    const QDate tarih = donemSonu(donem.yil, donem.ay);
    // A month brought in from outside the program without its rates is
    // priced at the firm's as they are.
    const core::AyinOranlari bugunku = core::bugunkuOranlar(core::Oran(), donem.firma);
    // Index of the first rate column, right after the four fixed columns of the SELECT.
    constexpr int kIlkOran = 4;
    QVector<KisiSatirlari> out;
    for (; !rs.eof(); rs.moveNext()) {
        const QString t = rs.text(QStringLiteral("TCNO")).trimmed();
        const QString anahtar = core::TrUpper(t);
        if (!listed.contains(anahtar))
            continue;
        // The split's result is read back through core::adSoyad(), so it must run just before the
        // name is built for this row.
        core::SplitAdSoyad(rs.text(QStringLiteral("PUA_PER_ADSOYAD")));
        KisiSatirlari kisi{t, core::adSoyad().Ad + QLatin1Char(' ') + core::adSoyad().Soyad, {}};
        const double b = rs.number(QStringLiteral("PUA_MTH_SIGORTA"));
        const core::SgkStatu statu = core::sgkStatusu(rs.value(QStringLiteral("statu")));
        // Rates come from this row's own rate columns, read by index. bugunku, the firm's current
        // rates, prices a month whose columns hold none.
        const core::AyinOranlari ay =
            core::ayinOranlari([&rs](int i) { return rs.value(kIlkOran + i); }, statu, bugunku);
        // The employer shares are worked out in kuruş from the SGK base, with the pensioner rule
        // chosen by the month's status.
        payroll_documents::IsverenKurusu isveren = payroll_documents::isverenKurusu(
            core::kurus(b), statu == core::SgkStatuEmekli,
            payroll_documents::isverenOranlari(ay, donem.isverenIssizlikOrani));
        // The employer's unemployment share as the month stores it.
        if (const QVariant kayitli = rs.value(QStringLiteral("PUA_ISSIZLIKISVEREN")); !kayitli.isNull())
            isveren.issizlik = core::kurus(core::NumOrZeroValue(kayitli));
        // Each flag adds at most one line. A person with every flag off is still added to the
        // output, with no lines.
        if (donem.brutUcret)
            kisi.satirlar << DefterSatiri{t, b, tarih, kisi.adSoyad + QStringLiteral(" B.Ücret"), QStringLiteral("137")};
        if (donem.sgkIsverenPayi)
            kisi.satirlar << DefterSatiri{t, core::tl(isveren.prim), tarih, kisi.adSoyad + QStringLiteral(" SGK.İşv."),
                                          QStringLiteral("138")};
        if (donem.issizlikIsverenPayi)
            kisi.satirlar << DefterSatiri{t, core::tl(isveren.issizlik), tarih,
                                          kisi.adSoyad + QStringLiteral(" İŞSZ.İşv."), QStringLiteral("139")};
        // Output order follows the query's ORDER BY PUA_PER_SGKNO.
        out << kisi;
    }
    return out;
}

namespace {

// The program's own ledger of a Jet file: readable, never written.
class JetDefter : public Defter {
public:
    explicit JetDefter(QString path) : m_path(std::move(path)) {}
    QString path() const override { return m_path; }
    bool yazilabilir() const override { return false; }
    // Every read and write throws ErrPermissionDenied. kayitlar throws too, so IGHmdb_Yaz on this
    // ledger fails at its first step, before anything changes.
    QVector<DefterKaydi> kayitlar() override { refuse(); }
    void ekle(const QVariantMap &) override { refuse(); }
    void degistir(qint64, const QVariantMap &) override { refuse(); }
    void basla() override { refuse(); }
    void onayla() override { refuse(); }
    // Does nothing, so it can be called on cleanup without throwing.
    void geriAl() noexcept override {}

private:
    [[noreturn]] void refuse() const
    {
        throw platform::Error(platform::ErrPermissionDenied, QStringLiteral("Permission denied: ") + m_path);
    }
    QString m_path;
};

DefterAcici &installed()
{
    // Starts empty, so defterAc hands out a JetDefter until setDefterAcici installs an opener.
    static DefterAcici acici;
    return acici;
}

} // namespace

std::unique_ptr<Defter> defterAc(const QString &path)
{
    // The missing-file check comes before any opener runs, so an installed opener never sees a
    // path that does not exist.
    if (!fs::isFile(path))
        throw platform::Error(platform::ErrFileNotFound, QStringLiteral("File not found: ") + path);
    const QString existing = fs::resolve(path);
    // An empty std::function tests false, so an opener reset with an empty value falls back to
    // JetDefter.
    if (installed())
        return installed()(existing);
    return std::make_unique<JetDefter>(existing);
}

void setDefterAcici(DefterAcici acici) { installed() = std::move(acici); }

void IGHmdb_Yaz(Defter &defter, const DefterSatiri &satir)
{
    // Tcno "12345678901" gives voucher "PB12345678901".
    const QString fisNo = QStringLiteral("PB") + satir.tcno;
    const double hesap = core::Val(satir.hesap);
    double enBuyuk = 0;
    std::optional<qint64> ayni;
    // One pass does two things: it tracks the largest IDH_SIRA for a new row, and it keeps the
    // first row with the same voucher, date and account. Accounts are compared as numbers through
    // core::Val.
    for (const DefterKaydi &k : defter.kayitlar()) {
        enBuyuk = std::max(enBuyuk, core::Val(k.values.value(QStringLiteral("IDH_SIRA")).toString()));
        if (!ayni && k.values.value(QStringLiteral("IDH_FISNO")).toString() == fisNo
            && k.values.value(QStringLiteral("IDH_TARIH")).toDate() == satir.tarih
            && core::Val(k.values.value(QStringLiteral("IDH_DKTA")).toString()) == hesap)
            ayni = k.id;
    }
    // Rounding through kuruş and back gives IDH_TUT and IDH_TUTAR the same value at kuruş
    // precision.
    const double tutar = core::tl(core::kurus(satir.tutar));
    QVariantMap row{{QStringLiteral("IDH_BT"), QStringLiteral("08")},
                    {QStringLiteral("IDH_AT"), QStringLiteral("01")},
                    {QStringLiteral("IDH_DKT"), QStringLiteral("07")},
                    {QStringLiteral("IDH_HT"), QStringLiteral("1")},
                    {QStringLiteral("IDH_FISNO"), fisNo},
                    {QStringLiteral("IDH_TARIH"), satir.tarih},
                    {QStringLiteral("IDH_ACIKLAMA"), satir.aciklama},
                    {QStringLiteral("IDH_DKTA"), satir.hesap},
                    {QStringLiteral("IDH_TUT"), tutar},
                    {QStringLiteral("IDH_TUTAR"), tutar},
                    {QStringLiteral("IDH_GENT"), QStringLiteral(" ")},
                    {QStringLiteral("IDH_KDVORN"), QStringLiteral("  0")},
                    {QStringLiteral("IDH_KDV"), 0.0},
                    {QStringLiteral("IDH_GRUP"), satir.grup},
                    {QStringLiteral("IDH_IADE"), QStringLiteral(" ")},
                    {QStringLiteral("IDH_DUS"), QStringLiteral(" ")},
                    {QStringLiteral("IDH_EMT"), QStringLiteral("0")},
                    {QStringLiteral("IDH_BDKK"), QStringLiteral(" ")}};
    // row has no IDH_SIRA key, so an overwritten row keeps its own. A new row gets largest + 1 as
    // four digits: a largest of 12 gives "0013", and an empty ledger gives "0001".
    if (ayni) {
        defter.degistir(*ayni, row);
    } else {
        row.insert(QStringLiteral("IDH_SIRA"), core::Format(enBuyuk + 1, QStringLiteral("0000")));
        defter.ekle(row);
    }
}

} // namespace transfer
